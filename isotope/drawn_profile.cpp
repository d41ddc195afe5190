#include "isotope/drawn_profile.h"

#include <algorithm>
#include <cmath>

std::vector<TProfilePoint> DrawnProfile(const std::vector<TProfilePoint>& profile, double from,
                                        double to, int columns) {
  std::vector<TProfilePoint> drawn;
  if (profile.empty() || columns < 1 || !(to > from)) return drawn;
  const auto byMass = [](const TProfilePoint& point, double mass) { return point.Mass < mass; };
  auto first = std::lower_bound(profile.begin(), profile.end(), from, byMass);
  auto last = std::lower_bound(first, profile.end(), to, byMass);
  if (first != profile.begin()) --first;
  if (last != profile.end()) ++last;
  const double width = (to - from) / columns;
  auto begin = first;
  while (begin != last) {
    // The samples of one column: those whose column number equals the first one's.
    const double column = std::floor((begin->Mass - from) / width);
    auto end = begin;
    while (end != last && std::floor((end->Mass - from) / width) == column) ++end;
    if (end - begin <= 4) {
      drawn.insert(drawn.end(), begin, end);
    } else {
      // The first and the last sample join the curve to its neighbours; the lowest and the
      // tallest give the column its extent.
      const auto [low, high] = std::minmax_element(
          begin, end, [](const auto& a, const auto& b) { return a.Intensity < b.Intensity; });
      std::vector<std::vector<TProfilePoint>::const_iterator> kept = {begin, low, high, end - 1};
      std::sort(kept.begin(), kept.end());
      kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
      for (const auto& sample : kept) drawn.push_back(*sample);
    }
    begin = end;
  }
  return drawn;
}
