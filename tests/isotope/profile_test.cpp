#include "isotope/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The sum of Gaussians written out: height × exp(−(x − m)² / 2σ²) with σ = m / R / 2√(2 ln 2).
double ClosedForm(const TPeakList& peaks, double resolvingPower, double x) {
  double sum = 0.0;
  for (const TIsotopePeak& peak : peaks) {
    const double m = static_cast<double>(peak.Mass);
    const double sigma = m / resolvingPower / (2.0 * std::sqrt(2.0 * std::log(2.0)));
    sum += static_cast<double>(peak.Intensity) * std::exp(-(x - m) * (x - m) / (2 * sigma * sigma));
  }
  return sum;
}

// The width at half height of the profile around its tallest sample, by linear interpolation.
double HalfHeightWidth(const std::vector<TProfilePoint>& profile) {
  const auto top =
      std::max_element(profile.begin(), profile.end(),
                       [](const auto& a, const auto& b) { return a.Intensity < b.Intensity; });
  const double half = top->Intensity / 2;
  auto left = top;
  while (left != profile.begin() && left->Intensity > half) --left;
  auto right = top;
  while (right + 1 != profile.end() && right->Intensity > half) ++right;
  const auto cross = [half](const TProfilePoint& a, const TProfilePoint& b) {
    return a.Mass + (half - a.Intensity) / (b.Intensity - a.Intensity) * (b.Mass - a.Mass);
  };
  return cross(*right, *(right - 1)) - cross(*left, *(left + 1));
}

