/*
 * Checks the reading of typed SYMBOL=PERCENT items into a list of values or a message naming the
 * problem. In these cases a problem leaves the list empty, even when an earlier item was good, as
 * in "S=9.1 Cl=".
 */
#include "fit/other_found.h"

#include <gtest/gtest.h>

#include "chem/numbers.h"
#include "fit_fixtures.h"

namespace {

TEST(ReadOtherFound, ItemsSeparatedByBlanksOrSemicolons) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const struct {
    const char* Text;
    std::vector<std::pair<std::string, double>> Values;
    const char* Problem;
  } cases[] = {
      {"S=9.10; Cl=5.93", {{"S", 9.10}, {"Cl", 5.93}}, ""},
      {"  S=9.10 Cl=5.93 ;", {{"S", 9.10}, {"Cl", 5.93}}, ""},
      {"S=1;S=2", {{"S", 2}}, ""},
      {"O=0", {{"O", 0}}, ""},  // a 0 typed on purpose
      {"", {}, ""},
      {" ; ", {}, ""},
      {"S", {}, "Other found: \"S\" is not SYMBOL=PERCENT"},
      {"=5", {}, "Other found: \"=5\" is not SYMBOL=PERCENT"},
      {"C=50", {}, "Other found: C has a field of its own"},
      {"Xx=1", {}, "Other found: the element table has no Xx"},
      {"S=abc", {}, "Other found S must be a number from 0 to 100, not \"abc\""},
      {"S=101", {}, "Other found S must be a number from 0 to 100, not \"101\""},
      {"S=9.1 Cl=", {}, "Other found Cl must be a number from 0 to 100, not \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const TOtherFoundReading reading = ReadOtherFound(c.Text, atoms);
    EXPECT_EQ(reading.Problem, c.Problem);
    // A repeated symbol keeps one entry with the later percentage: "S=1;S=2" gives S 2. The
    // assertion also guards the indexing below.
    ASSERT_EQ(reading.Values.size(), c.Values.size());
    for (std::size_t i = 0; i < c.Values.size(); ++i) {
      EXPECT_EQ(reading.Values[i].Symbol, c.Values[i].first);
      EXPECT_EQ(reading.Values[i].Percent, c.Values[i].second);
    }
  }
  SetDecimalSeparator(',');
  // With a comma as separator, "9,10" is one number and not two items. The point is restored
  // before ASSERT_EQ, which would leave the test on failure and skip the reset.
  const TOtherFoundReading comma = ReadOtherFound("S=9,10", atoms);
  SetDecimalSeparator('.');
  ASSERT_EQ(comma.Values.size(), 1u);
  EXPECT_EQ(comma.Values[0].Percent, 9.10);
}

}  // namespace
