/*
 * Checks two explanations that compete with a solvate: an inert residue that dilutes the sample,
 * and a slightly different formula. For the second, ChangedAtoms yields new atom counts or
 * nothing, and PercentagesOf turns such counts into the values to compare with an analysis.
 */
#include "fit/rival_explanations.h"

#include <gtest/gtest.h>

#include "fit_fixtures.h"

namespace {

// Own and Found pair up by index; the compound's other fields keep their defaults.
TFitCompound Found(std::vector<double> own, std::vector<double> found) {
  TFitCompound compound;
  compound.Own = std::move(own);
  compound.Found = std::move(found);
  return compound;
}

// 1 − r = Σ found·own / Σ own²: exact for a uniform dilution, and bounded.
TEST(FitResidue, TheFractionThatDilutesEveryElement) {
  const std::optional<double> five = FitResidue(Found({70, 10, 5}, {66.5, 9.5, 4.75}));
  ASSERT_TRUE(five);
  EXPECT_NEAR(*five, 0.05, 1e-12);
  // (70·67 + 10·9) / (70² + 10²) = 4780 / 5000: r = 0.044.
  const std::optional<double> mixed = FitResidue(Found({70, 10}, {67, 9}));
  ASSERT_TRUE(mixed);
  EXPECT_NEAR(*mixed, 0.044, 1e-12);
  // Here 1 - r = 5015 / 5000 = 1.003, so r is negative and no residue is given.
  EXPECT_FALSE(FitResidue(Found({70, 10}, {70.2, 10.1})));  // more than the compound
  EXPECT_FALSE(FitResidue(Found({70, 10}, {69.9, 10})));    // 0.1 %: the scatter
  // Both values are exactly 0.7 of the compound's, yet a perfect dilution is still refused when
  // the residue is this large.
  EXPECT_FALSE(FitResidue(Found({70, 10}, {49, 7})));       // 30 %
  // Takes a fraction and returns a percentage with one decimal: 0.0512 is 5.12 %, stated as 5.1.
  EXPECT_EQ(StatedResiduePercent(0.0512), 5.1);
  EXPECT_EQ(StatedResiduePercent(0.05), 5.0);
}

TEST(ChangedAtoms, NoCountFallsBelowZero) {
  const TAtoms c14h23no = {{"C", 14}, {"H", 23}, {"N", 1}, {"O", 1}};
  const std::vector<TFormulaChange>& changes = FormulaChanges();
  // The order of the changes matters: expected[] and the fixed indices below rely on it.
  ASSERT_EQ(changes.size(), 6u);
  const char* const expected[] = {"C15H25NO", "C13H21NO",  "C14H25NO",
                                  "C14H21NO", "C14H23NO2", "C14H23N"};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(changes[i].Name);
    const std::optional<TAtoms> changed = ChangedAtoms(c14h23no, changes[i]);
    ASSERT_TRUE(changed);
    EXPECT_EQ(HillText(*changed), expected[i]);
  }
  EXPECT_STREQ(changes[0].Name, "+CH2");
  EXPECT_STREQ(changes[5].Name, "-O");
  EXPECT_FALSE(ChangedAtoms({{"C", 6}, {"H", 6}}, changes[5]));  // no oxygen to lose
  EXPECT_FALSE(ChangedAtoms({{"C", 1}, {"H", 1}}, changes[3]));  // one hydrogen
  EXPECT_FALSE(ChangedAtoms({{"H", 2}, {"O", 1}}, changes[1]));  // no carbon
  // Half a carbon minus one is -0.5, so the change is refused although the hydrogens would
  // suffice.
  EXPECT_FALSE(ChangedAtoms({{"C", 0.5}, {"H", 4}}, changes[1]));
}

// C15H25NO by hand: C 180.165, H 25.2, N 14.007, O 15.999, weight 235.371.
TEST(PercentagesOf, MassPercentOfTheMeasuredElements) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const std::vector<double> percent =
      PercentagesOf({{"C", 15}, {"H", 25}, {"N", 1}, {"O", 1}}, {"C", "H", "N", "S"}, atoms);
  ASSERT_EQ(percent.size(), 4u);
  EXPECT_NEAR(percent[0], 180.165 / 235.371 * 100, 1e-12);
  EXPECT_NEAR(percent[1], 25.2 / 235.371 * 100, 1e-12);
  EXPECT_NEAR(percent[2], 14.007 / 235.371 * 100, 1e-12);
  // An element absent from the formula gets 0 and keeps its place, so results stay aligned with
  // the elements asked for.
  EXPECT_EQ(percent[3], 0.0);
}

}  // namespace
