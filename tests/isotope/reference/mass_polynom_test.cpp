/*
 * Checks the arithmetic of TPolynom and TPolynomMember on small polynomials whose results can be
 * worked out by hand. Variables builds a sum of one-variable members with chosen Values; the tests
 * raise, multiply, compact or cut it, and Texts and Values turn the result into lists, so that the
 * order of the members is checked along with their content. The hooks handed to the constructor
 * decide what a member is worth, which comes first and which are dropped. The fixture's Log goes
 * into each polynomial, and Boxes and LogText show what a failure reported.
 */
#include "isotope/reference/mass_polynom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/isotope/isotope_fixture.h"

namespace {

// Hooks for hand-built polynomials: a member is worth its Value, the most valuable first.
long double ByValue(const TPolynomMember& member) {
  return member.Value;
}
// A positive result puts b first: 3 against 5 gives 1. The values are compared, not subtracted,
// because a difference such as 0.3 would become 0 as an int and read as a tie.
int MostValuableFirst(const TPolynomMember& a, const TPolynomMember& b) {
  if (b.Value > a.Value) return 1;
  if (a.Value > b.Value) return -1;
  return 0;
}
// True keeps the member. One without factors is kept too, as the loop finds nothing to object to.
bool WithoutX2(const TPolynomMember& member) {
  for (const TPMember& factor : member.Factors)
    if (factor.Index == 2) return false;
  return true;
}

// x0 + x1 + ..., variable i worth values[i].
TPolynom Variables(TLog& log, const std::vector<long double>& values,
                   TMemberEvaluate evaluate = ByValue, TMemberCompare compare = MostValuableFirst) {
  TPolynom base(log, nullptr, evaluate, compare);
  for (std::size_t i = 0; i < values.size(); ++i) {
    TPolynomMember& member = base.AddMember();
    // Exponent and Coefficient stay as AddFactor and AddMember set them; the expected texts, such
    // as "1 x0^2" for a square, hold only if both start at 1.
    member.AddFactor().Index = static_cast<int32_t>(i);
    member.Value = values[i];
  }
  return base;
}

// "3 x0^2 x1": the coefficient, then each factor.
std::string Text(const TPolynomMember& member) {
  // The cast drops any fraction, so 2.9 would read as 2; where fractions matter, compare Values
  // instead.
  std::string text = std::to_string(static_cast<long long>(member.Coefficient));
  for (const TPMember& factor : member.Factors) {
    text += " x" + std::to_string(factor.Index);
    // Only 1 is left unwritten. A factor with exponent 0 would show as "x0^0" and so fail a
    // comparison.
    if (factor.Exponent != 1) text += "^" + std::to_string(factor.Exponent);
  }
  return text;
}
std::vector<std::string> Texts(const TPolynom& polynom) {
  std::vector<std::string> texts;
  for (const TPolynomMember& member : polynom.Members) texts.push_back(Text(member));
  return texts;
}
std::vector<long double> Values(const TPolynom& polynom) {
  std::vector<long double> values;
  for (const TPolynomMember& member : polynom.Members) values.push_back(member.Value);
  return values;
}

using MassPolynomTest = IsotopeTest;

TEST_F(MassPolynomTest, NormalizeMergesEachVariableIntoItsFirstFactorAndSortsByIndex) {
  // Only the addresses count: Data is compared as a pointer, which tells the two factors of x2
  // apart although both ints are 0.
  const int first = 0, second = 0;
  TPolynomMember member;
  member.Factors = {{2, 1, &first}, {0, 3, nullptr}, {2, 4, &second}};
  member.Normalize();
  ASSERT_EQ(member.Factors.size(), 2u);
  EXPECT_EQ(member.Factors[0].Index, 0);
  EXPECT_EQ(member.Factors[0].Exponent, 3);
  EXPECT_EQ(member.Factors[1].Index, 2);
  EXPECT_EQ(member.Factors[1].Exponent, 5);
  EXPECT_EQ(member.Factors[1].Data, &first);
}

TEST_F(MassPolynomTest, CubeOfTwoVariablesHasTheBinomialCoefficientsInOrder) {
  const TPolynom base = Variables(*Log, {0.5L, 0.5L});
  // The pure squares come before the cross product, although 2 x0 x1 is worth 0.5 and each square
  // 0.25: Square does not sort by Value.
  EXPECT_EQ(Texts(base.Square()), (std::vector<std::string>{"1 x0^2", "1 x1^2", "2 x0 x1"}));
  const TPolynom cube = base.Power(20, 3);
  // The square is the outer operand: x0^2·x1 gives 1 and the later 2 x0 x1·x0 adds 2 to the same
  // term, hence 3 x0^2 x1 in second place.
  EXPECT_EQ(Texts(cube), (std::vector<std::string>{"1 x0^3", "3 x0^2 x1", "3 x0 x1^2", "1 x1^3"}));
  EXPECT_EQ(cube.Evaluate(), &ByValue);
  EXPECT_EQ(cube.Compare(), &MostValuableFirst);
}

TEST_F(MassPolynomTest, PowersOneAndTwoAreTheCopyAndTheSquareWhateverKeep) {
  const TPolynom base = Variables(*Log, {6, 5, 4, 3, 2, 1});
  for (const int16_t keep : {int16_t{0}, int16_t{1}, int16_t{32767}}) {
    SCOPED_TRACE(keep);
    const TPolynom copy = base.Power(keep, 1);
    EXPECT_EQ(Texts(copy), Texts(base));
    EXPECT_EQ(copy.Compare(), base.Compare());
    EXPECT_EQ(Texts(base.Power(keep, 2)), Texts(base.Square()));
    // Six squares and 6·5/2 = 15 cross products make 21, so even keep 0 cuts nothing here.
    EXPECT_EQ(base.Power(keep, 2).Members.size(), 21u);
  }
  // a·x^p squared is a²·x^(2p) and nothing else.
  TPolynom single(*Log, nullptr, nullptr, nullptr);
  TPolynomMember& member = single.AddMember();
  member.Factors = {{3, 7, nullptr}};
  member.Coefficient = 5;
  // With one member there are no cross products: 5·5 = 25 and 2·7 = 14. All three hooks are null,
  // so Square must work without them.
  EXPECT_EQ(Texts(single.Square()), (std::vector<std::string>{"25 x3^14"}));
}

TEST_F(MassPolynomTest, OddPowerOfABaseLargerThanKeepSquaresOnlyItsFiveBestMembers) {
  // keep 6 over 7 members gives the limit 0, raised to 5: (x0 + ... + x4)² (x0 + ... + x6).
  const TPolynom base = Variables(*Log, {7, 6, 5, 4, 3, 2, 1});
  const TPolynom cube = base.Power(6, 3);

  // Counts the ordered picks of two factors from the five best and one from all seven. x0^2 x5 is
  // reached once, where the full cube has 3, and x0 x5^2 not at all.
  std::map<std::vector<int>, long long> expected;  // exponents of x0..x6 -> coefficient
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b)
      for (int c = 0; c < 7; ++c) {
        std::vector<int> exponents(7, 0);
        ++exponents[a], ++exponents[b], ++exponents[c];
        ++expected[exponents];
      }
  std::map<std::vector<int>, long long> got;
  for (const TPolynomMember& m : cube.Members) {
    std::vector<int> exponents(7, 0);
    for (const TPMember& factor : m.Factors) exponents[factor.Index] += factor.Exponent;
    // The map is keyed by exponents, so the order of the members is free here; without this check
    // a second member with the same exponents would silently overwrite the first.
    EXPECT_EQ(got.count(exponents), 0u) << "like terms left apart: " << Text(m);
    got[exponents] = static_cast<long long>(m.Coefficient);
  }
  EXPECT_EQ(got, expected);
}

