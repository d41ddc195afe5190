#include "isotope/isotope_pattern.h"

#include <algorithm>
#include <cmath>

#include "chem/numbers.h"
#include "isotope/fine_structure.h"

namespace {

// Peaks closer than the narrowest width of a profile divided by this are drawn as one.
constexpr double kProfileMerge = 50.0;

void KeepAtLeast(TPeakList& peaks, double fraction) {
  long double best = 0.0L;
  for (const TIsotopePeak& peak : peaks) best = std::max(best, peak.Intensity);
  std::erase_if(peaks, [&](const TIsotopePeak& p) { return p.Intensity < best * fraction; });
}

TIsotopePattern Refused(std::string refusal) {
  TIsotopePattern pattern;
  pattern.Refusal = std::move(refusal);
  return pattern;
}

}  // namespace

TFineStructure FineStructure(const std::vector<TElementAtoms>& elements, std::size_t limit) {
  return IsotopicCompositions(elements, kPatternThreshold, limit);
}

TIsotopePattern NucleonPattern(const std::vector<TElementAtoms>& elements) {
  TNucleonDistribution distribution = NucleonBins(elements);
  if (distribution.Refusal) return Refused(std::move(*distribution.Refusal));
  TIsotopePattern pattern;
  pattern.Peaks.reserve(distribution.Bins.size());
  for (std::size_t i = distribution.Bins.size(); i-- > 0;)
    pattern.Peaks.push_back({distribution.Bins[i].Mass, distribution.Bins[i].Probability});
  KeepAtLeast(pattern.Peaks, kPatternThreshold);
  return pattern;
}

TIsotopePattern CombinedPattern(const std::vector<TElementAtoms>& elements, double threshold) {
  if (threshold >= kWholeBinThreshold) return CombinedBins(NucleonPattern(elements), threshold);
  TIsotopePattern pattern = GroupedCompositions(elements, kPatternThreshold, threshold);
  if (!pattern.Refusal) KeepAtLeast(pattern.Peaks, kPatternThreshold);
  return pattern;
}

TIsotopePattern CombinedBins(TIsotopePattern bins, double threshold) {
  if (bins.Refusal) return bins;
  CombinePeaks(bins.Peaks, threshold);
  KeepAtLeast(bins.Peaks, kPatternThreshold);
  return bins;
}

TIsotopePattern ProfilePattern(const std::vector<TElementAtoms>& elements, double resolvingPower,
                               std::size_t limit) {
  TIsotopePattern bins = NucleonPattern(elements);
  if (bins.Refusal) return bins;
  const long double lightest = bins.Peaks.back().Mass;
  if (lightest / resolvingPower >= kWholeBinThreshold) return bins;
  // Compositions closer than a fiftieth of the narrowest width are drawn as one at their
  // centroid: the sum of their Gaussians differs from it by less than 3e-4 of its height,
  // and a protein's hundred thousand compositions shrink to a few thousand peaks.
  TIsotopePattern fine =
      GroupedCompositions(elements, kPatternThreshold,
                          static_cast<double>(lightest) / resolvingPower / kProfileMerge, limit);
  if (fine.Refusal == kTooManyFinePeaks) {
    // Whole nucleon numbers from this resolving power down.
    const double widest = std::floor(static_cast<double>(lightest) / kWholeBinThreshold);
    fine.Refusal =
        "The isotope pattern has more than 1000000 peaks at this resolving power: a "
        "profile at a resolving power of " +
        FormatGeneral(widest) + " or less is drawn from whole nucleon numbers";
  }
  return fine;
}
