#include "isotope/fine_structure.h"

#include <IsoSpec++/isoSpec++.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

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
  const double all = std::lgamma(n + k) - std::lgamma(n + 1.0) - std::lgamma(k);
  return std::min(estimate, all);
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
  std::vector<int> isotopeNumbers, atomCounts;
  std::vector<double> masses, abundances;
  // Every element's compositions within the fraction of its own best take part (each with the
  // other elements at their best is a composition of the molecule), and IsoSpec lists them
  // all before the first composition of the molecule.
  double estimate = 0.0;
  std::vector<TUsableIsotope> usable;
  for (const TElementAtoms& element : elements) {
    if (auto refusal = UsableIsotopes(element, usable)) {
      pattern.Refusal = std::move(refusal);
      return pattern;
    }
    estimate += std::exp(LogCompositionEstimate(usable, element.Count, fraction));
    isotopeNumbers.push_back(static_cast<int>(usable.size()));
    atomCounts.push_back(element.Count);
    for (const TUsableIsotope& isotope : usable) {
      masses.push_back(static_cast<double>(isotope.Mass));
      abundances.push_back(isotope.Abundance);
    }
  }
  if (estimate > 2.0 * static_cast<double>(limit)) {
    pattern.Refusal = kTooManyFinePeaks;
    return pattern;
  }

  IsoSpec::IsoThresholdGenerator generator(
      IsoSpec::Iso(static_cast<int>(elements.size()), isotopeNumbers.data(), atomCounts.data(),
                   masses.data(), abundances.data()),
      fraction, false);
  // Stored as IsoSpec gives them, then widened in one pass into a list made in one piece.
  std::vector<TFound> found;
  found.reserve(std::min<std::size_t>(limit, 1024));
  while (generator.advanceToNextConfiguration()) {
    if (found.size() == limit) {
      pattern.Refusal = kTooManyFinePeaks;
      return pattern;
    }
    found.push_back({generator.mass(), generator.prob()});
  }
  // A few thousand are put in order faster as IsoSpec's doubles (widening keeps the order);
  // more, by the radix sort of the peaks.
  const bool sortFound = heaviestFirst && found.size() < 16384;
  if (sortFound)
    std::sort(found.begin(), found.end(),
              [](const TFound& a, const TFound& b) { return a.Mass > b.Mass; });
  pattern.Peaks.resize(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    Widen(found[i].Mass, pattern.Peaks[i].Mass);
    Widen(found[i].Probability, pattern.Peaks[i].Intensity);
  }
  if (heaviestFirst && !sortFound) SortPeaksByMass(pattern.Peaks);
  return pattern;
}
