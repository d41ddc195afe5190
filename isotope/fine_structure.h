#pragma once
// The fine structure of a molecule: its isotopic compositions (a count of every isotope of
// every element) one by one, each at its exact mass with its exact probability. Enumerated by
// IsoSpec's threshold generator, fed the masses and abundances of our element table.
//
// Only this unit knows IsoSpec; the rest of the engine sees compositions as peaks.

#include <cstddef>
#include <vector>

#include "isotope/isotope_pattern.h"
#include "isotope/nucleon_bins.h"

// Every isotopic composition of `elements` whose probability is at least `fraction` (0..1) of
// the most probable composition's: Mass its exact mass in daltons, Intensity its probability
// (a fraction of the whole; abundances count by their ratios, as the table need not make them
// add up to 1), in the order IsoSpec finds them. Isotopes of abundance 0 take no part, so an
// element of one isotope (or one labelled nuclide) adds its mass to every composition. Without
// elements: one composition at mass 0 of probability 1. Refused with kTooManyFinePeaks when
// there are more than `limit` of them, found out before the work grows with their number (a
// million compositions of one element already take 100 ms): when the elements' own
// compositions that could take part, estimated, exceed twice `limit`, nothing is enumerated at
// all. Refused as UsableIsotopes refuses an element.
//   C2H6O at 1e-5 -> 46.0419 (the most probable), 47.0452 (one 13C: 2.16 % of it),
//   48.0461 (one 18O: 0.21 %), 47.0481 (one D: 0.069 %), 47.0461 (one 17O: 0.038 %), ...
TFineStructure IsotopicCompositions(const std::vector<TElementAtoms>& elements, double fraction,
                                    std::size_t limit);

// The compositions of IsotopicCompositions (at most `limit`, refused as it refuses), grouped as
// CombinePeaks groups them at `threshold` daltons, heaviest first: put in order and grouped as
// IsoSpec's doubles, only the groups widened.
TIsotopePattern GroupedCompositions(const std::vector<TElementAtoms>& elements, double fraction,
                                    double threshold, std::size_t limit = kMaxFinePeaks);
