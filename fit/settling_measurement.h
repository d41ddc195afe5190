#pragma once
// The measurement that would settle an ambiguous verdict: the element not measured that tells
// the two leading explanations apart, and the ¹H NMR signal of each of their solvents.

#include <optional>
#include <string>
#include <vector>

#include "chem/element_table.h"
#include "fit/solvate_advice.h"
#include "fit/solvate_set_fit.h"

// One of the two leading explanations, as the measurement sets it against the other.
struct TSettledRow {
  const TSuggestion& Suggestion;
  const TAtoms& Whole;  // every atom of the explanation, the compound's included
  double Scale = 1.0;   // the burning share of the sample (a residue leaves less)
};

// Whether `a` and `b` are one name, letters A to Z in any case: "dcm" and "DCM".
bool SameName(const std::string& a, const std::string& b);

// What would tell `a` from `b`, for the compound of formula `compoundHill` with the measured
// `elements`: the element not measured whose percentage (scaled by each row's Scale) differs
// most between them, by 0.5 % or more, with its line naming what each row adds to
// `compoundHill` ("Cl would tell them apart: 5.93 % for ·0.25CH2Cl2, 0 for ·0.5H2O"); and for
// each solvent of `a`, then of `b`, its NMR lines (the signals of its name when one is named
// so, else every signal of its formula), each line once. nullopt when there is neither.
std::optional<TSettle> SettlingMeasurement(const TSettledRow& a, const TSettledRow& b,
                                           const std::string& compoundHill,
                                           const std::vector<std::string>& elements,
                                           const TAtomTable& atoms);
