/*
 * Lists the isotopic compositions of a molecule by brute force and compares patterns. Species
 * enumerates one element, Products crosses the elements, and AllSpecies guards both with a count
 * taken beforehand. From that list come the plain compositions, the nucleon bins and the grouped
 * pattern; FineStructure instead prunes while it multiplies, so it needs no limit.
 * PatternDifference scales two patterns to their largest peaks and searches for unmatched peaks in
 * both directions.
 */
#include "isotope/reference/plain_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "isotope/reference/plain_distribution.h"

namespace plain {

namespace {

// One isotopic species: its mass, probability and nucleon number above the lightest species.
struct TSpecies {
  long double Mass;
  // Holds a logarithm while Compositions recurses and becomes a probability at the last isotope.
  long double Probability;
  long long Nucleons;
};

// The compositions of `left` atoms over isotopes from `at` on, appended with their mass,
// nucleon offset and log-probability (log n! - Σ log c! + Σ c log a).
void Compositions(const std::vector<TIsotopeIni>& isotopes, const std::vector<double>& abundance,
                  double lightest, std::size_t at, int left, TSpecies partial,
                  std::vector<TSpecies>& out) {
  // Rounding removes the mass defect: 13.00335 - 12 gives an offset of 1.
  const long long offset = std::llround(isotopes[at].Mass - lightest);
  // The last isotope must take all the atoms that remain, so that the counts add up to the
  // element's total.
  const int first = at + 1 == isotopes.size() ? left : 0;
  for (int c = first; c <= left; ++c) {
    // An isotope of abundance 0 can only have count 0. If it is the last one and atoms remain, the
    // loop breaks at once and that composition is never appended.
    if (c > 0 && abundance[at] == 0.0) break;
    TSpecies next = partial;
    next.Mass += c * static_cast<long double>(isotopes[at].Mass);
    next.Nucleons += c * offset;
    // Count 0 adds 0 instead of 0 × log 0, which would be NaN. For two atoms with abundances 0.75
    // and 0.25, one of each gives log 2! + log 0.75 + log 0.25, that is 0.375 after the
    // exponential.
    next.Probability += (c > 0 ? c * std::log(static_cast<long double>(abundance[at])) : 0.0L) -
                        std::lgamma(static_cast<long double>(c) + 1);
    if (at + 1 == isotopes.size()) {
      next.Probability = std::exp(next.Probability);
      out.push_back(next);
    } else {
      Compositions(isotopes, abundance, lightest, at + 1, left - c, next, out);
    }
  }
}

// The isotope list must not be empty, since Compositions reads its first entry straight away.
std::vector<TSpecies> Species(const std::vector<TIsotopeIni>& isotopes, int count) {
  long double total = 0;
  double lightest = 0;
  bool first = true;
  for (const TIsotopeIni& isotope : isotopes) {
    if (!(isotope.Abundance > 0)) continue;
    total += isotope.Abundance;
    // Isotopes of abundance 0 were skipped above, so they cannot shift the origin from which
    // nucleon offsets are measured.
    lightest = first ? isotope.Mass : std::min(lightest, isotope.Mass);
    first = false;
  }
  std::vector<double> abundance;
  for (const TIsotopeIni& isotope : isotopes)
    abundance.push_back(isotope.Abundance > 0 ? static_cast<double>(isotope.Abundance / total)
                                              : 0.0);
  std::vector<TSpecies> out;
  // The start value carries log n!, from which the recursion subtracts log c! for each isotope.
  Compositions(isotopes, abundance, lightest, 0, count,
               {0.0L, std::lgamma(static_cast<long double>(count) + 1), 0}, out);
  // A composition with atoms of an isotope of abundance 0 has probability 0: not one.
  std::erase_if(out, [](const TSpecies& s) { return !(s.Probability > 0); });
  return out;
}

// Every product of one species from each list: masses and nucleon numbers add,
// probabilities multiply.
std::vector<TSpecies> Products(const std::vector<std::vector<TSpecies>>& lists) {
  // A single neutral species starts the product, so a molecule without elements yields one species
  // of mass 0 and probability 1.
  std::vector<TSpecies> products{{0.0L, 1.0L, 0}};
  for (const std::vector<TSpecies>& list : lists) {
    std::vector<TSpecies> next;
    for (const TSpecies& a : products)
      for (const TSpecies& b : list)
        next.push_back({a.Mass + b.Mass, a.Probability * b.Probability, a.Nucleons + b.Nucleons});
    products = next;
  }
  return products;
}

// The cut is relative to the best peak of the list passed in, not to the whole molecule. Peaks
// exactly on it stay, and the order is preserved.
void KeepAtLeast(TPeakList& peaks, long double fraction) {
  long double best = 0;
  for (const TIsotopePeak& peak : peaks) best = std::max(best, peak.Intensity);
  TPeakList kept;
  for (const TIsotopePeak& peak : peaks)
    if (peak.Intensity >= best * fraction) kept.push_back(peak);
  peaks = kept;
}

void HeaviestFirst(TPeakList& peaks) {
  std::sort(peaks.begin(), peaks.end(),
            [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass > b.Mass; });
}

std::optional<std::vector<TSpecies>> AllSpecies(const std::vector<TElementAtoms>& elements,
                                                std::size_t limit) {
  // Counted before anything is listed, so a molecule that is too large costs no memory.
  if (CompositionCount(elements) > static_cast<double>(limit)) return std::nullopt;
  std::vector<std::vector<TSpecies>> species;
  for (const TElementAtoms& element : elements)
    species.push_back(Species(*element.Isotopes, element.Count));
  return Products(species);
}

TPeakList Bins(const std::vector<TSpecies>& species) {
  std::map<long long, std::pair<long double, long double>> bins;  // probability, Σ p × mass
  for (const TSpecies& s : species) {
    auto& bin = bins[s.Nucleons];
    bin.first += s.Probability;
    bin.second += s.Probability * s.Mass;
  }
  TPeakList peaks;
  // The second sum divided by the first is the weighted mean mass: probabilities 0.3 at 13.0 and
  // 0.1 at 13.4 give 5.24 / 0.4 = 13.1.
  for (const auto& [nucleons, bin] : bins) peaks.push_back({bin.second / bin.first, bin.first});
  HeaviestFirst(peaks);
  return peaks;
}

}  // namespace

TPeakList ElementCompositions(const std::vector<TIsotopeIni>& isotopes, int count) {
  TPeakList out;
  for (const TSpecies& s : Species(isotopes, count)) out.push_back({s.Mass, s.Probability});
  return out;
}

double CompositionCount(const std::vector<TElementAtoms>& elements) {
  double count = 1;
  for (const TElementAtoms& element : elements) {
    int k = 0;
    for (const TIsotopeIni& isotope : *element.Isotopes) k += isotope.Abundance > 0;
    double ways = 1;
    // After step i the value is C(count + i, i), so three atoms of three isotopes give 4, then 10.
    // The cap also catches a product that has overflowed to infinity.
    for (int i = 1; i < k; ++i) ways = std::min(ways * (element.Count + i) / i, 1e300);
    count = std::min(count * ways, 1e300);
  }
  return count;
}

std::optional<TPeakList> Compositions(const std::vector<TElementAtoms>& elements,
                                      std::size_t limit) {
  const auto species = AllSpecies(elements, limit);
  if (!species) return std::nullopt;
  TPeakList peaks;
  for (const TSpecies& s : *species) peaks.push_back({s.Mass, s.Probability});
  return peaks;
}

TPeakList FineStructure(const std::vector<TElementAtoms>& elements, double fraction) {
  std::vector<TPeakList> lists;
  long double best = 1;
  for (const TElementAtoms& element : elements) {
    TPeakList list = ElementCompositions(*element.Isotopes, element.Count);
    KeepAtLeast(list, fraction);
    // Descending order makes front() the element's best and allows the early break in the product
    // loop.
    std::sort(list.begin(), list.end(), [](const TIsotopePeak& a, const TIsotopePeak& b) {
      return a.Intensity > b.Intensity;
    });
    best *= list.front().Intensity;
    lists.push_back(list);
  }
  // rest[d]: the best product of lists d and after.
  std::vector<long double> rest(lists.size() + 1, 1);
  // Built from the back: bests of 0.9, 0.8 and 0.5 give 0.36, 0.4, 0.5 and a final 1.
  for (std::size_t d = lists.size(); d-- > 0;) rest[d] = rest[d + 1] * lists[d].front().Intensity;
  const long double cut = best * fraction;
  TPeakList partial{{0, 1}};
  for (std::size_t d = 0; d < lists.size(); ++d) {
    TPeakList next;
    for (const TIsotopePeak& a : partial)
      for (const TIsotopePeak& b : lists[d]) {
        // The left side is the most this product can still reach. With those bests and a fraction
        // of 0.1 the cut is 0.036, so a first factor of 0.08 reaches 0.032 and is dropped. Later
        // entries of the list are no larger, hence the break; it leaves just the inner loop
        // because `partial` is not sorted.
        if (a.Intensity * b.Intensity * rest[d + 1] < cut) break;
        next.push_back({a.Mass + b.Mass, a.Intensity * b.Intensity});
      }
    partial = next;
  }
  KeepAtLeast(partial, fraction);
  HeaviestFirst(partial);
  return partial;
}

std::optional<TPeakList> NucleonBins(const std::vector<TElementAtoms>& elements,
                                     std::size_t limit) {
  const auto species = AllSpecies(elements, limit);
  if (!species) return std::nullopt;
  return Bins(*species);
}

TPeakList Grouped(TPeakList fine, TPeakList bins, double threshold) {
  // A threshold of exactly 0.5 takes the bins.
  TPeakList peaks = threshold < 0.5 ? std::move(fine) : std::move(bins);
  KeepAtLeast(peaks, kPatternThreshold);
  plain::CombinePeaks(peaks, threshold);
  // Grouping can change the largest intensity, so the cut is taken again against the new one.
  KeepAtLeast(peaks, kPatternThreshold);
  HeaviestFirst(peaks);
  return peaks;
}

std::optional<TPeakList> Pattern(const std::vector<TElementAtoms>& elements, bool combine,
                                 double threshold, std::size_t limit) {
  const auto species = AllSpecies(elements, limit);
  if (!species) return std::nullopt;
  TPeakList fine;
  for (const TSpecies& s : *species) fine.push_back({s.Mass, s.Probability});
  if (!combine) {
    KeepAtLeast(fine, kPatternThreshold);
    HeaviestFirst(fine);
    return fine;
  }
  // Below 0.5 Grouped ignores the bins, so an empty list saves computing them.
  return Grouped(std::move(fine), threshold < 0.5 ? TPeakList{} : Bins(*species), threshold);
}

namespace {

// Each peak's share of the largest, in percent.
TPeakList Relative(const TPeakList& peaks) {
  long double best = 0;
  for (const TIsotopePeak& peak : peaks) best = std::max(best, peak.Intensity);
  TPeakList relative;
  for (const TIsotopePeak& peak : peaks)
    relative.push_back({peak.Mass, peak.Intensity / best * 100});
  return relative;
}

// Both lists must already be in percent of their largest peak, as Relative returns them.
std::optional<std::string> Unmatched(const TPeakList& from, const TPeakList& in) {
  for (const TIsotopePeak& peak : from) {
    // The floor applies to `from` alone, so a peak of 0.011 % may be matched by one of 0.009 %.
    if (peak.Intensity < 0.01L) continue;
    const TIsotopePeak* nearest = nullptr;
    for (const TIsotopePeak& other : in)
      if (nearest == nullptr ||
          std::fabs(other.Mass - peak.Mass) < std::fabs(nearest->Mass - peak.Mass))
        nearest = &other;
    // The nearest peak is chosen by mass alone and must then meet both tolerances; no other
    // candidate is tried.
    if (nearest != nullptr && std::fabs(nearest->Mass - peak.Mass) <= 0.001L &&
        std::fabs(nearest->Intensity - peak.Intensity) <= 0.05L)
      continue;
    char text[200];
    std::snprintf(text, sizeof text, "no peak at %.4f (%.4f %%): the nearest is %.4f (%.4f %%)",
                  static_cast<double>(peak.Mass), static_cast<double>(peak.Intensity),
                  nearest ? static_cast<double>(nearest->Mass) : 0.0,
                  nearest ? static_cast<double>(nearest->Intensity) : 0.0);
    return std::string(text);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PatternDifference(const TPeakList& tested, const TPeakList& exact) {
  // Two empty patterns agree. Returning here also keeps Relative and the search from running on an
  // empty list.
  if (tested.empty() || exact.empty())
    return tested.empty() == exact.empty() ? std::nullopt
                                           : std::optional<std::string>("one pattern is empty");
  const TPeakList a = Relative(tested), b = Relative(exact);
  // The prefix names the pattern that lacks the peak: here peaks of the exact pattern are looked
  // up in the tested one.
  if (auto missing = Unmatched(b, a)) return "tested: " + *missing;
  if (auto extra = Unmatched(a, b)) return "exact: " + *extra;
  return std::nullopt;
}

}  // namespace plain
