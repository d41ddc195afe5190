#include "isotope/reference/plain_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "isotope/reference/plain_distribution.h"

namespace plain {

namespace {

// Species below this probability decide no group, and neither do combinations of clusters
// below kCombinationFloor of the best (as in the engine).
constexpr long double kSpeciesFloor = 1e-15L;
constexpr long double kCombinationFloor = 1e-12L;

// One isotopic species: its mass, probability and nucleon number above the lightest species.
struct TSpecies {
  long double Mass;
  long double Probability;
  long long Nucleons;
};

// The compositions of `left` atoms over isotopes from `at` on, appended with their mass,
// nucleon offset and log-probability (log n! - Σ log c! + Σ c log a).
void Compositions(const std::vector<TIsotopeIni>& isotopes, const std::vector<double>& abundance,
                  double lightest, std::size_t at, int left, TSpecies partial,
                  std::vector<TSpecies>& out) {
  const long long offset = std::llround(isotopes[at].Mass - lightest);
  const int first = at + 1 == isotopes.size() ? left : 0;
  for (int c = first; c <= left; ++c) {
    if (c > 0 && abundance[at] == 0.0) break;
    TSpecies next = partial;
    next.Mass += c * static_cast<long double>(isotopes[at].Mass);
    next.Nucleons += c * offset;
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

std::vector<TSpecies> Species(const std::vector<TIsotopeIni>& isotopes, int count) {
  long double total = 0;
  double lightest = isotopes.front().Mass;
  for (const TIsotopeIni& isotope : isotopes) {
    if (isotope.Abundance > 0) total += isotope.Abundance;
    lightest = std::min(lightest, isotope.Mass);
  }
  std::vector<double> abundance;
  for (const TIsotopeIni& isotope : isotopes)
    abundance.push_back(isotope.Abundance > 0 ? static_cast<double>(isotope.Abundance / total)
                                              : 0.0);
  std::vector<TSpecies> out;
  Compositions(isotopes, abundance, lightest, 0, count,
               {0.0L, std::lgamma(static_cast<long double>(count) + 1), 0}, out);
  return out;
}

// Every product of one species from each list: masses and nucleon numbers add,
// probabilities multiply.
std::vector<TSpecies> Products(const std::vector<std::vector<TSpecies>>& lists) {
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

// The species that take part in grouping, as peaks.
TPeakList Members(const std::vector<TSpecies>& species) {
  TPeakList members;
  for (const TSpecies& s : species)
    if (s.Probability >= kSpeciesFloor) members.push_back({s.Mass, s.Probability});
  return members;
}

void KeepAtLeast(TPeakList& peaks, long double fraction) {
  long double best = 0;
  for (const TIsotopePeak& peak : peaks) best = std::max(best, peak.Intensity);
  TPeakList kept;
  for (const TIsotopePeak& peak : peaks)
    if (peak.Intensity >= best * fraction) kept.push_back(peak);
  peaks = kept;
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
    const int k = static_cast<int>(element.Isotopes->size());
    double ways = 1;
    for (int i = 1; i < k; ++i) ways = std::min(ways * (element.Count + i) / i, 1e300);
    count = std::min(count * ways, 1e300);
  }
  return count;
}

std::optional<TPeakList> Pattern(const std::vector<TElementAtoms>& elements, bool combine,
                                 double threshold, std::size_t limit) {
  if (CompositionCount(elements) > static_cast<double>(limit)) return std::nullopt;
  std::vector<std::vector<TSpecies>> species;
  for (const TElementAtoms& element : elements)
    species.push_back(Species(*element.Isotopes, element.Count));
  TPeakList peaks;
  if (combine && threshold >= 0.5) {
    peaks = Members(Products(species));
    plain::CombinePeaks(peaks, threshold);
  } else {
    // Every element's clusters, then every combination of one cluster per element.
    std::vector<std::vector<TSpecies>> clusters;
    for (const std::vector<TSpecies>& list : species) {
      TPeakList members = Members(list);
      plain::CombinePeaks(members, 0.5);
      KeepAtLeast(members, kCombinationFloor);
      std::vector<TSpecies>& grouped = clusters.emplace_back();
      for (const TIsotopePeak& peak : members) grouped.push_back({peak.Mass, peak.Intensity, 0});
    }
    for (const TSpecies& c : Products(clusters)) peaks.push_back({c.Mass, c.Probability});
    if (combine) {
      KeepAtLeast(peaks, kCombinationFloor);
      plain::CombinePeaks(peaks, threshold);
    }
  }
  KeepAtLeast(peaks, kPatternThreshold);
  std::sort(peaks.begin(), peaks.end(),
            [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass > b.Mass; });
  return peaks;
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

std::optional<std::string> Unmatched(const TPeakList& from, const TPeakList& in) {
  for (const TIsotopePeak& peak : from) {
    if (peak.Intensity < 0.01L) continue;
    const TIsotopePeak* nearest = nullptr;
    for (const TIsotopePeak& other : in)
      if (nearest == nullptr ||
          std::fabs(other.Mass - peak.Mass) < std::fabs(nearest->Mass - peak.Mass))
        nearest = &other;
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
  if (tested.empty() || exact.empty())
    return tested.empty() == exact.empty() ? std::nullopt
                                           : std::optional<std::string>("one pattern is empty");
  const TPeakList a = Relative(tested), b = Relative(exact);
  if (auto missing = Unmatched(b, a)) return "tested: " + *missing;
  if (auto extra = Unmatched(a, b)) return "exact: " + *extra;
  return std::nullopt;
}

}  // namespace plain
