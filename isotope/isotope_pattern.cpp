#include "isotope/isotope_pattern.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Compositions below this fraction of the most probable bin take no part in grouping.
constexpr double kMemberFloor = 1e-9;
// A bin's compositions are taken to lie within this many standard deviations of its
// centroid: beyond, a Gaussian spread holds less than 1e-11 of the bin.
constexpr double kExtent = 7.0;
// Without a grouping that whole bins decide, bins are cut into slices this fraction of the
// threshold wide (at most 0.5 Da), each slice a member at its own centroid.
constexpr double kSlicesPerThreshold = 32.0;

// The bins that take part, heaviest first.
std::vector<TNucleonBin> Members(const std::vector<TNucleonBin>& bins) {
  double best = 0.0;
  for (const TNucleonBin& bin : bins) best = std::max(best, bin.Probability);
  std::vector<TNucleonBin> members;
  members.reserve(bins.size());
  for (const TNucleonBin& bin : bins)
    if (bin.Probability >= best * kMemberFloor) members.push_back(bin);
  std::sort(members.begin(), members.end(),
            [](const TNucleonBin& a, const TNucleonBin& b) { return a.Mass > b.Mass; });
  return members;
}

long double Reach(const TNucleonBin& bin) {
  return static_cast<long double>(kExtent * bin.Spread) + 1e-9L;
}

struct TGroupSum {
  long double Anchor = 0.0L;  // the centroid of the first bin, kept for precision
  long double Probability = 0.0L;
  long double Moment = 0.0L;  // Σ probability × (mass - Anchor)

  void Add(long double mass, long double probability) {
    if (Probability == 0.0L && Moment == 0.0L) Anchor = mass;
    Probability += probability;
    Moment += probability * (mass - Anchor);
  }
  TIsotopePeak Peak() const {
    return {Probability > 0.0L ? Anchor + Moment / Probability : Anchor, Probability};
  }
};

// The groups when whole bins decide them: every bin's compositions lie wholly inside or
// wholly outside each group whatever their place within the bin. Nothing when some bin
// straddles a group's edge.
std::optional<TPeakList> GroupWholeBins(const std::vector<TNucleonBin>& members,
                                        long double threshold) {
  long double widest = 0.0L;
  for (const TNucleonBin& bin : members) widest = std::max(widest, Reach(bin));
  TPeakList groups;
  std::size_t i = 0;
  while (i < members.size()) {
    const TNucleonBin& anchor = members[i++];
    const long double reach = Reach(anchor);
    // The heaviest composition lies between the centroid and its reach.
    if (!(2.0L * reach < threshold)) return std::nullopt;
    const long double lowAnchor = anchor.Mass;
    const long double highAnchor = anchor.Mass + reach;
    TGroupSum group;
    group.Add(anchor.Mass, anchor.Probability);
    for (; i < members.size(); ++i) {
      const TNucleonBin& bin = members[i];
      if (highAnchor - (bin.Mass - Reach(bin)) < threshold) {
        group.Add(bin.Mass, bin.Probability);
        continue;
      }
      // Every bin that could still reach into the group must lie wholly outside it.
      for (std::size_t j = i; j < members.size(); ++j) {
        const TNucleonBin& below = members[j];
        if (below.Mass + widest <= lowAnchor - threshold) break;
        if (lowAnchor - (below.Mass + Reach(below)) < threshold) return std::nullopt;
      }
      break;
    }
    groups.push_back(group.Peak());
  }
  return groups;
}

double NormalTail(double x) {  // P(Z > x)
  return 0.5 * std::erfc(x / std::numbers::sqrt2);
}

double NormalDensity(double x) {
  return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
}

// Each bin's compositions as slices of a normal spread around its centroid (what thousands
// of atoms give), `width` daltons wide on a grid common to all bins, each slice at its own
// centroid. Slices below kMemberFloor of the largest are left out.
TPeakList Slices(const std::vector<TNucleonBin>& members, double width) {
  TPeakList slices;
  for (const TNucleonBin& bin : members) {
    const double sigma = bin.Spread;
    if (kExtent * sigma < 0.25 * width) {
      slices.push_back({bin.Mass, bin.Probability});
      continue;
    }
    const long double low = bin.Mass - kExtent * sigma;
    const long double high = bin.Mass + kExtent * sigma;
    for (long double cell = std::floor(low / width);; cell += 1.0L) {
      const long double from = std::max(low, cell * width);
      const long double to = std::min(high, (cell + 1.0L) * width);
      if (from >= high) break;
      const double a = static_cast<double>((from - bin.Mass) / sigma);
      const double b = static_cast<double>((to - bin.Mass) / sigma);
      // The smaller of the two tail differences, for precision far out.
      const double share =
          a > 0.0 ? NormalTail(a) - NormalTail(b) : NormalTail(-b) - NormalTail(-a);
      if (!(share > 0.0)) continue;
      const long double mean =
          bin.Mass +
          static_cast<long double>(sigma * (NormalDensity(a) - NormalDensity(b)) / share);
      slices.push_back({mean, static_cast<long double>(bin.Probability * share)});
    }
  }
  long double best = 0.0L;
  for (const TIsotopePeak& slice : slices) best = std::max(best, slice.Intensity);
  std::erase_if(slices, [&](const TIsotopePeak& s) { return s.Intensity < best * kMemberFloor; });
  return slices;
}