TEST_F(MassPolynomTest, CompactKeepsTheMembersWorthAtLeastThresholdTimesTheBest) {
  const struct {
    std::vector<long double> Values;
    long double Threshold;
    std::vector<long double> Kept;  // in order
  } cases[] = {
      {{3, 10, 6, 5, 1}, 0.5L, {10, 6, 5}},
      {{3, 10, 6}, 0.0L, {10, 6, 3}},
      {{5, 3, 5, 4}, 1.0L, {5, 5}},
      {{0, 0, 0}, 0.5L, {0, 0, 0}},  // the best is worth nothing: nothing goes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Values));
    TPolynom polynom = Variables(*Log, c.Values);
    // The bound is relative and inclusive: the best is 10, so 0.5 asks for at least 5 and the
    // member worth exactly 5 stays. What is kept comes out sorted, even when the threshold 0
    // removes nothing.
    polynom.Compact(c.Threshold);
    EXPECT_EQ(Values(polynom), c.Kept);
  }
}

TEST_F(MassPolynomTest, KeepFirstCutsToTheBestAndLeavesShorterPolynomialsAlone) {
  const struct {
    int32_t Count;
    std::vector<long double> Kept;
  } cases[] = {
      {2, {9, 4}},
      {4, {9, 4, 2, 1}},  // exactly as many: sorted, none removed
      {5, {2, 9, 1, 4}},  // fewer: not even sorted
      {0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count);
    TPolynom polynom = Variables(*Log, {2, 9, 1, 4});
    // Sorting happens only when Count does not exceed the number of members; asking for 5 of 4
    // returns with the order 2, 9, 1, 4 untouched.
    polynom.KeepFirst(c.Count);
    EXPECT_EQ(Values(polynom), c.Kept);
  }
  // With fewer members than asked for, a missing Compare does not matter.
  TPolynom unordered = Variables(*Log, {2, 9}, ByValue, nullptr);
  // Three are asked for and two are there, so Compare is not needed. Asking for exactly as many as
  // there are does need it, as the case "keep first without Compare" in the next test shows.
  EXPECT_NO_THROW(unordered.KeepFirst(3));
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(MassPolynomTest, InternalFailuresAreRaisedThroughTheLogAndChangeNothing) {
  const struct {
    const char* Name;
    std::vector<long double> Values;
    TMemberEvaluate Evaluate;
    TMemberCompare Compare;
    // A plain function pointer is enough because the lambdas capture nothing; each gets its
    // polynomial as the argument.
    void (*Run)(TPolynom&);
    const char* Message;
  } cases[] = {
      {"compact nothing",
       {},
       ByValue,
       MostValuableFirst,
       [](TPolynom& p) { p.Compact(0.5L); },
       kCannotCompact},
      {"compact without Evaluate",
       {3, 1},
       nullptr,
       MostValuableFirst,
       [](TPolynom& p) { p.Compact(0.5L); },
       kCannotCompact},
      {"compact without Compare",
       {1, 3},
       ByValue,
       nullptr,
       [](TPolynom& p) { p.Compact(0.5L); },
       kCannotCompact},
      {"keep first without Compare",
       {1, 3, 2},
       ByValue,
       nullptr,
       [](TPolynom& p) { p.KeepFirst(3); },
       kNoEvaluation},
      {"exponent 0",
       {1, 3},
       ByValue,
       MostValuableFirst,
       [](TPolynom& p) { p.Power(20, 0); },
       kExponentBelowOne},
      {"exponent -1",
       {1, 3},
       ByValue,
       MostValuableFirst,
       [](TPolynom& p) { p.Power(20, -1); },
       kExponentBelowOne},
      {"odd power of nothing",
       {},
       ByValue,
       MostValuableFirst,
       [](TPolynom& p) { p.Power(20, 3); },
       kOddPowerOfEmpty},
      {"even power through an odd one",
       {},
       ByValue,
       MostValuableFirst,
       [](TPolynom& p) { p.Power(20, 6); },
       kOddPowerOfEmpty},
  };
  // Grows with each case, since all of them write to the same log, whereas Boxes is emptied before
  // each case.
  std::string expectedLog;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Boxes.clear();
    TPolynom polynom = Variables(*Log, c.Values, c.Evaluate, c.Compare);
    try {
      c.Run(polynom);
      // ADD_FAILURE lets the loop go on, so a case that fails to throw still has its values, box
      // and log checked.
      ADD_FAILURE() << "no TDebugExeption";
    } catch (const TDebugExeption& failure) {
      EXPECT_EQ(failure.Message(), c.Message);
    }
    // Lists given out of order, such as {1, 3, 2}, also show that nothing was sorted before the
    // failure was raised.
    EXPECT_EQ(Values(polynom), c.Values);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, c.Message);
    EXPECT_EQ(Boxes[0].Caption, "Internal Debug Exeption");
    expectedLog += std::string("\nExeption Message:\n") + c.Message;
    EXPECT_EQ(LogText(), expectedLog);
  }
  // Even powers of nothing never divide by the member count: they are nothing.
  const TPolynom empty = Variables(*Log, {});
  // Halving 2, 4 or 8 leads down to 1 without meeting another odd exponent, whereas 6 leads to 3
  // and is raised as an odd power in the cases above.
  for (const int16_t exponent : {int16_t{1}, int16_t{2}, int16_t{4}, int16_t{8}})
    EXPECT_TRUE(empty.Power(20, exponent).Members.empty()) << exponent;
}

