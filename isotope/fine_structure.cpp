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

// The natural log of how many compositions of `n` atoms over these isotopes reach `fraction`
// of the element's most probable one. Near the most probable composition the log-probability
// is a quadratic form whose matrix is the inverse of the multinomial covariance
// n (diag(a) - a aᵀ), of determinant n^(k-1) Π a over k - 1 free counts; the compositions
// within log(1/fraction) of the top are the lattice points of an ellipsoid of squared radius
// 2 log(1/fraction). Along an isotope of fewer than ten atoms on average the counts are
// Poisson rather than normal, with a longer tail: there the ellipsoid's width is replaced by
// the number of counts the Poisson distribution keeps. No more than there are compositions at
// all, C(n + k - 1, k - 1). For the table's polyisotopic elements, wherever the count is
// above ten thousand, it lies within 0.75 and 1.4 times the true count.
// The natural log of how many compositions of `n` atoms over `k` isotopes there are at all.
double LogAllCompositions(double k, int n) {
  return std::lgamma(n + k) - std::lgamma(n + 1.0) - std::lgamma(k);
}

double LogCompositionEstimate(const std::vector<TUsableIsotope>& usable, int n, double fraction) {
  const double k = static_cast<double>(usable.size());
  if (k < 2.0) return 0.0;
  const double d = k - 1.0;
  const double depth = std::log(1.0 / fraction);
  double logProduct = 0.0;
  for (const TUsableIsotope& isotope : usable) logProduct += std::log(isotope.Abundance);
  double estimate = 0.5 * d * std::log(2.0 * std::numbers::pi * depth * n) + 0.5 * logProduct -
                    std::lgamma(0.5 * d + 1.0);
  for (const TUsableIsotope& isotope : usable) {
    const double mean = n * isotope.Abundance;
    if (!(mean < 10.0)) continue;
    const double mode = std::floor(mean);
    const double top = mode * std::log(mean) - std::lgamma(mode + 1.0);
    int kept = 0;
    for (int c = 0; c <= n; ++c) {
      if (c * std::log(mean) - std::lgamma(c + 1.0) >= top - depth)
        ++kept;
      else if (c > mode)
        break;
    }
    estimate += std::log(static_cast<double>(kept)) - std::log(2.0 * std::sqrt(2.0 * depth * mean));
  }
  return std::min(estimate, LogAllCompositions(k, n));
}

// A composition as IsoSpec gives it.
struct TFound {
  double Mass;
  double Probability;
};

// A double written into an x87 extended value bit by bit, as two words: through the FPU every
// value would be stored and loaded again, which takes longer than IsoSpec takes to find the
// composition. Zero, subnormal and non-finite values go the FPU's way.
[[gnu::always_inline]] inline void Widen(double value, long double& out) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t exponent = (bits >> 52) & 0x7ffu;
  if (std::numeric_limits<long double>::digits != 64 || sizeof(long double) != 16 ||
      exponent == 0 || exponent == 0x7ffu) {
    out = value;
    return;
  }
  const uint64_t words[2] = {(bits << 11) | (uint64_t{1} << 63),
                             ((bits >> 63) << 15) | (exponent - 1023u + 16383u)};
  std::memcpy(&out, words, sizeof words);
}