// The groups of `members` at `threshold`, by whole bins where they decide, else by slices.
TPeakList GroupBins(const std::vector<TNucleonBin>& members, double threshold) {
  if (auto groups = GroupWholeBins(members, threshold)) return std::move(*groups);
  TPeakList slices = Slices(members, std::min(threshold, 0.5) / kSlicesPerThreshold);
  CombinePeaks(slices, threshold);
  return slices;
}

void KeepAtLeast(TPeakList& peaks, double fraction) {
  long double best = 0.0L;
  for (const TIsotopePeak& peak : peaks) best = std::max(best, peak.Intensity);
  std::erase_if(peaks, [&](const TIsotopePeak& p) { return p.Intensity < best * fraction; });
}

// Appends to `out` every combination of one peak per list whose probability is at least
// `cut`: mass the sum, probability the product. The lists must be sorted most probable
// first. False as soon as more than `limit` would be appended.
bool Combinations(const std::vector<TPeakList>& lists, long double cut, std::size_t limit,
                  TPeakList& out) {
  const std::size_t depth = lists.size();
  // best[d]: the most probable product of lists d and after.
  std::vector<long double> best(depth + 1, 1.0L);
  for (std::size_t d = depth; d-- > 0;) best[d] = best[d + 1] * lists[d].front().Intensity;
  bool within = true;
  std::function<void(std::size_t, long double, long double)> walk =
      [&](std::size_t d, long double mass, long double probability) {
        if (d == depth) {
          if (out.size() >= limit) {
            within = false;
            return;
          }
          out.push_back({mass, probability});
          return;
        }
        for (const TIsotopePeak& peak : lists[d]) {
          const long double p = probability * peak.Intensity;
          if (p * best[d + 1] < cut) break;
          walk(d + 1, mass + peak.Mass, p);
          if (!within) return;
        }
      };
  walk(0, 0.0L, 1.0L);
  return within;
}

void SortByIntensity(TPeakList& list) {
  std::sort(list.begin(), list.end(),
            [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Intensity > b.Intensity; });
}

// Every element's clusters above `floor` of its best, most probable first; or the refusal.
std::optional<std::string> ClusterLists(const std::vector<TElementAtoms>& elements, double floor,
                                        std::vector<TPeakList>& lists) {
  for (const TElementAtoms& element : elements) {
    TIsotopePattern clusters = ElementClusters(element, floor);
    if (clusters.Refusal) return clusters.Refusal;
    SortByIntensity(clusters.Peaks);
    lists.push_back(std::move(clusters.Peaks));
  }
  // Short lists first: fewer partial products to try.
  std::sort(lists.begin(), lists.end(),
            [](const TPeakList& a, const TPeakList& b) { return a.size() < b.size(); });
  return std::nullopt;
}

}  // namespace

TIsotopePattern ElementClusters(const TElementAtoms& element, double floor) {
  TIsotopePattern pattern;
  TNucleonDistribution distribution = NucleonBins({element}, kMemberFloor);
  if (distribution.Refusal) {
    pattern.Refusal = std::move(distribution.Refusal);
    return pattern;
  }
  pattern.Peaks = GroupBins(Members(distribution.Bins), 0.5);
  KeepAtLeast(pattern.Peaks, floor);
  return pattern;
}

TIsotopePattern FineStructure(const std::vector<TElementAtoms>& elements, std::size_t limit) {
  TIsotopePattern pattern;
  std::vector<TPeakList> lists;
  if (auto refusal = ClusterLists(elements, kPatternThreshold, lists)) {
    pattern.Refusal = std::move(refusal);
    return pattern;
  }
  long double best = 1.0L;
  for (const TPeakList& list : lists) best *= list.front().Intensity;
  if (!Combinations(lists, best * kPatternThreshold, limit, pattern.Peaks)) {
    pattern.Peaks.clear();
    pattern.Refusal = kTooManyFinePeaks;
    return pattern;
  }
  SortPeaksByMass(pattern.Peaks);
  return pattern;
}

TIsotopePattern CombinedPattern(const std::vector<TElementAtoms>& elements, double threshold) {
  TIsotopePattern pattern;
  TNucleonDistribution distribution = NucleonBins(elements, kMemberFloor);
  if (distribution.Refusal) {
    pattern.Refusal = std::move(distribution.Refusal);
    return pattern;
  }
  const std::vector<TNucleonBin> members = Members(distribution.Bins);
  if (auto groups = GroupWholeBins(members, threshold)) {
    pattern.Peaks = std::move(*groups);
  } else {
    // The groups cut through nucleon bins: made from the compositions themselves, the
    // combinations of every element's clusters, when they are few enough; else from slices
    // of the bins.
    std::vector<TPeakList> lists;
    TPeakList fine;
    bool made = false;
    if (!ClusterLists(elements, kMemberFloor, lists)) {
      long double best = 1.0L;
      for (const TPeakList& list : lists) best *= list.front().Intensity;
      made = Combinations(lists, best * kMemberFloor, kMaxFinePeaks, fine);
    }
    if (made) {
      CombinePeaks(fine, threshold);
      pattern.Peaks = std::move(fine);
    } else {
      pattern.Peaks = GroupBins(members, threshold);
    }
  }
  KeepAtLeast(pattern.Peaks, kPatternThreshold);
  SortPeaksByMass(pattern.Peaks);
  return pattern;
}
