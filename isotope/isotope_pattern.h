#pragma once
// The isotope pattern of a formula as values: the fine structure (every isotopic composition
// at its exact mass) and the combined peaks. Calculate Mass prints them; ion and profile
// calculations build on them.
//
// Combining is one rule, CombinePeaks, over one of two listings: from the heaviest peak down,
// each group takes every peak less than the threshold below its heaviest one, at the
// probability-weighted centroid. Below 0.5 Da it groups the fine structure as listed (only
// compositions of at least kPatternThreshold of the most probable one take part). At 0.5 Da
// and wider it groups whole nucleon bins (all compositions of one nucleon number, at their
// exact probability and centroid), those of at least kPatternThreshold of the most probable
// bin, each joining a group as a unit: no bin is ever split, and no model of a bin's spread
// is needed.
//
// Probabilities are exact to rounding for every count: nothing is cut for its rank or for the
// number of combinations.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "isotope/isotope_peak.h"
#include "isotope/nucleon_bins.h"

// Peaks below this fraction of the most probable peak are left out of every pattern (the
// "Threshold %" line shows it in percent: 0.001).
inline constexpr double kPatternThreshold = 0.00001;

// The most peaks the fine structure may list: beyond, it is refused with kTooManyFinePeaks,
// and so is a pattern combined below 0.5 Da from it.
inline constexpr std::size_t kMaxFinePeaks = 1000000;

inline constexpr const char* kTooManyFinePeaks =
    "The isotope pattern has more than 1000000 peaks: combine them at a wider threshold "
    "(0.5 Da, say) to see it";

// From this threshold on, in daltons, peaks are combined from whole nucleon bins.
inline constexpr double kWholeBinThreshold = 0.5;

struct TIsotopePattern {
  // Mass: centroid in daltons; Intensity: probability, a fraction of the whole (0..1).
  // Heaviest first unless said otherwise. Empty when refused.
  TPeakList Peaks;
  // Set when no pattern can be given: a refusal of NucleonBins or UsableIsotopes, or
  // kTooManyFinePeaks.
  std::optional<std::string> Refusal;
};

// The fine structure as it is enumerated, in double precision (WidenedPeaks where extended
// precision is wanted).
struct TFineStructure {
  // Mass: exact mass of a composition in daltons; Intensity: its probability (0..1). In no
  // particular order. Empty when refused.
  TFinePeakList Peaks;
  // Set when no fine structure can be given: a refusal of UsableIsotopes, or kTooManyFinePeaks.
  std::optional<std::string> Refusal;
};

// The fine structure: every isotopic composition whose probability is at least
// kPatternThreshold of the most probable composition's, at its exact mass, in no particular
// order. Refused (kTooManyFinePeaks) when there are more than `limit`. Without elements: one
// peak at mass 0, probability 1.
//   C2HO11S4F4 -> 404.8338 (the most probable), 406.8296 (one 34S: 17.9 % of it),
//   405.8332 (one 13C: 3.16 %), 406.8380 (one 18O: 2.26 %), ...
TFineStructure FineStructure(const std::vector<TElementAtoms>& elements,
                             std::size_t limit = kMaxFinePeaks);

// The nucleon bins of at least kPatternThreshold of the most probable bin, each at its
// centroid with its exact probability, heaviest first.
//   C6H12O6 -> ..., 181.0668 (0.0633), 180.0634 (0.9226)
TIsotopePattern NucleonPattern(const std::vector<TElementAtoms>& elements);

// The combined pattern at `threshold` daltons (more than 0): below kWholeBinThreshold the fine
// structure grouped, from kWholeBinThreshold on NucleonPattern grouped; every group of at
// least kPatternThreshold of the most probable one, heaviest first. Refused as FineStructure
// or NucleonBins are.
//   C6H4Br2 at 0.5 -> ..., 235.8659 (the most probable), 233.8680, ...
//   C12O12Ru3 at 0.5 -> 634.656 at 37.4 % of the most probable, ...
TIsotopePattern CombinedPattern(const std::vector<TElementAtoms>& elements, double threshold);

// NucleonPattern's bins grouped at `threshold` daltons (kWholeBinThreshold or more) as
// CombinedPattern groups them, for one set of bins grouped at several thresholds.
TIsotopePattern CombinedBins(TIsotopePattern bins, double threshold);

// The peaks a profile at `resolvingPower` is drawn from: where even its narrowest width, the
// lightest bin's mass / resolvingPower, is at least kWholeBinThreshold, the nucleon bins
// (NucleonPattern; the fine structure would melt into them); else the fine structure, its
// compositions closer than a fiftieth of that width drawn as one at their centroid (the
// profile moves by less than 3e-4 of its height), heaviest first; and when the fine structure
// has more than `limit` peaks, a refusal that names the resolving power at which the profile
// is drawn from the bins.
//   C6666H10472N1833O1994S56 (150 kDa) at R 100000 -> its nucleon bins (widths of 1.5 Da)
TIsotopePattern ProfilePattern(const std::vector<TElementAtoms>& elements, double resolvingPower,
                               std::size_t limit = kMaxFinePeaks);
