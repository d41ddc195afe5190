#pragma once
// The isotope pattern of a formula as values: the combined peaks (groups of isotopic
// compositions closer than a threshold, at their centroid mass) and the fine structure (every
// combination of one isotope cluster per element). Calculate Mass prints them; ion and
// profile calculations build on them.
//
// Grouping follows CombinePeaks: from the heaviest composition down, each group takes every
// composition less than the threshold below its heaviest one; a group's mass is the
// probability-weighted mean of its compositions. Compositions below kCompositionFloor (1e-15
// of the whole) take no part: otherwise the all-heavy composition (13C6D6 of benzene, 1e-36)
// would decide which nucleon numbers a threshold of more than 1 Da puts together. Where a
// molecule has too many compositions to follow one by one and whole nucleon bins do not
// decide the groups, each bin's compositions are taken as a normal spread (7 standard
// deviations either side of its centroid), integrated over each group.
//
// Probabilities are exact to rounding for every count: nothing is cut for its rank or for
// the number of combinations, and no quantity the pattern does not need (a multinomial count,
// a power of an abundance) is ever formed on its own.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "isotope/isotope_peak.h"
#include "isotope/nucleon_bins.h"

// Peaks below this fraction of the most probable peak are left out of every pattern (the
// "Threshold %" line shows it in percent: 0.001).
inline constexpr double kPatternThreshold = 0.00001;

// The most peaks a pattern may list (the fine structure, or groups at a narrow threshold of a
// molecule of millions of daltons): beyond, it is refused with kTooManyFinePeaks.
inline constexpr std::size_t kMaxFinePeaks = 1000000;

inline constexpr const char* kTooManyFinePeaks =
    "The isotope pattern has more than 1000000 peaks: combine them at a wider threshold "
    "(0.5 Da, say) to see it";

struct TIsotopePattern {
  // Mass: centroid in daltons; Intensity: probability, a fraction of the whole (0..1).
  // Heaviest first. Empty when refused.
  TPeakList Peaks;
  // Set when no pattern can be given: a refusal of NucleonBins, or kTooManyFinePeaks.
  std::optional<std::string> Refusal;
};

// The combined pattern: the compositions grouped at `threshold` daltons (more than 0), every
// group of at least kPatternThreshold of the most probable one. Refused (kTooManyFinePeaks)
// when the groups would be more than kMaxFinePeaks. Below 0.5 Da the groups are
// made from the fine structure, as Calculate Mass merges it when a narrow threshold is typed.
//   C6H4Br2 at 0.5 -> ..., 235.8659 (the most probable), 233.8680, ...
//   C12O12Ru3 at 0.5 -> 634.656 at 37.4 % of the most probable, ...
TIsotopePattern CombinedPattern(const std::vector<TElementAtoms>& elements, double threshold);

// One element's isotope clusters: its compositions grouped at 0.5 Da, centroid masses, every
// cluster of at least `floor` times the most probable one. Heaviest first.
//   O6 -> ..., 97.9737 (0.01215), 96.9737 (0.00225), 95.9695 (0.98551)
TIsotopePattern ElementClusters(const TElementAtoms& element, double floor);

// The fine structure: every combination of one cluster per element (ElementClusters) whose
// probability is at least kPatternThreshold of the most probable combination; mass the sum of
// the clusters' centroids, probability the product. Refused (kTooManyFinePeaks) when more than
// `limit` combinations remain. Without elements: one peak at mass 0, probability 1.
TIsotopePattern FineStructure(const std::vector<TElementAtoms>& elements,
                              std::size_t limit = kMaxFinePeaks);
