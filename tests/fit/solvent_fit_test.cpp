#include "fit/solvent_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fit_fixtures.h"
#include "log/float_fault.h"

namespace {

std::vector<std::string> Concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The three single-element estimates of the water, worked by hand: from C 0.49970 (C 66.650,
// H 6.991, N 9.716, deviation 0.0045 %), from H 0.49700 (66.672, 6.990, 9.719, 0.0225 %),
// from N 0.49619 (66.679, 6.990, 9.720, 0.0292 %).
TEST(CalculateCHNWithSolvents, HemihydrateOfParacetamolPrecursor) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TCHNInput input{"C8H9NO", "66.65", "6.99", "9.72"};
  std::vector<TCHN> candidates;
  const TCHNResult result =
      CalculateCHNWithSolvents(atoms, input, {{"Water", "H2O", true}}, &candidates);
  EXPECT_FALSE(result.Fault);
  EXPECT_EQ(result.Lines, Concat(CalculateCHN(atoms, input).Lines,
                                 {
                                     "",
                                     "Composition________CHN______________________Deviation",
                                     "C8H9NO (H2O)0.50...C:66.65;H:6.99;N:9.72;...0.00",
                                     "C8H9NO (H2O)0.50...C:66.67;H:6.99;N:9.72;...0.02",
                                     "C8H9NO (H2O)0.50...C:66.68;H:6.99;N:9.72;...0.03",
                                 }));
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_NEAR(candidates[0].Deviation, 0.000044843510, 1e-12);
}

// The unit table with the observed fractions 1/4, 1/8, 1/8. Adding O8 to C2.5HNO3.5 fixes
// the carbon exactly (0.25 O8); the estimates from H and N are exactly 0, i.e. the compound
// itself, whose deviation is the limit and is listed.
TEST(CalculateCHNWithSolvents, CandidateAtTheLimitIsListed) {
  const TAtomTable atoms = TableFrom(kUnitTable);
  const TCHNInput input{"C2.5HNO3.5", "25", "12.5", "12.5"};
  const TCHNResult result = CalculateCHNWithSolvents(atoms, input, {{"Oxygen", "O8", true}});
  EXPECT_EQ(result.Lines, Concat(CalculateCHN(atoms, input).Lines,
                                 {
                                     "",
                                     "Composition___________CHN______________________Deviation",
                                     "C2.5HNO3.5 (O8)0.25...C:25.00;H:10.00;N:10.00;.3.54",
                                     "C2.5HNO3.5 (O8)0.00...C:31.25;H:12.50;N:12.50;.6.25",
                                     "C2.5HNO3.5 (O8)0.00...C:31.25;H:12.50;N:12.50;.6.25",
                                 }));
}

// C2.25H0.5N0.5O4.75 lacks H and N: diluting it with O8 fixes the carbon (0.125 O8) but leaves
// a deviation of 9.82 % against the compound's 9.375 %; the H and N estimates are negative.
// One candidate, none listed: the header alone.
TEST(CalculateCHNWithSolvents, NoCandidateWithinTheLimitLeavesTheHeader) {
  const TAtomTable atoms = TableFrom(kUnitTable);
  const TCHNInput input{"C2.25H0.5N0.5O4.75", "25", "12.5", "12.5"};
  std::vector<TCHN> candidates;
  const TCHNResult result =
      CalculateCHNWithSolvents(atoms, input, {{"Oxygen", "O8", true}}, &candidates);
  EXPECT_EQ(result.Lines, Concat(CalculateCHN(atoms, input).Lines,
                                 {"", "Composition_CHN_____________Deviation"}));
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].Text, "C2.25H0.5N0.5O4.75 (O8)0.13");  // 0.125 rounds half up
}

TEST(CalculateCHNWithSolvents, NoCandidateNoTable) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const struct {
    const char* Name;
    TCHNInput Input;
    std::vector<TSolventRow> Rows;
  } cases[] = {
      {"no solvent checked", {"C8H9NO", "66.65", "6.99", "9.72"}, {{"Water", "H2O", false}}},
      {"empty list", {"C8H9NO", "66.65", "6.99", "9.72"}, {}},
      {"N not observed", {"C8H9NO", "66.65", "6.99", ""}, DefaultSolventRows()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TCHN> candidates = {TCHN{}};
    const TCHNResult result = CalculateCHNWithSolvents(atoms, c.Input, c.Rows, &candidates);
    EXPECT_EQ(result.Lines, CalculateCHN(atoms, c.Input).Lines);
    EXPECT_TRUE(candidates.empty());
  }
}

// Singular subsets give no candidate and the command goes on to its table: a single solvent
// whose coefficient is 0 (pure nitrogen with 100 % N found), and a triple whose zero appears
// on the middle diagonal, not the last.
TEST(CalculateCHNWithSolvents, SingularSubsetsNeverStopTheCommand) {
  const TSolventRow broken{"Broken", "(H2O", true};
  {
    // The N coefficient of nitrogen, 1.0 × 14.007 − 14.007, is 0: no estimate from N, while C
    // and H still give theirs. By hand: from C (96.088 − 0.6665 × 135.166) / (0.6665 × 14.007)
    // = 0.642; from H (9.072 − 0.0699 × 135.166) / (0.0699 × 14.007) < 0, refused.
    const TAtomTable atoms = TableFrom(kChemTable);
    const TCHNInput input{"C8H9NO", "66.65", "6.99", "100"};
    std::vector<TCHN> candidates;
    const TCHNResult result =
        CalculateCHNWithSolvents(atoms, input, {broken, {"Nitrogen", "N", true}}, &candidates);
    EXPECT_FALSE(result.Fault);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].Text, "C8H9NO (N)0.64");
  }
  {
    // The unit table: the coefficient rows (1, 1, 1), (2, 2, 2) and (1, 2, 3) of C3HNO11,
    // C6H2N2O22 and C7H2NO22 make a singular triple whose elimination leaves a 0 on the
    // middle diagonal and -1 below it. The broken row adds its message in the singles, the
    // pairs and the triples, and the table follows.
    const TAtomTable atoms = TableFrom(kUnitTable);
    const TCHNInput input{"C3H2N3", "25", "12.5", "12.5"};
    std::vector<TCHN> candidates;
    const TCHNResult result = CalculateCHNWithSolvents(
        atoms, input,
        {broken, {"A", "C3HNO11", true}, {"B", "C6H2N2O22", true}, {"C", "C7H2NO22", true}},
        &candidates);
    EXPECT_FALSE(result.Fault);
    const std::vector<std::string> head = Concat(
        CalculateCHN(atoms, input).Lines, std::vector<std::string>(3, "Please, check brackets!"));
    ASSERT_GT(result.Lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(result.Lines.begin(), result.Lines.begin() + head.size()),
              head);
    EXPECT_FALSE(candidates.empty());
    for (const TCHN& candidate : candidates)
      EXPECT_LT(std::count(candidate.Text.begin(), candidate.Text.end(), '('), 3) << candidate.Text;
  }
}

}  // namespace