TEST_F(MassPolynomTest, CollectLikeTermsKeepsFirstPositionsAndAddsInTheOrderOfTheMembers) {
  // 2^64 + 1 rounds to 2^64 in a long double: added in order, x0's coefficients give
  // (1 + 2^64) - 2^64 = 0; any other grouping gives 1.
  const long double big = std::ldexp(1.0L, 64);
  TPolynom polynom(*Log, nullptr, nullptr, nullptr);
  const struct {
    int32_t Index;
    long double Coefficient;
  } members[] = {{0, 1}, {1, 1}, {0, big}, {2, 7}, {0, -big}, {1, 5}};
  for (const auto& m : members) {
    TPolynomMember& member = polynom.AddMember();
    member.AddFactor().Index = m.Index;
    member.Coefficient = m.Coefficient;
    member.Value = m.Coefficient;
  }
  polynom.CollectLikeTerms();
  // A sum of 0 does not remove the member: x0 stays, in the place where it first appeared. x1 gets
  // 1 + 5 = 6.
  EXPECT_EQ(Texts(polynom), (std::vector<std::string>{"0 x0", "6 x1", "7 x2"}));
  // Value is added up along with Coefficient; both were set to the same numbers, so both must end
  // alike.
  EXPECT_EQ(Values(polynom), (std::vector<long double>{0, 6, 7}));
}

