#include "isotope/fine_structure.h"

#include <IsoSpec++/isoSpec++.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

namespace {

// The elements as IsoSpec takes them: element e has IsotopeNumbers[e] isotopes, whose masses
// and abundances follow one another element by element, and AtomCounts[e] atoms.
struct TIsoSpecInput {
  std::vector<int> IsotopeNumbers, AtomCounts;
  std::vector<double> Masses, Abundances;
};

// The natural log of how many compositions of `n` atoms over `k` isotopes there are at all.
double LogAllCompositions(double k, int n) {
  return std::lgamma(n + k) - std::lgamma(n + 1.0) - std::lgamma(k);
}

// How many counts of at most `n` a Poisson distribution of this mean keeps at `fraction` of its
// most probable count, floor(mean): p(c + 1) / p(c) = mean / (c + 1).
int PoissonKept(double mean, int n, double fraction) {
  const double mode = std::floor(mean);
  int kept = 1;
  double ratio = 1.0;
  for (double c = mode; c > 0.0; c -= 1.0) {
    ratio *= c / mean;
    if (ratio < fraction) break;
    ++kept;
  }
  ratio = 1.0;
  for (double c = mode + 1.0; c <= n; c += 1.0) {
    ratio *= mean / c;
    if (ratio < fraction) break;
    ++kept;
  }
  return kept;
}

// The natural log of how many compositions of the elements [first, last) reach `fraction` of
// their most probable one. Near the most probable composition the log-probability is a
// quadratic form whose matrix is the inverse of the covariance, one multinomial block
// n (diag(a) - a aᵀ) an element, of determinant n^(k-1) Π a over its k - 1 free counts; the
// compositions within log(1/fraction) of the top are the lattice points of an ellipsoid of
// squared radius 2 log(1/fraction) in Σ (k - 1) dimensions. Along an isotope of fewer than ten
// atoms on average the counts are Poisson rather than normal, with a longer tail: there the
// ellipsoid's width is replaced by the number of counts the Poisson distribution keeps. No
// more than there are compositions at all, Π C(n + k - 1, k - 1). For one of the table's
// polyisotopic elements, wherever the count is above ten thousand, it lies within 0.75 and 1.4
// times the true count; for a 44 kDa protein, C2000H3000N500O600S20, at 1.13 times.
double LogCompositionEstimate(const TIsoSpecInput& in, std::size_t first, std::size_t last,
                              double fraction) {
  const double depth = std::log(1.0 / fraction);
  std::size_t at = 0;
  for (std::size_t e = 0; e < first; ++e) at += static_cast<std::size_t>(in.IsotopeNumbers[e]);
  double d = 0.0, estimate = 0.0, all = 0.0;
  for (std::size_t e = first; e < last; ++e) {
    const auto k = static_cast<std::size_t>(in.IsotopeNumbers[e]);
    const int n = in.AtomCounts[e];
    const double* abundances = &in.Abundances[at];
    at += k;
    if (k < 2) continue;
    d += static_cast<double>(k) - 1.0;
    all += LogAllCompositions(static_cast<double>(k), n);
    // The element's share as a product, so that it takes a logarithm or two: √a an isotope,
    // and for a Poisson isotope √a times its counts kept over the ellipsoid's width
    // 2 √(2 depth n a), in which √a cancels (however rare the isotope, no factor underflows).
    double share = 1.0;
    for (std::size_t i = 0; i < k; ++i) {
      if (n * abundances[i] < 10.0)
        share *= PoissonKept(n * abundances[i], n, fraction) / (2.0 * std::sqrt(2.0 * depth * n));
      else
        share *= std::sqrt(abundances[i]);
      if (share < 1e-100) {  // a made-up element of hundreds of isotopes
        estimate += std::log(share);
        share = 1.0;
      }
    }
    estimate +=
        0.5 * (static_cast<double>(k) - 1.0) * std::log(static_cast<double>(n)) + std::log(share);
  }
  if (d == 0.0) return 0.0;
  estimate += 0.5 * d * std::log(2.0 * std::numbers::pi * depth) - std::lgamma(0.5 * d + 1.0);
  return std::min(estimate, all);
}

// The estimate itself, but no more than `cap` (or 1), so that it never overflows.
double CompositionEstimate(const TIsoSpecInput& in, std::size_t first, std::size_t last,
                           double fraction, double cap) {
  return std::exp(
      std::min(LogCompositionEstimate(in, first, last, fraction), std::log(std::max(cap, 1.0))));
}

// How many compositions `n` atoms over `k` isotopes have at all, C(n + k - 1, k - 1), or
// `cap` + 1 when they are more than `cap`. Each step C(n + i, i) = C(n + i - 1, i - 1) (n + i) / i
// is exact in integers.
std::size_t AllCompositions(std::size_t k, std::size_t n, std::size_t cap) {
  uint64_t count = 1;
  for (uint64_t i = 1; i < k; ++i) {
    count = count * (n + i) / i;
    if (count > cap) return cap + 1;
  }
  return count;
}

// Every composition IsoSpec finds, appended to `found`. A refusal when there are more than
// `limit` or an element is refused.
std::optional<std::string> Enumerate(const std::vector<TElementAtoms>& elements, double fraction,
                                     std::size_t limit, TFinePeakList& found) {
  TIsoSpecInput in;
  in.IsotopeNumbers.reserve(elements.size());
  in.AtomCounts.reserve(elements.size());
  std::size_t isotopes = 0;
  for (const TElementAtoms& element : elements) isotopes += element.Isotopes->size();
  in.Masses.reserve(isotopes);
  in.Abundances.reserve(isotopes);
  // Every element's compositions within the fraction of its own best take part (each with the
  // other elements at their best is a composition of the molecule), and IsoSpec lists them
  // all before the first composition of the molecule.
  // Where even all of them are few (counted exactly, which is quick), they are not estimated:
  // the estimate takes longer than IsoSpec takes for a small molecule.
  const std::size_t gate = 2 * limit;
  std::size_t all = 0;
  std::vector<TUsableIsotope> usable;
  for (const TElementAtoms& element : elements) {
    if (auto refusal = UsableIsotopes(element, usable)) return refusal;
    if (all <= gate)
      all += AllCompositions(usable.size(), static_cast<std::size_t>(element.Count), gate);
    in.IsotopeNumbers.push_back(static_cast<int>(usable.size()));
    in.AtomCounts.push_back(element.Count);
    for (const TUsableIsotope& isotope : usable) {
      in.Masses.push_back(static_cast<double>(isotope.Mass));
      in.Abundances.push_back(isotope.Abundance);
    }
  }
  if (all > gate) {
    double estimate = 0.0;
    for (std::size_t e = 0; e < elements.size(); ++e)
      estimate += CompositionEstimate(in, e, e + 1, fraction, 2.0 * static_cast<double>(gate));
    if (estimate > static_cast<double>(gate)) return std::string(kTooManyFinePeaks);
  }

  IsoSpec::IsoThresholdGenerator generator(
      IsoSpec::Iso(static_cast<int>(elements.size()), in.IsotopeNumbers.data(),
                   in.AtomCounts.data(), in.Masses.data(), in.Abundances.data()),
      fraction, false);
  // Room for a small molecule's compositions; then the list grows fourfold when full, and
  // when even four times as many fill it, to half as many again as the molecule is estimated to
  // have if that is more. Each time the list grows, all it holds is copied: a protein's hundred
  // thousand compositions grown in steps of two would be copied twice over.
  constexpr std::size_t kFirstRoom = 1024;
  found.reserve(std::min(limit, kFirstRoom));
  std::size_t room = std::min(limit, found.capacity());
  while (generator.advanceToNextConfiguration()) {
    if (found.size() == room) {
      if (room == limit) return std::string(kTooManyFinePeaks);
      double wanted = 4.0 * static_cast<double>(found.capacity());
      if (found.size() == 4 * kFirstRoom)
        wanted = std::max(wanted, 1.5 * CompositionEstimate(in, 0, elements.size(), fraction,
                                                            static_cast<double>(limit)));
      found.reserve(static_cast<std::size_t>(std::min(static_cast<double>(limit), wanted)));
      room = std::min(limit, found.capacity());
    }
    found.push_back({generator.mass(), generator.prob()});
  }
  return std::nullopt;
}

// Masses heaviest first. A few thousand are put in order by comparison; more by a radix sort
// of their positive bit patterns (which order like the values) on a 32-bit key of their
// distance from the heaviest, runs of equal keys then by the exact masses.
void SortFoundByMass(std::vector<TFinePeak>& found) {
  const std::size_t n = found.size();
  auto heavier = [](const TFinePeak& a, const TFinePeak& b) { return a.Mass > b.Mass; };
  if (n < 16384) {
    std::sort(found.begin(), found.end(), heavier);
    return;
  }
  auto bits = [](double value) {
    uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
  };
  uint64_t least = bits(found[0].Mass), most = least;
  for (const TFinePeak& f : found) {
    least = std::min(least, bits(f.Mass));
    most = std::max(most, bits(f.Mass));
  }
  int shift = 0;
  while (((most - least) >> shift) > 0xffffffffu) ++shift;
  struct TKeyed {
    uint32_t Key;  // ascending key = descending mass
    uint32_t At;
  };
  std::vector<TKeyed> keyed(n), scratch(n);
  for (std::size_t i = 0; i < n; ++i)
    keyed[i] = {static_cast<uint32_t>((most - bits(found[i].Mass)) >> shift),
                static_cast<uint32_t>(i)};
  constexpr int kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  constexpr int kPasses = (32 + kDigitBits - 1) / kDigitBits;
  std::vector<uint32_t> counts(kPasses * kDigits, 0);
  for (const TKeyed& k : keyed)
    for (int pass = 0; pass < kPasses; ++pass)
      ++counts[pass * kDigits + ((k.Key >> (pass * kDigitBits)) & (kDigits - 1))];
  for (int pass = 0; pass < kPasses; ++pass) {
    const int digitShift = pass * kDigitBits;
    uint32_t* count = &counts[pass * kDigits];
    if (count[(keyed[0].Key >> digitShift) & (kDigits - 1)] == n) continue;  // one digit for all
    uint32_t start = 0;
    for (std::size_t d = 0; d < kDigits; ++d) start += std::exchange(count[d], start);
    for (const TKeyed& k : keyed) scratch[count[(k.Key >> digitShift) & (kDigits - 1)]++] = k;
    keyed.swap(scratch);
  }
  std::vector<TFinePeak> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = found[keyed[i].At];
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i + 1;
    while (end < n && keyed[end].Key == keyed[i].Key) ++end;
    if (end - i > 1) std::sort(sorted.begin() + i, sorted.begin() + end, heavier);
    i = end;
  }
  found.swap(sorted);
}

}  // namespace