TEST(Profile, SamplesTheSumOfGaussians) {
  const struct {
    const char* Name;
    TPeakList Peaks;
    double R;
  } cases[] = {
      {"one peak", {{135.0684L, 1.0L}}, 10000},
      {"13C against 15N, resolved", {{136.07177L, 8.6L}, {136.06545L, 0.37L}}, 100000},
      {"13C against 15N, one peak", {{136.07177L, 8.6L}, {136.06545L, 0.37L}}, 10000},
      {"two clusters far apart, with a gap between",
       {{100.0L, 3.0L}, {100.01L, 1.0L}, {200.0L, 2.0L}},
       5000},
      {"clusters so far apart that only the runs that peaks reach are laid out",
       {{100000.0L, 5.0L}, {100.0L, 1.0L}, {100.00005L, 1.0L}},
       1000000},
      {"a peak of no intensity is left out", {{100.0L, 1.0L}, {150.0L, 0.0L}}, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TProfilePoint> profile = Profile(c.Peaks, c.R).value();
    ASSERT_GT(profile.size(), 20u);
    double top = 0.0;
    for (const TProfilePoint& point : profile)
      top = std::max(top, ClosedForm(c.Peaks, c.R, point.Mass));
    double tallest = 0.0;
    const double narrowest = static_cast<double>(std::min_element(c.Peaks.begin(), c.Peaks.end(),
                                                                  [](const auto& a, const auto& b) {
                                                                    return a.Mass < b.Mass;
                                                                  })
                                                     ->Mass) /
                             c.R;
    // Each Gaussian is cut at six standard deviations, where it is below exp(-18) of its height.
    double heights = 0.0;
    for (const TIsotopePeak& peak : c.Peaks) heights += static_cast<double>(peak.Intensity);
    const double cut = heights / top * 100 * std::exp(-18.0) + 1e-9;
    for (std::size_t i = 0; i < profile.size(); ++i) {
      EXPECT_NEAR(profile[i].Intensity, ClosedForm(c.Peaks, c.R, profile[i].Mass) / top * 100, cut)
          << profile[i].Mass;
      tallest = std::max(tallest, profile[i].Intensity);
      if (i > 0) {
        const double step = profile[i].Mass - profile[i - 1].Mass;
        ASSERT_GT(step, 0.0);
        // Within a run the step is a tenth of the narrowest width; across a gap the profile
        // on both sides is zero for the chart.
        if (step > narrowest / 10 * 1.000001) {
          EXPECT_LT(profile[i - 1].Intensity, 1e-5);
          EXPECT_LT(profile[i].Intensity, 1e-5);
        }
      }
    }
    EXPECT_DOUBLE_EQ(tallest, 100.0);
    // Nothing of a peak further than six standard deviations is missing: the ends are zero.
    EXPECT_LT(profile.front().Intensity, 1e-5);
    EXPECT_LT(profile.back().Intensity, 1e-5);
  }
}

TEST(Profile, WidthAtHalfHeightIsMassOverResolvingPower) {
  for (const double r : {1000.0, 10000.0, 100000.0}) {
    SCOPED_TRACE(r);
    const std::vector<TProfilePoint> profile = Profile({{135.0684L, 1.0L}}, r).value();
    const double fwhm = 135.0684 / r;
    // Linear interpolation between samples a tenth of the width apart is good to 0.5 %.
    EXPECT_NEAR(HalfHeightWidth(profile), fwhm, 0.005 * fwhm);
    const auto top =
        std::max_element(profile.begin(), profile.end(),
                         [](const auto& a, const auto& b) { return a.Intensity < b.Intensity; });
    EXPECT_LE(std::abs(top->Mass - 135.0684), fwhm / 20 * 1.000001);
  }
}

TEST(Profile, ResolvesFineStructureOnlyAtHighResolvingPower) {
  // M+1 of paracetamol: 13C (136.07177, 8.6 % of M) and 15N (136.06545, 0.37 %), 6.3 mDa apart.
  const TPeakList peaks = {{136.07177L, 8.6L}, {136.06545L, 0.37L}};
  const auto maxima = [](const std::vector<TProfilePoint>& profile) {
    int count = 0;
    for (std::size_t i = 1; i + 1 < profile.size(); ++i)
      if (profile[i].Intensity > profile[i - 1].Intensity &&
          profile[i].Intensity >= profile[i + 1].Intensity)
        ++count;
    return count;
  };
  EXPECT_EQ(maxima(Profile(peaks, 100000).value()), 2);
  EXPECT_EQ(maxima(Profile(peaks, 10000).value()), 1);
}

TEST(Profile, NoPeakNoProfile) {
  EXPECT_TRUE(Profile({}, 10000).value().empty());
  EXPECT_TRUE(Profile({{0.0L, 100.0L}}, 10000).value().empty());
}

// A peak m times heavier than the lightest reaches about 51·m grid points (twelve standard
// deviations at a tenth of the lightest width a step): beyond kMaxProfileSamples the profile is
// refused, whether one peak or the peaks together need the samples, and grid indices far
// beyond an integer's range never arise. Peaks that overlap need few samples but add to each of
// them: beyond kMaxProfileWork additions the profile is refused too.
TEST(Profile, TooManySamplesAreRefused) {
  const double limit = static_cast<double>(kMaxProfileSamples);
  const struct {
    const char* Name;
    TPeakList Peaks;
    double R;
    bool Refused;
  } cases[] = {
      {"a heavy peak beside a very light one", {{1e-300L, 1.0L}, {13.0L, 1.0L}}, 10000, true},
      {"one peak needing 80 % of the limit",
       {{1.0L, 1.0L}, {static_cast<long double>(0.8 * limit / 51.0), 1.0L}},
       100,
       false},
      {"one peak needing 120 % of the limit",
       {{1.0L, 1.0L}, {static_cast<long double>(1.2 * limit / 51.0), 1.0L}},
       100,
       true},
      {"two peaks apart needing 60 and 66 % of the limit",
       {{1.0L, 1.0L},
        {static_cast<long double>(0.6 * limit / 51.0), 1.0L},
        {static_cast<long double>(0.66 * limit / 51.0), 1.0L}},
       100,
       true},
      {"a hundred peaks on the same samples",
       [&] {
         TPeakList peaks = {{1.0L, 1.0L}};
         for (int i = 0; i < 100; ++i)
           peaks.push_back({static_cast<long double>(0.5 * limit / 51.0) + i * 1e-3L, 1.0L});
         return peaks;
       }(),
       100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto profile = Profile(c.Peaks, c.R);
    EXPECT_EQ(!profile.has_value(), c.Refused);
    if (profile) {
      EXPECT_LE(profile->size(), kMaxProfileSamples);
    }
  }
}

}  // namespace