// Every composition IsoSpec finds, handed to `take` as (mass, probability); `reserve` is told
// the estimated count first. A refusal when there are too many or an element is refused.
template <typename TReserve, typename TTake>
std::optional<std::string> Enumerate(const std::vector<TElementAtoms>& elements, double fraction,
                                     std::size_t limit, TReserve reserve, TTake take) {
  std::vector<int> isotopeNumbers, atomCounts;
  std::vector<double> masses, abundances;
  // Every element's compositions within the fraction of its own best take part (each with the
  // other elements at their best is a composition of the molecule), and IsoSpec lists them
  // all before the first composition of the molecule.
  // Where even all of them are few, they are not estimated: the estimate takes longer than
  // IsoSpec takes for a small molecule.
  double all = 0.0, estimate = 0.0;
  std::vector<TUsableIsotope> usable;
  for (const TElementAtoms& element : elements) {
    if (auto refusal = UsableIsotopes(element, usable)) return refusal;
    if (usable.size() >= 2)
      all += std::exp(LogAllCompositions(static_cast<double>(usable.size()), element.Count));
    isotopeNumbers.push_back(static_cast<int>(usable.size()));
    atomCounts.push_back(element.Count);
    for (const TUsableIsotope& isotope : usable) {
      masses.push_back(static_cast<double>(isotope.Mass));
      abundances.push_back(isotope.Abundance);
    }
  }
  if (all > 2.0 * static_cast<double>(limit)) {
    for (std::size_t e = 0, first = 0; e < elements.size(); ++e) {
      const auto k = static_cast<std::size_t>(isotopeNumbers[e]);
      usable.clear();
      for (std::size_t i = first; i < first + k; ++i)
        usable.push_back({masses[i], abundances[i]});
      first += k;
      estimate += std::exp(LogCompositionEstimate(usable, atomCounts[e], fraction));
    }
    if (estimate > 2.0 * static_cast<double>(limit)) return std::string(kTooManyFinePeaks);
  }

  IsoSpec::IsoThresholdGenerator generator(
      IsoSpec::Iso(static_cast<int>(elements.size()), isotopeNumbers.data(), atomCounts.data(),
                   masses.data(), abundances.data()),
      fraction, false);
  reserve(std::min<std::size_t>(limit, 1024));
  std::size_t count = 0;
  while (generator.advanceToNextConfiguration()) {
    if (count == limit) return std::string(kTooManyFinePeaks);
    ++count;
    take(generator.mass(), generator.prob());
  }
  return std::nullopt;
}

// Masses heaviest first. A few thousand are put in order by comparison; more by a radix sort
// of their positive bit patterns (which order like the values) on a 32-bit key of their
// distance from the heaviest, runs of equal keys then by the exact masses.
void SortFoundByMass(std::vector<TFound>& found) {
  const std::size_t n = found.size();
  auto heavier = [](const TFound& a, const TFound& b) { return a.Mass > b.Mass; };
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
  for (const TFound& f : found) {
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
  std::vector<TFound> sorted(n);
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

TIsotopePattern IsotopicCompositions(const std::vector<TElementAtoms>& elements, double fraction,
                                     std::size_t limit, bool heaviestFirst) {
  TIsotopePattern pattern;
  if (elements.empty()) {
    if (limit == 0)
      pattern.Refusal = kTooManyFinePeaks;
    else
      pattern.Peaks.push_back({0.0L, 1.0L});
    return pattern;
  }
  // Stored as IsoSpec gives them, put in order as doubles (widening keeps the order), then
  // widened in one pass into a list made in one piece.
  std::vector<TFound> found;
  pattern.Refusal = Enumerate(
      elements, fraction, limit, [&](std::size_t n) { found.reserve(n); },
      [&](double mass, double probability) { found.push_back({mass, probability}); });
  if (pattern.Refusal) return pattern;
  if (heaviestFirst) SortFoundByMass(found);
  pattern.Peaks.resize(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    Widen(found[i].Mass, pattern.Peaks[i].Mass);
    Widen(found[i].Probability, pattern.Peaks[i].Intensity);
  }
  return pattern;
}

TIsotopePattern GroupedCompositions(const std::vector<TElementAtoms>& elements, double fraction,
                                    double threshold) {
  TIsotopePattern pattern;
  if (elements.empty()) {
    pattern.Peaks.push_back({0.0L, 1.0L});
    return pattern;
  }
  std::vector<TFound> found;
  pattern.Refusal = Enumerate(
      elements, fraction, kMaxFinePeaks, [&](std::size_t n) { found.reserve(n); },
      [&](double mass, double probability) { found.push_back({mass, probability}); });
  if (pattern.Refusal) return pattern;
  SortFoundByMass(found);
  // Grouped in place, as CombinePeaks groups: the difference of two doubles this close is
  // exact, and the centroid is summed as offsets from the anchor.
  std::size_t out = 0;
  for (std::size_t i = 0; i < found.size();) {
    const TFound anchor = found[i++];
    double probability = anchor.Probability;
    double moment = 0.0;
    for (; i < found.size() && anchor.Mass - found[i].Mass < threshold; ++i) {
      probability += found[i].Probability;
      moment += found[i].Probability * (found[i].Mass - anchor.Mass);
    }
    found[out++] = {probability != 0.0 ? anchor.Mass + moment / probability : anchor.Mass,
                    probability};
  }
  pattern.Peaks.resize(out);
  for (std::size_t i = 0; i < out; ++i) {
    Widen(found[i].Mass, pattern.Peaks[i].Mass);
    Widen(found[i].Probability, pattern.Peaks[i].Intensity);
  }
  return pattern;
}
