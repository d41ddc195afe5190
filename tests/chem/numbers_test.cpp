/*
 * Pins down the conversions between numbers and text in both directions. ReadNumber takes the
 * leading number of a text and ignores the rest, while ReadTypedValue demands one whole number
 * within a range and otherwise returns a message. The Format functions write for the user with the
 * separator given to SetDecimalSeparator, and ExactNumberText writes text that ReadNumber turns
 * back into the same double. The separator is state shared by the whole process, so tests that
 * change it use the NumberFormats fixture, which restores the point. Values a double cannot hold,
 * and infinities or NaN on output, raise TFloatFault.
 */
#include "chem/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "log/float_fault.h"

namespace {

TEST(ReadNumber, TakesTheLongestLeadingNumber) {
  // An exponent counts only when a digit follows it, so "2e+" and "3e-x" give 2 and 3. Text
  // without a leading number gives 0, and so do "nan" and "inf"; "0x10" stops at the x. Too small
  // a value, as 1e-400, becomes 0 without a fault.
  const struct {
    const char* Text;
    double Expected;
  } cases[] = {
      {"1.5", 1.5},  {".", 0.0},      {"1.2.3", 1.2}, {"007", 7.0}, {"45,3", 45.0}, {"2.5x", 2.5},
      {"-3", -3.0},  {"+4", 4.0},     {"  12", 12.0}, {"\t7", 7.0}, {"", 0.0},      {"abc", 0.0},
      {"e5", 0.0},   {"1e3", 1000.0}, {"1E-2", 0.01}, {"2e", 2.0},  {"2e+", 2.0},   {"3e-x", 3.0},
      {".5", 0.5},   {"5.", 5.0},     {"-.", 0.0},    {"nan", 0.0}, {"inf", 0.0},   {"1 2", 1.0},
      {"0x10", 0.0}, {"1e-400", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ReadNumber(c.Text), c.Expected);
  }
  // Library conversions may flag a denormal as a range error just as they do an overflow, so the
  // two have to be told apart.
  EXPECT_GT(ReadNumber("1e-310"), 0.0);  // a denormal, not a fault
  // The 10000 digits would show a fixed-size buffer or a cut in the number's text.
  EXPECT_DOUBLE_EQ(ReadNumber("0." + std::string(10000, '3') + "x"), 1.0 / 3.0);
}

TEST(ReadNumber, BeyondTheRangeOfADoubleIsAnOverflow) {
  // The last exponent does not fit a 32-bit integer either, and must not wrap round to a small
  // one.
  for (const char* text : {"1e400", "-1e400", "1e999999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ReadNumber(text), TFloatFault);
  }
  // Overflow by the count of digits alone, without an exponent.
  EXPECT_THROW(ReadNumber(std::string(400, '9')), TFloatFault);
}

class NumberFormats : public ::testing::Test {
 protected:
  // Runs after a failed assertion as well, so a comma set by one test cannot leak into the next.
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(NumberFormats, GeneralHasFifteenSignificantDigitsAndNoTrailingZeros) {
  // The rows fix where the notation changes: 1e-5 is written out but 1e-6 becomes 1E-6, and 15
  // digits before the point are written out but 1e15 becomes 1E15. The sum 0.1 + 0.2 is
  // 0.30000000000000004 as a double, and 15 digits bring it back to 0.3.
  const struct {
    double Value;
    const char* Expected;
  } cases[] = {
      {78.114, "78.114"},
      {1.0, "1"},
      {120.0, "120"},
      {-40.0, "-40"},
      {0.5, "0.5"},
      {0.0, "0"},
      {-2.25, "-2.25"},
      {6.0 * 12.011 + 6.0 * 1.008, "78.114"},  // sum rounding hidden by 15 digits
      {0.1 + 0.2, "0.3"},
      {1e-5, "0.00001"},
      {1e-6, "1E-6"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.001, "0.001"},
      {135.166, "135.166"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(FormatGeneral(c.Value), c.Expected);
  }
}

TEST_F(NumberFormats, FixedRoundsToTheGivenDecimals) {
  // A negative value that rounds to zero loses its sign. 0.0049999 must be rounded once: going
  // through 0.005 first would give 0.01 instead of 0.00. With no decimals the separator is left
  // out too.
  const struct {
    double Value;
    int Decimals;
    const char* Expected;
  } cases[] = {
      {92.2567, 2, "92.26"},
      {7.7433, 2, "7.74"},
      {0.0, 2, "0.00"},
      {-0.001, 2, "0.00"},
      {-5.38, 4, "-5.3800"},
      {100.0, 4, "100.0000"},
      {1e20, 2, "100000000000000000000.00"},
      {2.0 / 3.0, 4, "0.6667"},
      {99.995, 2, "100.00"},
      {0.0049999, 2, "0.00"},
      {0.004, 2, "0.00"},
      {123456.78901, 0, "123457"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Expected);
  }
}

// Ties round half up, as by hand from the decimal value, whichever side of the half its
// double lies on: 13.125 is 13.1249999999999998... and 0.125 exactly 1/8 in binary.
TEST_F(NumberFormats, FixedTiesRoundHalfUpFromTheDecimalValue) {
  // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
  // 1.00. Negative ties move away from zero, -0.005 to -0.01. The difference 71.49 - 71.09 carries
  // a rounding error and must still show 0.40, while 0.000049 is truly below the half and goes
  // down.
  const struct {
    double Value;
    int Decimals;
    const char* Expected;
  } cases[] = {
      {13.125, 2, "13.13"},   {20.475, 2, "20.48"},    {0.125, 2, "0.13"},
      {0.375, 2, "0.38"},     {1.005, 2, "1.01"},      {2.675, 2, "2.68"},
      {-13.125, 2, "-13.13"}, {0.005, 2, "0.01"},      {-0.005, 2, "-0.01"},
      {9.00195, 4, "9.0020"}, {1.00005, 4, "1.0001"},  {71.49 - 71.09, 2, "0.40"},
      {0.00005, 4, "0.0001"}, {0.000049, 4, "0.0000"}, {9.995, 2, "10.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Expected);
  }
}

TEST_F(NumberFormats, AllFormatsUseTheUsersDecimalSeparator) {
  SetDecimalSeparator(',');
  EXPECT_EQ(FormatGeneral(78.114), "78,114");
  EXPECT_EQ(FormatGeneral(1.5e20), "1,5E20");
  EXPECT_EQ(FormatF2(92.2567), "92,26");
  EXPECT_EQ(FormatF4(-5.38), "-5,3800");
  // Reading never depends on it.
  EXPECT_EQ(ReadNumber("1.5"), 1.5);
  // The comma ends the number even while it is the user's separator, leaving 1.
  EXPECT_EQ(ReadNumber("1,5"), 1.0);
}

TEST_F(NumberFormats, InfinityAndNaNNeverReachAText) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The fault is thrown in place of returning text such as "inf".
  EXPECT_THROW(FormatGeneral(inf), TFloatFault);
  EXPECT_THROW(FormatF2(-inf), TFloatFault);
  EXPECT_THROW(FormatF4(nan), TFloatFault);
}

}  // namespace

namespace {

// One row: the text typed, the user's separator, the range, and the value read (nullopt when
// refused, with the whole message).
struct TTypedCase {
  const char* Text;
  char Separator;
  TNumberRange Range;
  std::optional<double> Value;
  // Compared in full, so the wording of the range and the quoting of the input are both fixed. It
  // is empty when a value was read.
  const char* Problem;
};

TEST_F(NumberFormats, ATypedValueIsOneWholeNumberWithinItsRange) {
  // From includes both ends: 0 and 5 pass for the tolerance. AboveUpTo leaves out the lower end
  // but keeps the upper, so 0 fails and 1000 passes. Above has no upper limit, yet 1e400 is
  // refused because no double holds it.
  const TNumberRange percent = TNumberRange::From(0, 100);
  const TNumberRange tolerance = TNumberRange::From(0, 5);
  const TNumberRange threshold = TNumberRange::AboveUpTo(0, 1000);
  const TNumberRange found = TNumberRange::Above(0);
  // 1e-400 reads as 0, which the tolerance accepts and a range above 0 refuses. With a comma set,
  // either mark may serve as the decimal one, but "1,5.5" uses both and fails. Messages write the
  // bounds with the user's separator, "0,01", and quote the input as typed, with a tab made
  // visible.
  const TTypedCase cases[] = {
      {"0.3", '.', tolerance, 0.3, ""},
      {"0,3", ',', tolerance, 0.3, ""},
      {"0.3", ',', tolerance, 0.3, ""},  // the point serves in every locale
      {"  2.5 ", '.', tolerance, 2.5, ""},
      {"5", '.', tolerance, 5.0, ""},
      {"0", '.', tolerance, 0.0, ""},
      {"-0", '.', tolerance, 0.0, ""},
      {"1e-3", '.', threshold, 0.001, ""},
      {"+1E3", '.', threshold, 1000.0, ""},
      {".5", '.', threshold, 0.5, ""},
      {"5.", '.', threshold, 5.0, ""},
      {"136.0760", '.', found, 136.076, ""},
      {"66,65", ',', percent, 66.65, ""},
      {"abc", '.', tolerance, std::nullopt, "must be a number from 0 to 5, not \"abc\""},
      {"", '.', tolerance, std::nullopt, "must be a number from 0 to 5, not \"\""},
      {"  ", '.', tolerance, std::nullopt, "must be a number from 0 to 5, not \"  \""},
      {"2.5x", '.', threshold, std::nullopt, "must be a number above 0 up to 1000, not \"2.5x\""},
      {"136,0760", '.', found, std::nullopt, "must be a number above 0, not \"136,0760\""},
      {"1,5.5", ',', tolerance, std::nullopt, "must be a number from 0 to 5, not \"1,5.5\""},
      {"1e", '.', tolerance, std::nullopt, "must be a number from 0 to 5, not \"1e\""},
      {"nan", '.', tolerance, std::nullopt, "must be a number from 0 to 5, not \"nan\""},
      {"inf", '.', found, std::nullopt, "must be a number above 0, not \"inf\""},
      {"-inf", '.', found, std::nullopt, "must be a number above 0, not \"-inf\""},
      {"0x10", '.', found, std::nullopt, "must be a number above 0, not \"0x10\""},
      {"1e400", '.', found, std::nullopt, "must be a number above 0, not \"1e400\""},
      {"1e-400", '.', found, std::nullopt, "must be a number above 0, not \"1e-400\""},
      {"1e-400", '.', tolerance, 0.0, ""},
      {"-1", '.', tolerance, std::nullopt, "must be a number from 0 to 5, not \"-1\""},
      {"5.0001", '.', tolerance, std::nullopt, "must be a number from 0 to 5, not \"5.0001\""},
      {"0", '.', threshold, std::nullopt, "must be a number above 0 up to 1000, not \"0\""},
      {"1000.5", '.', threshold, std::nullopt,
       "must be a number above 0 up to 1000, not \"1000.5\""},
      {"0,001", ',', TNumberRange::From(0.01, 2), std::nullopt,
       "must be a number from 0,01 to 2, not \"0,001\""},
      {"-1", '.', TNumberRange::AtLeast(0), std::nullopt,
       "must be a number of at least 0, not \"-1\""},
      {"x", '.', TNumberRange{}, std::nullopt, "must be a number, not \"x\""},
      {"5", '.', TNumberRange{0, false, 5, false}, std::nullopt,
       "must be a number above 0 and below 5, not \"5\""},
      {"a\tb", '.', found, std::nullopt, "must be a number above 0, not \"a\\tb\""},
  };
  for (const TTypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " with '" + c.Separator + "'");
    // Has to come before the read, which uses the separator both to parse the text and to write
    // the bounds in the message.
    SetDecimalSeparator(c.Separator);
    const TTypedValue read = ReadTypedValue(c.Text, c.Range);
    EXPECT_EQ(read.Value, c.Value);
    EXPECT_EQ(read.Problem, c.Problem);
    // Truth stands for having a value, not for the value being nonzero: a typed 0 is still true.
    EXPECT_EQ(static_cast<bool>(read), c.Value.has_value());
  }
}

TEST(ExactNumberText, ReadsBackAsTheSameDouble) {
  // 1.0 / 3.0 needs more than the 15 digits of FormatGeneral to come back unchanged.
  for (const double value : {0.3, 136.076, 1e-300, 66.65, 1.0 / 3.0, 1e300, -2.5}) {
    SCOPED_TRACE(value);
    const std::string text = ExactNumberText(value);
    EXPECT_EQ(ReadNumber(text), value);
    // ReadNumber stops at a comma, so one in the text would cut the value short.
    EXPECT_EQ(text.find(','), std::string::npos);
  }
  // Exact does not mean long: 0.3 is enough to identify its double, so no further digits are
  // written.
  EXPECT_EQ(ExactNumberText(0.3), "0.3");
}

}  // namespace
