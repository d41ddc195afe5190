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

// What CombinedPattern (with "Use" checked) or FineStructure (without) gives, computed from
// every composition: at `threshold` of 0.5 Da or more the molecule's compositions grouped by
// CombinePeaks; below 0.5 Da, and for the fine structure, every element's compositions grouped
// at 0.5 Da first and their combinations after. As in the engine, compositions below 1e-15
// of the whole, and clusters and combinations below 1e-12 of the best, decide no group. Peaks below
// kPatternThreshold of the largest are left out; heaviest first; probabilities of the whole.
// Nothing when the molecule has more than `limit` compositions.
std::optional<TPeakList> Pattern(const std::vector<TElementAtoms>& elements, bool combine,
                                 double threshold, std::size_t limit);

// Where two patterns (probabilities, any order) differ by more than a chemist would see: a
// peak of at least 0.01 % of the largest in either without a peak in the other within 1 mDa
// and 0.05 percentage points of the largest. Nothing when they agree.
//   "no peak at 181.0669 (6.8560 %): the nearest is 181.0697 (6.8560 %)"
std::optional<std::string> PatternDifference(const TPeakList& tested, const TPeakList& exact);

}  // namespace plain
