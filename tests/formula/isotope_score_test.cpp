#include "formula/isotope_score.h"

#include <gtest/gtest.h>

#include "brute_force.h"
#include "isotope/ion.h"
#include "isotope_oracle.h"

namespace {

TEST(IsotopeScore, ReadsIsotopeTextWithEitherDecimalMark) {
  const struct {
    const char* Text;
    bool Good;
    const char* Error;
  } cases[] = {
      {"M+1=9.2;M+2=0.6", true, ""},
      {" M+1 = 9,2 ; M+2=0,6 ;", true, ""},
      {"M+2=0.6;M+1=9.2", true, ""},
      {"M+1=9.2;M+1=9.3", false, "The peak M+1 is named twice"},
      {"M+0=100", false, "An isotope peak is M+1 to M+20"},
      {"M+1=abc", false, "The intensity of M+1 must be a number"},
      {"M+1=-2", false, "The intensity of M+1 must be a number"},
      {"9.2", false, "Write the isotope peaks as M+1=9.2;M+2=0.6"},
      {"", false, "Write the isotope peaks as M+1=9.2;M+2=0.6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string error;
    const auto found = ParseIsotopeText(c.Text, error);
    ASSERT_EQ(found.has_value(), c.Good) << error;
    if (!found) {
      EXPECT_EQ(error.rfind(c.Error, 0), 0u) << error;
      continue;
    }
    ASSERT_EQ(found->Peaks.size(), 2u);
    EXPECT_EQ(found->Peaks[0].Offset, 1);
    EXPECT_DOUBLE_EQ(found->Peaks[0].Intensity, 9.2);
    EXPECT_EQ(found->Peaks[1].Offset, 2);
    EXPECT_DOUBLE_EQ(found->Peaks[1].Intensity, 0.6);
  }
}

TEST(IsotopeScore, ReadsAPeakListAroundTheFoundMz) {
  std::string error;
  const auto found =
      ParsePeakList("# m/z intensity\n136.0757 1000\r\n137.0790\t92\n138.0800 6\n\n160.5 1\n",
                    136.0757, 1, error);
  ASSERT_TRUE(found) << error;
  ASSERT_EQ(found->Peaks.size(), 2u);
  EXPECT_EQ(found->Peaks[0].Offset, 1);
  EXPECT_DOUBLE_EQ(found->Peaks[0].Intensity, 9.2);
  EXPECT_DOUBLE_EQ(*found->Peaks[0].Mz, 137.0790);
  EXPECT_DOUBLE_EQ(found->Peaks[1].Intensity, 0.6);
  EXPECT_FALSE(ParsePeakList("137.0790 92\n", 136.0757, 1, error));
  EXPECT_EQ(error, "The peak list has no peak within 0.5 of the found m/z 136.0757");
  EXPECT_FALSE(ParsePeakList("136.0757 1000\n137.0790\n", 136.0757, 1, error));
  EXPECT_EQ(error.rfind("Peak list line 2:", 0), 0u) << error;
}

TComposition Of(const TBruteFormula& formula) {
  TComposition composition;
  for (const auto& [symbol, count] : formula) composition.Add(symbol, count);
  return composition;
}

// The pattern's M+1 and M+2 equal the closed form, so a spectrum with exactly those
// intensities fits perfectly, and one that is 5 % off at M+1 costs one σ.
TEST(IsotopeScore, FitsTheClosedFormPatternsOfRealIons) {
  const TBruteFormula ions[] = {
      {{"C", 8}, {"H", 10}, {"N", 1}, {"O", 1}},
      {{"C", 10}, {"H", 13}, {"Cl", 1}, {"N", 2}, {"O", 1}},
      {{"C", 21}, {"H", 24}, {"Br", 1}, {"N", 3}, {"O", 3}, {"S", 1}},
      {{"C", 45}, {"H", 70}, {"N", 6}, {"O", 12}, {"P", 1}},
  };
  for (const TBruteFormula& ion : ions) {
    SCOPED_TRACE(BruteHill(ion));
    const auto [m1, m2] = ClosedFormIsotopes(ion);
    const double mz = BruteMass(ShippedAtoms(), ion) - 0.000548579909065;
    const auto pattern = IonPattern(Of(ion), 1, ShippedAtoms(), std::nullopt);
    ASSERT_TRUE(pattern);
    TFoundIsotopes found;
    found.Peaks = {{1, std::nullopt, m1}, {2, std::nullopt, m2}};
    const TIsotopeFit exact = FitIsotopes(found, *pattern, mz, 1, std::nullopt);
    ASSERT_EQ(exact.Deltas.size(), 2u);
    EXPECT_NEAR(exact.Deltas[0].Calculated, m1, 1e-6 * m1);
    EXPECT_NEAR(exact.Deltas[1].Calculated, m2, 1e-6 * m2);
    EXPECT_EQ(exact.Deltas[0].Label, "M+1");
    EXPECT_NEAR(exact.Score, 100.0, 1e-6);
    // Found 5 % + 0.1 high at M+1 with σ = 5 % of the found + 0.1: (δ/σ)² close to 1.
    found.Peaks[0].Intensity = m1 * 1.05 + 0.1;
    const TIsotopeFit off = FitIsotopes(found, *pattern, mz, 1, std::nullopt);
    const double sigma = 0.05 * found.Peaks[0].Intensity + 0.1;
    EXPECT_NEAR(off.ChiSquare, std::pow((0.05 * m1 + 0.1) / sigma, 2), 1e-6);
    EXPECT_NEAR(off.Deltas[0].Delta, 0.05 * m1 + 0.1, 1e-6 * m1);
  }
}

// At a resolving power of 100 000 the 34S and 13C2 peaks of M+2 stand apart: a peak list that
// gives only the 34S peak's m/z is compared with the 34S group alone.
TEST(IsotopeScore, AtAResolvingPowerPeaksAreComparedWithTheirOwnFineGroup) {
  const TBruteFormula ion = {{"C", 10}, {"H", 12}, {"N", 1}, {"O", 2}, {"S", 1}};
  const double mz = BruteMass(ShippedAtoms(), ion) - 0.000548579909065;
  const auto pattern = IonPattern(Of(ion), 1, ShippedAtoms(), 100000.0);
  ASSERT_TRUE(pattern);
  const auto& sulfur = *ShippedAtoms().FindAtom("S")->Isotopes;
  const double s34 = sulfur[2].Mass - sulfur[0].Mass;
  // 34S alone relative to M: a34/a32 (one sulfur).
  const double expected = 100.0 * sulfur[2].Abundance / sulfur[0].Abundance;
  TFoundIsotopes found;
  found.Peaks = {{2, mz + s34, expected}};
  const TIsotopeFit fit = FitIsotopes(found, *pattern, mz, 1, 100000.0);
  ASSERT_EQ(fit.Deltas.size(), 1u);
  EXPECT_NEAR(fit.Deltas[0].Calculated, expected, 0.01 * expected);
}

}  // namespace