TEST_F(MassPolynomTest, MultiplyRunsOverThisOuterAndTheOtherInnerAndFilters) {
  const int mine = 0, theirs = 0;
  // Only p has hooks. The product is filtered by p's Filter and carries it on, while q's null
  // hooks play no part.
  TPolynom p(*Log, WithoutX2, ByValue, MostValuableFirst);
  p.AddMember().Factors = {{0, 1, &mine}};
  p.Members[0].Coefficient = 2;
  p.AddMember().Factors = {{1, 1, &mine}};
  p.Members[1].Coefficient = 3;
  TPolynom q(*Log, nullptr, nullptr, nullptr);
  q.AddMember().Factors = {{0, 1, &theirs}};
  q.Members[0].Coefficient = 5;
  q.AddMember().Factors = {{2, 1, &theirs}};
  q.AddMember().Factors = {{1, 2, &theirs}};

  // The coefficients multiply: 2·5 = 10 for x0^2 and 3·5 = 15 for x0 x1. The last two members of q
  // keep their starting coefficient, which leaves 2 and 3.
  const TPolynom product = p.Multiply(q);
  // x0·x0, x0·x2 (filtered out), x0·x1², then x1·x0, x1·x2 (out), x1·x1².
  EXPECT_EQ(Texts(product),
            (std::vector<std::string>{"10 x0^2", "2 x0 x1^2", "15 x0 x1", "3 x1^3"}));
  // Both operands have a factor x0; merging them keeps the Data of the first, as Normalize does.
  EXPECT_EQ(product.Members[0].Factors[0].Data, &theirs);  // the other's factor comes first
  EXPECT_EQ(product.Filter(), &WithoutX2);
}

TEST_F(MassPolynomTest, EveryMemberKeepsItsValueInStepWithItsCoefficient) {
  const std::vector<long double> values{0.6L, 0.3L, 0.1L};
  const TPolynom base = Variables(*Log, values);
  const struct { int16_t Keep, Exponent; } cases[] = {{90, 40}, {20, 7}, {30, 1001}, {50, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Exponent);
    const TPolynom power = base.Power(c.Keep, c.Exponent);
    // Without this an empty result would pass, as the loop below would check nothing.
    ASSERT_FALSE(power.Members.empty());
    for (const TPolynomMember& m : power.Members) {
      // Works the value out afresh from the coefficient and the factors: 3 x0^2 x1 would be
      // 3·0.36·0.3 = 0.324.
      long double value = m.Coefficient;
      for (const TPMember& factor : m.Factors)
        value *= std::pow(values[factor.Index], factor.Exponent);
      // The ratio is checked, not the difference, because members of high powers can be so small
      // that a fixed margin would accept a wrong value.
      EXPECT_NEAR(static_cast<double>(m.Value / value), 1.0, 1e-15) << Text(m);
    }
  }
}

TEST_F(MassPolynomTest, RaisingWithAMemoGivesWhatRaisingAfreshGives) {
  const TPolynom base = Variables(*Log, {0.5L, 0.3L, 0.2L});
  const TPolynom other = Variables(*Log, {0.9L, 0.1L});
  // One memo serves both polynomials and all eight values of keep, so a power remembered for one
  // must not be handed out for another.
  TPowerMemo memo;
  // The second polynomial finds the memo full of the first one's powers.
  for (const TPolynom* polynom : {&base, &other}) {
    for (int16_t keep = 20; keep <= 90; keep += 10) {
      SCOPED_TRACE(keep);
      const TPolynom remembered = polynom->Power(keep, 1234, memo);
      const TPolynom fresh = polynom->Power(keep, 1234);
      EXPECT_EQ(Texts(remembered), Texts(fresh));
      // Compared exactly, without a tolerance: the memo may save work but must not change the
      // rounding.
      EXPECT_EQ(Values(remembered), Values(fresh));
    }
  }
}

}  // namespace
