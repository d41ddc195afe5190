#pragma once
// The isotope pattern done the plain way, for small formulas: every isotopic composition of
// every element listed one by one with its multinomial probability, every composition of the
// molecule as one product of them, and the grouping walked over all of them. Nothing is left
// out, so it is the exact pattern against which the engine (isotope/isotope_pattern.h) is
// held; it grows as the product of the elements' composition counts.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "isotope/isotope_pattern.h"

namespace plain {

// Every isotopic composition of `count` atoms of an element: mass (daltons) and probability
// (the abundances are taken relative to their sum), in no particular order. Isotopes of
// abundance 0 take no part.
TPeakList ElementCompositions(const std::vector<TIsotopeIni>& isotopes, int count);

// How many compositions the molecule has: the product over the elements of
// C(count + isotopes - 1, isotopes - 1), as a double.
double CompositionCount(const std::vector<TElementAtoms>& elements);

// Every isotopic composition of the molecule, one product of one composition per element:
// mass (daltons) and probability. Nothing when there are more than `limit`.
std::optional<TPeakList> Compositions(const std::vector<TElementAtoms>& elements,
                                      std::size_t limit);

// The compositions of at least `fraction` of the most probable one, for molecules with too
// many compositions to list them all (insulin has 1.6e12): each element's compositions are
// all listed, those below `fraction` of the element's best dropped (with the other elements
// at their best they would already fall short), and the products are formed from the most
// probable down, each dropped as soon as it cannot reach `fraction` of the best. Heaviest
// first.
TPeakList FineStructure(const std::vector<TElementAtoms>& elements, double fraction);

// The exact nucleon bins from every composition: per nucleon number (Σ count × the isotope's
// whole distance from the element's lightest isotope), the total probability at the
// probability-weighted mean mass. Heaviest first. Nothing beyond `limit` compositions.
std::optional<TPeakList> NucleonBins(const std::vector<TElementAtoms>& elements, std::size_t limit);

// What CombinedPattern (with "Use" checked) or FineStructure (without) gives, from every
// composition: not combined, the compositions of at least kPatternThreshold of the best;
// combined below 0.5 Da, those grouped by CombinePeaks; from 0.5 Da on, the nucleon bins of at
// least kPatternThreshold of the best bin grouped by CombinePeaks over their centroids. Groups
// below kPatternThreshold of the largest are left out; heaviest first; probabilities of the
// whole. Nothing when the molecule has more than `limit` compositions.
std::optional<TPeakList> Pattern(const std::vector<TElementAtoms>& elements, bool combine,
                                 double threshold, std::size_t limit);

// The same from listings made elsewhere (FineStructure above, or bins from a convolution):
// `fine` grouped below 0.5 Da, `bins` from 0.5 Da on, as Pattern does.
TPeakList Grouped(TPeakList fine, TPeakList bins, double threshold);

// Where two patterns (probabilities, any order) differ by more than a chemist would see: a
// peak of at least 0.01 % of the largest in either without a peak in the other within 1 mDa
// and 0.05 percentage points of the largest. Nothing when they agree.
//   "no peak at 181.0669 (6.8560 %): the nearest is 181.0697 (6.8560 %)"
std::optional<std::string> PatternDifference(const TPeakList& tested, const TPeakList& exact);

}  // namespace plain
