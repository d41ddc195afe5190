/*
 * Exercises the peak list operations: sorting by mass or by intensity, both in descending order,
 * and combining peaks that lie within a threshold of a group's heaviest member. Small hand-made
 * lists fix the grouping rule and its boundary. Long pseudo-random lists from fixed seeds are
 * checked against std::sort and against a plain grouping loop written out in the test.
 */
#include "isotope/isotope_peak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A group stands at its centroid, the intensity-weighted mean of its members: 10.0 (0.5) and
// 9.7 (0.125) give 9.94. 9.4 is 0.3 from 9.7 but 0.6 from the anchor, so it stays apart.
TEST(CombinePeaks, MeasuresEachGroupFromItsAnchorAndShowsItsCentroid) {
  TPeakList peaks{{9.4L, 0.25L}, {10.0L, 0.5L}, {9.7L, 0.125L}};
  CombinePeaks(peaks, 0.5);
  ASSERT_EQ(peaks.size(), 2u);
  // Doubles near 9.94 are about 1.8e-15 apart, so this tolerance admits only the double nearest to
  // 9.94.
  EXPECT_NEAR(static_cast<double>(peaks[0].Mass), 9.94, 1e-15);
  EXPECT_EQ(peaks[0].Intensity, 0.625L);
  EXPECT_EQ(peaks[1].Mass, 9.4L);
  EXPECT_EQ(peaks[1].Intensity, 0.25L);
}

// A peak joins a group only when strictly nearer than the threshold. Both masses and their
// difference of 0.5 are exact in binary, so rounding cannot decide the case.
TEST(CombinePeaks, KeepsPeaksExactlyTheThresholdApart) {
  TPeakList peaks{{9.5L, 1.0L}, {10.0L, 2.0L}};
  CombinePeaks(peaks, 0.5);
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_EQ(peaks[0].Mass, 10.0L);
  EXPECT_EQ(peaks[1].Mass, 9.5L);
}

// Lists long enough for the radix sort, with what it must not get wrong: negative values,
// both zeros, repeats, neighbours one unit in the last place apart, a wide range of scales.
TPeakList HardPeaks(std::size_t count, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  TPeakList peaks;
  for (std::size_t i = 0; i < count; ++i) {
    long double value = 0;
    switch (i % 6) {
      case 0:
        value = 5800.0L + 40.0L * unit(random);
        break;
      case 1:
        // One step upwards from the case 0 mass just before it; a key cut to fewer bits would make
        // the two equal.
        value = std::nextafter(peaks[i - 1].Mass, 1e9L);
        break;
      case 2:
        value = peaks[i - 2].Mass;
        break;
      case 3:
        value = std::ldexp(static_cast<long double>(unit(random)), -int(random() % 200));
        break;
      case 4:
        value = i % 12 == 4 ? -0.0L : 0.0L;
        break;
      case 5:
        value = -1000.0L * unit(random);
        break;
    }
    peaks.push_back({value, static_cast<long double>(i)});
  }
  // 7919 is prime, so for a count it does not divide the index visits each slot once: with 50
  // peaks, i = 1 writes slot 19. The intensities become a permutation of the masses, just as hard
  // to sort, and replace the placeholder i.
  for (std::size_t i = 0; i < count; ++i) peaks[(i * 7919) % count].Intensity = peaks[i].Mass;
  return peaks;
}

TEST(SortPeaks, OrdersLongListsExactlyAsAComparisonSortDoes) {
  for (const std::size_t count : {std::size_t{50}, std::size_t{5000}, std::size_t{60000}}) {
    SCOPED_TRACE(count);
    const TPeakList peaks = HardPeaks(count, 7);
    TPeakList byMass = peaks;
    SortPeaksByMass(byMass);
    TPeakList byIntensity = peaks;
    SortPeaksByIntensity(byIntensity);
    ASSERT_EQ(byMass.size(), count);
    ASSERT_EQ(byIntensity.size(), count);
    for (std::size_t i = 1; i < count; ++i) {
      ASSERT_GE(byMass[i - 1].Mass, byMass[i].Mass) << i;
      ASSERT_GE(byIntensity[i - 1].Intensity, byIntensity[i].Intensity) << i;
    }
    // The same peaks, not only the same values.
    auto both = [](const TIsotopePeak& a, const TIsotopePeak& b) {
      // Intensity breaks ties in mass, so peaks left in any order by equal keys line up before the
      // comparison.
      return a.Mass != b.Mass ? a.Mass < b.Mass : a.Intensity < b.Intensity;
    };
    TPeakList expected = peaks;
    std::sort(expected.begin(), expected.end(), both);
    std::sort(byMass.begin(), byMass.end(), both);
    std::sort(byIntensity.begin(), byIntensity.end(), both);
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(byMass[i].Mass, expected[i].Mass);
      ASSERT_EQ(byMass[i].Intensity, expected[i].Intensity);
      ASSERT_EQ(byIntensity[i].Mass, expected[i].Mass);
    }
  }
}

TEST(CombinePeaks, LongListsCombineAsTheStepByStepWalkDoes) {
  // Distinct masses, so that the walk over a comparison-sorted copy is the oracle.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  TPeakList peaks;
  // Up to 40 clusters, 1 Da apart and under 0.05 Da wide: 0.01 and 0.02 split them, 0.5 gathers
  // each whole, and 2.5 joins three neighbours, at most 2.05 Da apart.
  for (int i = 0; i < 30000; ++i)
    peaks.push_back({1000.0L + std::floor(40 * unit(random)) + 0.05L * unit(random),
                     static_cast<long double>(unit(random))});
  for (const double threshold : {0.01, 0.02, 0.5, 2.5}) {
    SCOPED_TRACE(threshold);
    TPeakList sorted = peaks;
    std::sort(sorted.begin(), sorted.end(),
              [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass > b.Mass; });
    TPeakList expected;
    long double anchor = 0, moment = 0;  // moment: Σ intensity × mass
    for (const TIsotopePeak& peak : sorted) {
      // The distance is taken from the group's heaviest peak, not from a moving centroid, so a
      // chain of close peaks cannot stretch a group beyond the threshold.
      if (!expected.empty() && std::fabs(static_cast<double>(anchor - peak.Mass)) < threshold) {
        expected.back().Intensity += peak.Intensity;  // within reach of the current anchor
      } else {
        // The finished group needs its centroid before moment is reset for the next one.
        if (!expected.empty()) expected.back().Mass = moment / expected.back().Intensity;
        expected.push_back(peak);
        anchor = peak.Mass;
        moment = 0;
      }
      moment += peak.Intensity * peak.Mass;
    }
    // No later peak closes the last group, so it is closed here.
    expected.back().Mass = moment / expected.back().Intensity;
    TPeakList combined = peaks;
    CombinePeaks(combined, threshold);
    ASSERT_EQ(combined.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_NEAR(static_cast<double>(combined[i].Mass), static_cast<double>(expected[i].Mass),
                  1e-9)
          << i;
      ASSERT_EQ(combined[i].Intensity, expected[i].Intensity) << i;
    }
  }
}

}  // namespace
