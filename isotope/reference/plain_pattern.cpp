#include "isotope/reference/plain_pattern.h"

#include <algorithm>
#include <cmath>

#include "isotope/reference/plain_distribution.h"

namespace plain {

namespace {

// The compositions of `left` atoms over isotopes from `at` on, appended with their mass and
// log-probability (log n! - Σ log c! + Σ c log a).
void Compositions(const std::vector<TIsotopeIni>& isotopes, const std::vector<double>& abundance,
                  std::size_t at, int left, long double mass, long double logProbability,
                  TPeakList& out) {
  if (at + 1 == isotopes.size()) {
    if (left > 0 && abundance[at] == 0.0) return;
    const long double p = left > 0 ? logProbability +
                                         left * std::log(static_cast<long double>(abundance[at])) -
                                         std::lgamma(static_cast<long double>(left) + 1)
                                   : logProbability;
    out.push_back({mass + left * static_cast<long double>(isotopes[at].Mass), std::exp(p)});
    return;
  }
  for (int c = 0; c <= left; ++c) {
    if (c > 0 && abundance[at] == 0.0) break;
    const long double p = logProbability +
                          (c > 0 ? c * std::log(static_cast<long double>(abundance[at])) : 0.0L) -
                          std::lgamma(static_cast<long double>(c) + 1);
    Compositions(isotopes, abundance, at + 1, left - c,
                 mass + c * static_cast<long double>(isotopes[at].Mass), p, out);
  }
}

void KeepAtLeast(TPeakList& peaks, long double fraction) {
  long double best = 0;
  for (const TIsotopePeak& peak : peaks) best = std::max(best, peak.Intensity);
  TPeakList kept;
  for (const TIsotopePeak& peak : peaks)
    if (peak.Intensity >= best * fraction) kept.push_back(peak);
  peaks = kept;
}

// Every product of one peak from each list.
TPeakList Products(const std::vector<TPeakList>& lists) {
  TPeakList products{{0.0L, 1.0L}};
  for (const TPeakList& list : lists) {
    TPeakList next;
    for (const TIsotopePeak& a : products)
      for (const TIsotopePeak& b : list)
        next.push_back({a.Mass + b.Mass, a.Intensity * b.Intensity});
    products = next;
  }
  return products;
}

}  // namespace

TPeakList ElementCompositions(const std::vector<TIsotopeIni>& isotopes, int count) {
  long double total = 0;
  for (const TIsotopeIni& isotope : isotopes)
    if (isotope.Abundance > 0) total += isotope.Abundance;
  std::vector<double> abundance;
  for (const TIsotopeIni& isotope : isotopes)
    abundance.push_back(isotope.Abundance > 0 ? static_cast<double>(isotope.Abundance / total)
                                              : 0.0);
  TPeakList out;
  Compositions(isotopes, abundance, 0, count, 0.0L,
               std::lgamma(static_cast<long double>(count) + 1), out);
  return out;
}

double CompositionCount(const std::vector<TElementAtoms>& elements) {
  double count = 1;
  for (const TElementAtoms& element : elements) {
    const int k = static_cast<int>(element.Isotopes->size());
    double ways = 1;
    for (int i = 1; i < k; ++i) ways = ways * (element.Count + i) / i;
    count *= ways;
  }
  return count;
}

std::optional<TPeakList> Pattern(const std::vector<TElementAtoms>& elements, bool combine,
                                 double threshold, std::size_t limit) {
  if (CompositionCount(elements) > static_cast<double>(limit)) return std::nullopt;
  std::vector<TPeakList> lists;
  for (const TElementAtoms& element : elements)
    lists.push_back(ElementCompositions(*element.Isotopes, element.Count));
  TPeakList peaks;
  if (combine && threshold >= 0.5) {
    peaks = Products(lists);
    plain::CombinePeaks(peaks, threshold);
  } else {
    for (TPeakList& list : lists) plain::CombinePeaks(list, 0.5);
    peaks = Products(lists);
    if (combine) {
      plain::CombinePeaks(peaks, threshold);
    }
  }
  KeepAtLeast(peaks, kPatternThreshold);
  std::sort(peaks.begin(), peaks.end(),
            [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass > b.Mass; });
  return peaks;
}

}  // namespace plain
