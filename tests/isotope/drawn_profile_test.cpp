#include "isotope/drawn_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Two Gaussians 1 Da apart, the second a tenth of the first, sampled every `step` Da.
std::vector<TProfilePoint> TwoPeaks(double step) {
  std::vector<TProfilePoint> profile;
  for (double mass = 99.9; mass < 101.1; mass += step) {
    const double a = (mass - 100.0) / 0.003;
    const double b = (mass - 101.0) / 0.003;
    profile.push_back({mass, 100.0 * std::exp(-a * a / 2) + 10.0 * std::exp(-b * b / 2)});
  }
  return profile;
}

// Every column's tallest, first and last sample, by brute force over the whole profile.
struct TColumn {
  double Tallest = 0.0;
  double FirstMass = 0.0;
  double LastMass = 0.0;
  bool operator==(const TColumn&) const = default;
};
std::map<long, TColumn> Columns(const std::vector<TProfilePoint>& points, double from, double to,
                                int columns) {
  std::map<long, TColumn> found;
  for (const TProfilePoint& point : points) {
    if (point.Mass < from || point.Mass >= to) continue;
    const long column =
        static_cast<long>(std::floor((point.Mass - from) / ((to - from) / columns)));
    const bool fresh = found.count(column) == 0;
    TColumn& c = found[column];
    c.Tallest = std::max(c.Tallest, point.Intensity);
    if (fresh) c.FirstMass = point.Mass;
    c.LastMass = point.Mass;
  }
  return found;
}

// Each column keeps its tallest sample, and its first and last, which join it to the next.
TEST(DrawnProfile, EveryColumnKeepsItsTallestSample) {
  const std::vector<TProfilePoint> profile = TwoPeaks(0.00001);  // 120 000 samples
  const struct {
    double From, To;
    int Columns;
  } views[] = {{99.8, 101.2, 400}, {99.8, 101.2, 1100}, {100.99, 101.01, 300}, {99.0, 99.5, 50}};
  for (const auto& view : views) {
    SCOPED_TRACE(std::to_string(view.From) + ".." + std::to_string(view.To) + " / " +
                 std::to_string(view.Columns));
    const std::vector<TProfilePoint> drawn =
        DrawnProfile(profile, view.From, view.To, view.Columns);
    EXPECT_LE(drawn.size(), 4u * view.Columns + 2);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(),
                               [](const auto& a, const auto& b) { return a.Mass < b.Mass; }));
    EXPECT_EQ(Columns(drawn, view.From, view.To, view.Columns),
              Columns(profile, view.From, view.To, view.Columns));
    // Only samples of the profile, none made up.
    for (const TProfilePoint& point : drawn) {
      const auto at = std::lower_bound(profile.begin(), profile.end(), point.Mass,
                                       [](const auto& p, double mass) { return p.Mass < mass; });
      ASSERT_NE(at, profile.end());
      EXPECT_EQ(at->Mass, point.Mass);
      EXPECT_EQ(at->Intensity, point.Intensity);
    }
  }
  // The whole view: both peaks at their heights, the first 100 and the second 10 to 0.1 %.
  const std::vector<TProfilePoint> whole = DrawnProfile(profile, 99.8, 101.2, 400);
  double first = 0.0, second = 0.0;
  for (const TProfilePoint& point : whole)
    (point.Mass < 100.5 ? first : second) =
        std::max(point.Mass < 100.5 ? first : second, point.Intensity);
  EXPECT_NEAR(first, 100.0, 0.1);
  EXPECT_NEAR(second, 10.0, 0.01);
}

TEST(DrawnProfile, FewSamplesAreKeptAndTheCurveLeavesThePlot) {
  const std::vector<TProfilePoint> profile = TwoPeaks(0.001);  // 1200 samples
  // 0.01 Da across 500 columns: every sample inside, and one on either side.
  const std::vector<TProfilePoint> drawn = DrawnProfile(profile, 99.995, 100.005, 500);
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_LT(drawn.front().Mass, 99.995);
  EXPECT_GT(drawn.back().Mass, 100.005);
  std::size_t inside = 0;
  for (const TProfilePoint& point : profile) inside += point.Mass >= 99.995 && point.Mass < 100.005;
  EXPECT_EQ(drawn.size(), inside + 2);

  EXPECT_TRUE(DrawnProfile({}, 0.0, 1.0, 100).empty());
  EXPECT_TRUE(DrawnProfile(profile, 99.0, 102.0, 0).empty());
  EXPECT_TRUE(DrawnProfile(profile, 101.0, 100.0, 100).empty());
}

}  // namespace
