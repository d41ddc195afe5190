#include "isotope/isotope_pattern.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Combinations of clusters below this fraction of the most probable one decide no group.
constexpr long double kCombinationFloor = 1e-12L;
// The most compositions, or combinations of clusters, followed one by one where whole
// nucleon bins do not decide the groups (beyond, the bins are taken as normal spreads).
constexpr double kMaxCompositions = 2e5;
// A wide bin's compositions are taken to spread normally over this many standard deviations
// either side of its centroid (beyond, less than 1e-11 of the bin).
constexpr double kExtent = 7.0;
// Sorts the peaks heaviest first unless they already are.
void HeaviestFirst(TPeakList& peaks) {
  if (!std::is_sorted(peaks.begin(), peaks.end(),
                      [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass > b.Mass; }))
    SortPeaksByMass(peaks);
}

std::vector<TNucleonBin> HeaviestFirst(std::vector<TNucleonBin> bins) {
  std::sort(bins.begin(), bins.end(),
            [](const TNucleonBin& a, const TNucleonBin& b) { return a.Mass > b.Mass; });
  return bins;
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

// A bin this probable surely holds a composition of kCompositionFloor; a less probable one
// may hold none, and then takes no part in grouping.
constexpr double kCertainBin = 1e-9;

// Each bin's group, numbered from the heaviest, when whole bins decide them: every bin's
// compositions (between its Low and High) lie wholly inside or wholly outside each group,
// wherever the group's heaviest composition lies in its bin. Nothing when some bin could
// straddle a group's edge.
std::optional<std::vector<int>> WholeBinGroups(const std::vector<TNucleonBin>& bins,
                                               long double threshold) {
  long double above = 0.0L;  // the most any bin reaches above its centroid
  for (const TNucleonBin& bin : bins) above = std::max(above, bin.High - bin.Mass);
  std::vector<int> group(bins.size(), -1);
  int groups = 0;
  std::size_t i = 0;
  while (i < bins.size()) {
    const TNucleonBin& anchor = bins[i];
    group[i++] = groups;
    // The heaviest composition lies between the centroid and High, and no other bin may
    // reach above the centroid.
    if (!(anchor.High - anchor.Low < threshold)) return std::nullopt;
    const long double lowAnchor = anchor.Mass;
    const long double highAnchor = anchor.High;
    for (std::size_t j = i; j < bins.size() && bins[j].Mass + above > lowAnchor; ++j)
      if (bins[j].High > lowAnchor) return std::nullopt;
    for (; i < bins.size(); ++i) {
      const TNucleonBin& bin = bins[i];
      if (highAnchor - bin.Low < threshold) {
        group[i] = groups;
        continue;
      }
      // Every bin that could still reach into the group must lie wholly outside it.
      for (std::size_t j = i; j < bins.size(); ++j) {
        const TNucleonBin& below = bins[j];
        if (below.Mass + above <= lowAnchor - threshold) break;
        if (lowAnchor - below.High < threshold) return std::nullopt;
      }
      break;
    }
    ++groups;
  }
  return group;
}

// The groups of `bins` (heaviest first) when whole bins decide them. An improbable bin may
// hold no composition that takes part, so it must lie at least the threshold away from every
// probable bin, where it can neither join nor anchor their groups. Nothing when some bin could
// straddle a group's edge or an improbable bin could change a group.
std::optional<TPeakList> GroupWholeBins(const std::vector<TNucleonBin>& bins,
                                        long double threshold) {
  std::vector<bool> certain(bins.size());
  long double reach = 0.0L;  // the most any bin reaches from its centroid
  for (std::size_t i = 0; i < bins.size(); ++i) {
    certain[i] = bins[i].Probability >= kCertainBin;
    reach = std::max({reach, bins[i].High - bins[i].Mass, bins[i].Mass - bins[i].Low});
  }
  for (std::size_t u = 0; u < bins.size(); ++u) {
    if (certain[u]) continue;
    for (int step : {-1, 1})
      for (std::size_t j = u + step; j < bins.size(); j += step) {
        if (std::fabs(static_cast<double>(bins[j].Mass - bins[u].Mass)) >=
            static_cast<double>(threshold + 2.0L * reach))
          break;
        if (certain[j] && bins[j].Low - bins[u].High < threshold &&
            bins[u].Low - bins[j].High < threshold)
          return std::nullopt;
      }
  }
  // Among themselves the improbable bins group as if they all took part.
  const auto group = WholeBinGroups(bins, threshold);
  if (!group) return std::nullopt;
  int groups = 0;
  for (const int g : *group) groups = std::max(groups, g + 1);
  std::vector<TGroupSum> sums(static_cast<std::size_t>(groups));
  for (std::size_t i = 0; i < bins.size(); ++i)
    sums[static_cast<std::size_t>((*group)[i])].Add(bins[i].Mass, bins[i].Probability);
  TPeakList result;
  for (const TGroupSum& sum : sums) result.push_back(sum.Peak());
  return result;
}

double NormalTail(double x) {  // P(Z > x)
  return 0.5 * std::erfc(x / std::numbers::sqrt2);
}

double NormalDensity(double x) {
  return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
}

// The groups of `bins` at `threshold` when each bin's compositions are taken as a normal
// spread over Mass ± kExtent Spread (what thousands of atoms give; a bin narrower than 1 nDa is
// a point): from the heaviest mass any bin reaches down, each group takes what lies less than
// the threshold below its top, and the next group starts at the heaviest mass reached at or
// below that. Probabilities and centroids are the normal spread's, integrated exactly.
// Nothing when more than kMaxFinePeaks groups would be made.
std::optional<TPeakList> GroupNormalBins(const std::vector<TNucleonBin>& bins,
                                         long double threshold) {
  TPeakList groups;
  if (bins.empty()) return groups;
  // Masses as doubles below the heaviest centroid: a picodalton even a million daltons up.
  long double reference = bins.front().Mass;
  for (const TNucleonBin& bin : bins) reference = std::max(reference, bin.Mass);
  struct TSpan {
    double Mass, Low, High, Sigma, Probability;
  };
  std::vector<TSpan> spans;
  spans.reserve(bins.size());
  for (const TNucleonBin& bin : bins) {
    const double sigma = kExtent * bin.Spread < 1e-9 ? 0.0 : bin.Spread;
    const double mass = static_cast<double>(bin.Mass - reference);
    spans.push_back({mass, mass - kExtent * sigma, mass + kExtent * sigma, sigma, bin.Probability});
  }
  const double width = static_cast<double>(threshold);
  // A group covers at most the threshold of the masses the spreads cover: when they cover
  // more than kMaxFinePeaks thresholds, refused before any group is made.
  std::sort(spans.begin(), spans.end(),
            [](const TSpan& a, const TSpan& b) { return a.Low > b.Low; });
  double covered = 0.0, low = spans.front().Low, high = spans.front().High;
  for (const TSpan& span : spans) {
    if (span.High < low) {
      covered += high - low;
      high = span.High;
    }
    low = span.Low;
    high = std::max(high, span.High);
  }
  covered += high - low;
  if (covered > width * static_cast<double>(kMaxFinePeaks)) return std::nullopt;
  std::sort(spans.begin(), spans.end(),
            [](const TSpan& a, const TSpan& b) { return a.High > b.High; });
  double top = spans.front().High;
  // The spans that reach into the current group, each with the density at the lower end of
  // its share of the group before (where this group's share begins when they meet).
  struct TActive {
    std::size_t At;
    double Below, BelowDensity;
  };
  std::vector<TActive> active;
  std::size_t enter = 0;
  for (;;) {
    const double edge = top - width;
    while (enter < spans.size() && spans[enter].High > edge)
      active.push_back({enter++, 1e300, 0.0});
    double probability = 0.0, moment = 0.0;  // moment: Σ probability × mass
    bool open = false;                       // some span reaches down to the edge or below
    std::size_t kept = 0;
    for (TActive& entry : active) {
      const TSpan& span = spans[entry.At];
      if (span.Low > top) continue;  // wholly in the groups above: done with
      active[kept++] = entry;
      TActive& live = active[kept - 1];
      if (span.Low <= edge) open = true;
      if (span.Sigma == 0.0) {
        probability += span.Probability;
        moment += span.Probability * span.Mass;
        live.Below = -1e300;  // counted: a point belongs to one group
        continue;
      }
      const double from = std::max(span.Low, edge);
      const double to = std::min(span.High, top);
      if (!(from < to)) continue;
      const double a = (from - span.Mass) / span.Sigma;
      const double b = (to - span.Mass) / span.Sigma;
      if (b - a < 0.05) {
        // A sliver of a wide spread: its density at the middle times its width, to 1e-4 of
        // it, at the middle's mass (its mean lies less than 1e-4 of its width away).
        const double middle = 0.5 * (a + b);
        const double p = span.Probability * NormalDensity(middle) * (b - a);
        probability += p;
        moment += p * (span.Mass + span.Sigma * middle);
        live.Below = 1e300;
        continue;
      }
      const double da = NormalDensity(a);
      const double db = live.Below == to ? live.BelowDensity : NormalDensity(b);
      live.Below = from;
      live.BelowDensity = da;
      // Up to half a standard deviation wide, Simpson's rule holds the share to 1e-5 of it;
      // wider, the tails of the normal distribution, the smaller of the two differences for
      // precision far out. The first moment is exact either way: ∫ x φ(x) = φ(a) - φ(b).
      const double share = b - a <= 0.5
                               ? (b - a) / 6.0 * (da + 4.0 * NormalDensity(0.5 * (a + b)) + db)
                           : a > 0.0 ? NormalTail(a) - NormalTail(b)
                                     : NormalTail(-b) - NormalTail(-a);
      if (!(share > 0.0)) continue;
      const double p = span.Probability * share;
      probability += p;
      moment += p * span.Mass + span.Probability * span.Sigma * (da - db);
    }
    active.resize(kept);
    // Points already counted leave at once.
    std::erase_if(active, [&](const TActive& e) { return spans[e.At].Sigma == 0.0; });
    if (probability > 0.0) {
      if (groups.size() == kMaxFinePeaks) return std::nullopt;
      groups.push_back({reference + static_cast<long double>(moment / probability), probability});
    }
    // The next top: the edge itself where a spread reaches across it, else the highest
    // reach below it.
    if (open) {
      top = edge;
    } else {
      if (enter == spans.size()) break;
      top = spans[enter].High;
      active.clear();
    }
  }
  return groups;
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

// Every element's clusters above `floor` of its best, most probable first; or the refusal.
std::optional<std::string> ClusterLists(const std::vector<TElementAtoms>& elements, double floor,
                                        std::vector<TPeakList>& lists) {
  for (const TElementAtoms& element : elements) {
    TIsotopePattern clusters = ElementClusters(element, floor);
    if (clusters.Refusal) return clusters.Refusal;
    SortPeaksByIntensity(clusters.Peaks);
    lists.push_back(std::move(clusters.Peaks));
  }
  // Short lists first: fewer partial products to try.
  std::sort(lists.begin(), lists.end(),
            [](const TPeakList& a, const TPeakList& b) { return a.size() < b.size(); });
  return std::nullopt;
}

// Beyond this product of the elements' cluster counts their combinations are not tried one
// by one: far more than kMaxCompositions of them would reach the floor.
constexpr double kMaxClusterProduct = 1e8;

// The product over the elements of the number of nucleon numbers their atoms spread over: at
// most 15 standard deviations, and no more than the count allows.
double ClusterProduct(const std::vector<TElementAtoms>& elements) {
  double product = 1.0;
  for (const TElementAtoms& element : elements) {
    double lightest = 0.0, total = 0.0;
    bool first = true;
    for (const TIsotopeIni& isotope : *element.Isotopes)
      if (isotope.Abundance > 0.0) {
        lightest = first ? isotope.Mass : std::min(lightest, isotope.Mass);
        first = false;
        total += isotope.Abundance;
      }
    double mean = 0.0, square = 0.0, span = 0.0;
    for (const TIsotopeIni& isotope : *element.Isotopes)
      if (isotope.Abundance > 0.0) {
        const double offset = std::round(isotope.Mass - lightest);
        mean += isotope.Abundance / total * offset;
        square += isotope.Abundance / total * offset * offset;
        span = std::max(span, offset);
      }
    const double sigma = std::sqrt(std::max(0.0, element.Count * (square - mean * mean)));
    product *= std::min(element.Count * span + 1.0, 15.0 * sigma + 1.0);
    // No further: beyond the limit the product only has to be large, not overflow.
    if (product > kMaxClusterProduct) return product;
  }
  return product;
}

// How many isotopic compositions the molecule has: Π C(count + isotopes - 1, isotopes - 1)
// over the isotopes of some abundance.
double CompositionCount(const std::vector<TElementAtoms>& elements) {
  double count = 1.0;
  for (const TElementAtoms& element : elements) {
    int isotopes = 0;
    for (const TIsotopeIni& isotope : *element.Isotopes) isotopes += isotope.Abundance > 0.0;
    for (int i = 1; i < isotopes; ++i) count = count * (element.Count + i) / i;
    // No further: beyond the limit the count only has to be large, not overflow.
    if (count > kMaxCompositions) return count;
  }
  return count;
}

// Every composition of `left` atoms over the isotopes from `at` on: mass and log-probability
// (log n! - Σ log c! + Σ c log a, abundances relative to their sum).
void ElementCompositions(const std::vector<TIsotopeIni>& isotopes, long double total,
                         std::size_t at, int left, long double mass, long double logP,
                         TPeakList& out) {
  while (at < isotopes.size() && !(isotopes[at].Abundance > 0.0)) ++at;
  std::size_t next = at + 1;
  while (next < isotopes.size() && !(isotopes[next].Abundance > 0.0)) ++next;
  const long double logA = std::log(static_cast<long double>(isotopes[at].Abundance) / total);
  const long double m = isotopes[at].Mass;
  for (int c = next < isotopes.size() ? 0 : left; c <= left; ++c) {
    const long double p = logP + c * logA - std::lgamma(static_cast<long double>(c) + 1.0L);
    if (next < isotopes.size())
      ElementCompositions(isotopes, total, next, left - c, mass + c * m, p, out);
    else
      out.push_back({mass + c * m, std::exp(p)});
  }
}

// Every composition of the molecule that reaches kCompositionFloor, one by one.
TPeakList Compositions(const std::vector<TElementAtoms>& elements) {
  std::vector<TPeakList> lists;
  for (const TElementAtoms& element : elements) {
    long double total = 0.0L;
    for (const TIsotopeIni& isotope : *element.Isotopes)
      if (isotope.Abundance > 0.0) total += isotope.Abundance;
    TPeakList& list = lists.emplace_back();
    ElementCompositions(*element.Isotopes, total, 0, element.Count, 0.0L,
                        std::lgamma(static_cast<long double>(element.Count) + 1.0L), list);
    SortPeaksByIntensity(list);
  }
  TPeakList members;
  Combinations(lists, kCompositionFloor, static_cast<std::size_t>(kMaxCompositions), members);
  return members;
}

// The groups of the compositions of `elements`, whose nucleon bins are `bins`, at
// `threshold`: by whole bins where they decide; else composition by composition where they
// are few enough; else by slices of the bins.
// Nothing when the normal spreads would make more than kMaxFinePeaks groups.
std::optional<TPeakList> Grouped(const std::vector<TElementAtoms>& elements,
                                 const std::vector<TNucleonBin>& bins, double threshold) {
  // Most often every bin is narrower than the threshold and at least the threshold away from
  // its neighbours: each is a group of its own, whichever of them hold a composition.
  bool apart = true;
  for (std::size_t i = 0; i < bins.size() && apart; ++i)
    apart = bins[i].High - bins[i].Low < threshold &&
            (i == 0 || bins[i].Low - bins[i - 1].High >= threshold);
  if (apart) {
    TPeakList groups;
    groups.reserve(bins.size());
    for (std::size_t i = bins.size(); i-- > 0;)
      groups.push_back({bins[i].Mass, bins[i].Probability});
    return groups;
  }
  const std::vector<TNucleonBin> heaviest = HeaviestFirst(bins);
  if (auto groups = GroupWholeBins(heaviest, threshold)) return groups;
  if (CompositionCount(elements) > kMaxCompositions) return GroupNormalBins(heaviest, threshold);
  TPeakList members = Compositions(elements);
  CombinePeaks(members, threshold);
  return members;
}

}  // namespace

TIsotopePattern ElementClusters(const TElementAtoms& element, double floor) {
  TIsotopePattern pattern;
  TNucleonDistribution distribution = NucleonBins({element});
  if (distribution.Refusal) {
    pattern.Refusal = std::move(distribution.Refusal);
    return pattern;
  }
  auto clusters = Grouped({element}, distribution.Bins, 0.5);
  if (!clusters) {
    pattern.Refusal = kTooManyFinePeaks;
    return pattern;
  }
  pattern.Peaks = std::move(*clusters);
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
  HeaviestFirst(pattern.Peaks);
  return pattern;
}

TIsotopePattern CombinedPattern(const std::vector<TElementAtoms>& elements, double threshold) {
  TIsotopePattern pattern;
  TNucleonDistribution distribution = NucleonBins(elements);
  if (distribution.Refusal) {
    pattern.Refusal = std::move(distribution.Refusal);
    return pattern;
  }
  std::optional<TPeakList> groups;
  if (threshold >= 0.5) {
    groups = Grouped(elements, distribution.Bins, threshold);
  } else {
    // Narrower than an element's clusters: the combinations of every element's clusters
    // (the fine structure) grouped, when they are few enough; else slices of the bins.
    std::vector<TPeakList> lists;
    TPeakList fine;
    bool made = false;
    if (ClusterProduct(elements) <= kMaxClusterProduct &&
        !ClusterLists(elements, kCombinationFloor, lists)) {
      long double best = 1.0L;
      for (const TPeakList& list : lists) best *= list.front().Intensity;
      made = Combinations(lists, best * kCombinationFloor,
                          static_cast<std::size_t>(kMaxCompositions), fine);
    }
    if (made) {
      CombinePeaks(fine, threshold);
      groups = std::move(fine);
    } else {
      groups = GroupNormalBins(distribution.Bins, threshold);
    }
  }
  if (!groups) {
    pattern.Refusal = kTooManyFinePeaks;
    return pattern;
  }
  pattern.Peaks = std::move(*groups);
  KeepAtLeast(pattern.Peaks, kPatternThreshold);
  HeaviestFirst(pattern.Peaks);
  return pattern;
}
