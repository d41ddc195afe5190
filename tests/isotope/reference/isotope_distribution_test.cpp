#include "isotope/reference/isotope_distribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tests/isotope/isotope_fixture.h"

namespace {

using IsotopeDistributionTest = IsotopeTest;

struct TExpectedPeak {
  long double Mass;
  long double Intensity;
};

void ExpectPeaks(const TPeakList& peaks, const std::vector<TExpectedPeak>& expected,
                 long double tolerance) {
  ASSERT_EQ(peaks.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(static_cast<double>(peaks[i].Mass), static_cast<double>(expected[i].Mass), 1e-12);
    EXPECT_NEAR(static_cast<double>(peaks[i].Intensity), static_cast<double>(expected[i].Intensity),
                static_cast<double>(tolerance));
  }
}

const std::vector<TIsotopeIni> kAB{{1.0, 0.9}, {2.0, 0.1}};

TEST_F(IsotopeDistributionTest, TwoIsotopesTwoAtoms) {
  TIDistribution distribution(*Log);
  distribution.AddElement(kAB, 2);
  ASSERT_EQ(distribution.Polynoms().size(), 1u);
  const TPolynom& polynom = distribution.Polynoms()[0];
  // x0² + x1² + 2·x0·x1, most probable first once pruned.
  ASSERT_EQ(polynom.Members.size(), 3u);
  const long double probabilities[] = {0.81L, 0.18L, 0.01L};
  const long double coefficients[] = {1, 2, 1};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(static_cast<double>(MemberProbability(polynom.Members[i])),
                static_cast<double>(probabilities[i]), 1e-15);
    EXPECT_EQ(polynom.Members[i].Coefficient, coefficients[i]);
  }
  ExpectPeaks(distribution.ElementPeaks(polynom), {{4.0L, 0.01L}, {3.0L, 0.18L}, {2.0L, 0.81L}},
              1e-15L);

  TPeakList pattern;
  ASSERT_TRUE(distribution.Calculate(pattern));
  ExpectPeaks(pattern, {{4.0L, 1.0L}, {3.0L, 18.0L}, {2.0L, 81.0L}}, 1e-13L);
  EXPECT_EQ(distribution.Threshold, 0.00001);
}