TFineStructure IsotopicCompositions(const std::vector<TElementAtoms>& elements, double fraction,
                                    std::size_t limit) {
  TFineStructure fine;
  if (elements.empty()) {
    if (limit == 0)
      fine.Refusal = kTooManyFinePeaks;
    else
      fine.Peaks.push_back({0.0, 1.0});
    return fine;
  }
  fine.Refusal = Enumerate(elements, fraction, limit, fine.Peaks);
  if (fine.Refusal) FreePeaks(fine.Peaks);
  return fine;
}

TIsotopePattern GroupedCompositions(const std::vector<TElementAtoms>& elements, double fraction,
                                    double threshold, std::size_t limit) {
  TIsotopePattern pattern;
  TFineStructure fine = IsotopicCompositions(elements, fraction, limit);
  if (fine.Refusal) {
    pattern.Refusal = std::move(fine.Refusal);
    return pattern;
  }
  TFinePeakList& found = fine.Peaks;
  SortFoundByMass(found);
  // Grouped in place, as CombinePeaks groups: the difference of two doubles this close is
  // exact, and the centroid is summed as offsets from the anchor.
  std::size_t out = 0;
  for (std::size_t i = 0; i < found.size();) {
    const TFinePeak anchor = found[i++];
    double probability = anchor.Intensity;
    double moment = 0.0;
    for (; i < found.size() && anchor.Mass - found[i].Mass < threshold; ++i) {
      probability += found[i].Intensity;
      moment += found[i].Intensity * (found[i].Mass - anchor.Mass);
    }
    found[out++] = {probability != 0.0 ? anchor.Mass + moment / probability : anchor.Mass,
                    probability};
  }
  found.resize(out);
  pattern.Peaks = WidenedPeaks(found);
  return pattern;
}