TEST_F(IsotopeDistributionTest, TheElementWithFewestPeaksVariesSlowest) {
  const struct {
    const char* Name;
    std::vector<std::pair<std::vector<TIsotopeIni>, int16_t>> Elements;
    std::vector<TExpectedPeak> Pattern;
  } cases[] = {
      {"two isotopes and one", {{kAB, 1}, {{{10.0, 1.0}}, 1}}, {{12.0L, 10.0L}, {11.0L, 90.0L}}},
      {"one isotope, seven atoms", {{{{12.5, 1.0}}, 7}}, {{87.5L, 100.0L}}},
      {"nothing", {}, {{0.0L, 100.0L}}},
      {"three, one and two peaks",
       {{{{1.0, 0.5}, {2.0, 0.5}}, 2}, {{{100.0, 1.0}}, 1}, {{{10.0, 0.6}, {20.0, 0.4}}, 1}},
       {{124.0L, 10.0L},
        {123.0L, 20.0L},
        {122.0L, 10.0L},
        {114.0L, 15.0L},
        {113.0L, 30.0L},
        {112.0L, 15.0L}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIDistribution distribution(*Log);
    for (const auto& [isotopes, count] : c.Elements) distribution.AddElement(isotopes, count);
    TPeakList pattern;
    ASSERT_TRUE(distribution.Calculate(pattern));
    ExpectPeaks(pattern, c.Pattern, 1e-13L);
  }
}

TEST_F(IsotopeDistributionTest, AnElementWhosePeakCountNeverSettlesIsExpandedWithKeep90) {
  // Six equally likely isotopes at powers of 21 Da: every composition of 20 atoms has a peak
  // of its own, and the number of them grows with every keep.
  std::vector<TIsotopeIni> isotopes;
  for (double mass = 1; isotopes.size() < 6; mass *= 21) isotopes.push_back({mass, 1.0 / 6});
  TIDistribution distribution(*Log);
  distribution.AddElement(isotopes, 20);

  TPolynom base(*Log, nullptr, MemberProbability, CompareProbability);
  for (std::size_t i = 0; i < isotopes.size(); ++i) {
    TPolynomMember& member = base.AddMember();
    member.Factors = {{static_cast<int32_t>(i), 1, &isotopes[i]}};
    member.Value = isotopes[i].Abundance;
  }
  std::vector<std::size_t> counts;
  for (int16_t keep = 20; keep <= 90; keep += 10) {
    TPolynom expansion = base.Power(keep, 20);
    expansion.Compact(0.00001L);
    counts.push_back(distribution.ElementPeaks(expansion).size());
    if (counts.size() > 1) {
      ASSERT_NE(counts[counts.size() - 2], counts.back()) << keep;
    }
  }
  EXPECT_EQ(distribution.ElementPeaks(distribution.Polynoms()[0]).size(), counts.back());
}

// Three elements of two equally likely isotopes: two peaks each at every threshold.
const std::vector<TIsotopeIni> kHalves[] = {
    {{1.0, 0.5}, {2.0, 0.5}}, {{10.0, 0.5}, {20.0, 0.5}}, {{100.0, 0.5}, {200.0, 0.5}}};

// U and V: three peaks each at every threshold below 0.1, two at 0.1.
const std::vector<TIsotopeIni> kU{{1.0, 0.9}, {2.0, 0.1}};
const std::vector<TIsotopeIni> kV{{10.0, 0.9}, {20.0, 0.1}};

TEST_F(IsotopeDistributionTest, TooManyCombinationsRaiseTheThresholdTenfoldUpTo0_1) {
  const struct {
    int32_t MaxCombinations;
    double Threshold;
    std::size_t Peaks;
  } cases[] = {{9, 0.00001, 9}, {8, 0.1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.MaxCombinations);
    TIDistribution distribution(*Log);
    distribution.AddElement(kU, 2);
    distribution.AddElement(kV, 2);
    distribution.MaxCombinations = c.MaxCombinations;
    TPeakList pattern;
    ASSERT_TRUE(distribution.Calculate(pattern));
    EXPECT_DOUBLE_EQ(distribution.Threshold, c.Threshold);
    EXPECT_EQ(pattern.size(), c.Peaks);
  }
  // At 0.1 the pattern is built however many combinations remain: 8 against a maximum of 4.
  TIDistribution distribution(*Log);
  for (const auto& isotopes : kHalves) distribution.AddElement(isotopes, 1);
  distribution.MaxCombinations = 4;
  TPeakList pattern;
  ASSERT_TRUE(distribution.Calculate(pattern));
  EXPECT_DOUBLE_EQ(distribution.Threshold, 0.1);
  EXPECT_EQ(pattern.size(), 8u);
}

TEST_F(IsotopeDistributionTest, CombinationsBeyondTheCapAreRefusedWithoutBuildingAnything) {
  TIDistribution distribution(*Log);
  for (const auto& isotopes : kHalves) distribution.AddElement(isotopes, 1);
  distribution.MaxCombinations = 4;
  distribution.CombinationCap = 7;
  TPeakList pattern{{5.0L, 1.0L}};
  EXPECT_FALSE(distribution.Calculate(pattern));
  EXPECT_EQ(distribution.Combinations(), 8.0L);
  ASSERT_EQ(pattern.size(), 1u);
  EXPECT_EQ(pattern[0].Mass, 5.0L);
  EXPECT_EQ(distribution.Root().Children, nullptr);
}

TEST_F(IsotopeDistributionTest, AnElementWithoutIsotopesOrAtomsIsAnInternalFailure) {
  const std::vector<TIsotopeIni> none;
  const struct {
    const std::vector<TIsotopeIni>* Isotopes;
    int16_t Count;
    const char* Message;
  } cases[] = {{&none, 1, kCannotCompact},
               {&none, 2, kCannotCompact},
               {&none, 3, kOddPowerOfEmpty},
               {&kAB, 0, kExponentBelowOne}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    TIDistribution distribution(*Log);
    try {
      distribution.AddElement(*c.Isotopes, c.Count);
      ADD_FAILURE() << "no TDebugExeption";
    } catch (const TDebugExeption& failure) {
      EXPECT_EQ(failure.Message(), c.Message);
    }
  }
}

// Binomial closed form for one element of two isotopes: k heavy atoms out of n have the
// probability C(n, k) a^(n-k) b^k, and pruning keeps the k whose probability is at least 1e-5
// of the largest. Computed in long double from lgamma: 1e-14 relative.
//
// Regression: wide binomial spreads used to be cut to a few members (3 to 14) at every level
// below the top, so C2000 gave 5.8 % for 13 heavy carbons instead of 18.3 %, Br100 3.0 %
// for 40 heavy bromines instead of 17.8 %, C254 1.73 % for 8 instead of 1.92 %. Counts whose
// expansion is never cut (up to H3000) come out exact; for the wider ones the cut at keep 90
// still drops members of the half powers far out in the tails, which shows as a small error
// that grows towards the pruning edge: Core is the relative tolerance on the peaks of at least
// 1e-3 of the largest, Tail on the others (each about 5 times the error measured).
TEST_F(IsotopeDistributionTest, OneElementFollowsTheBinomialDistribution) {
  const TAtomTable atoms = IsotopeTable();
  const struct {
    const char* Symbol;
    int16_t Count;
    double Core;  // relative, on the intensities of at least 1e-3 of the largest
    double Tail;  // relative, on the others
  } cases[] = {
      {"Cl", 10, 1e-14, 1e-14}, {"Cl", 20, 1e-14, 1e-14}, {"Br", 6, 1e-14, 1e-14},
      {"Br", 20, 1e-14, 1e-14}, {"H", 500, 1e-14, 1e-14}, {"H", 3000, 1e-14, 1e-14},
      {"C", 254, 1e-14, 1e-14}, {"C", 2000, 1e-11, 1e-6}, {"Br", 100, 1e-5, 1e-3},
      {"Cl", 500, 1e-3, 5e-2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Symbol) + std::to_string(c.Count));
    const std::vector<TIsotopeIni>& isotopes = *atoms.FindAtom(c.Symbol)->Isotopes;
    const long double a = isotopes[0].Abundance, b = isotopes[1].Abundance;
    const int n = c.Count;
    std::vector<long double> closed(n + 1);
    for (int k = 0; k <= n; ++k)
      closed[k] = std::exp(std::lgamma(n + 1.0L) - std::lgamma(k + 1.0L) -
                           std::lgamma(n - k + 1.0L) + (n - k) * std::log(a) + k * std::log(b));
    const long double best = *std::max_element(closed.begin(), closed.end());

    TIDistribution distribution(*Log);
    distribution.AddElement(isotopes, c.Count);
    TPeakList pattern;
    ASSERT_TRUE(distribution.Calculate(pattern));
    std::size_t expectedPeaks = 0;
    for (int k = n; k >= 0; --k) {
      if (closed[k] < 0.00001L * best) continue;
      SCOPED_TRACE(k);
      ASSERT_LT(expectedPeaks, pattern.size());
      const TIsotopePeak& peak = pattern[expectedPeaks++];
      const long double mass = (n - k) * static_cast<long double>(isotopes[0].Mass) +
                               k * static_cast<long double>(isotopes[1].Mass);
      EXPECT_NEAR(static_cast<double>(peak.Mass / mass), 1.0, 1e-15);
      EXPECT_NEAR(static_cast<double>(peak.Intensity / (100 * closed[k])), 1.0,
                  closed[k] >= 0.001L * best ? c.Core : c.Tail);
    }
    EXPECT_EQ(pattern.size(), expectedPeaks);
  }
}

}  // namespace
