#pragma once
// Explanations of found values other than solvents, each tried on its own: a non-combustible
// residue (silica, a metal salt, ash) that dilutes every element alike, and a formula off by a
// small change (a methylene, two hydrogens, an oxygen).

#include <optional>
#include <string>
#include <vector>

#include "chem/element_table.h"
#include "fit/solvate_set_fit.h"

// A residue is stated to 0.1 %; below half a percent it is not told from the scatter, and
// above a fifth of the sample it is not a compound that was analysed.
inline constexpr double kMinResidue = 0.005;
inline constexpr double kMaxResidue = 0.20;

// The fraction r of inert residue that best explains the found values, every calculated value
// times (1 − r): least squares gives 1 − r = Σ found·own / Σ own². Nullopt when r is not
// between kMinResidue and kMaxResidue.
//   own C 70, H 10, found 66.5, 9.5 -> 0.05
std::optional<double> FitResidue(const TFitCompound& compound);

// The residue as stated (percent with one decimal): 0.0512 -> 5.1.
double StatedResiduePercent(double fraction);

// A change of the formula: what it adds (negative counts remove).
struct TFormulaChange {
  const char* Name;  // "+CH2"
  TAtoms Delta;
};

// +CH2, −CH2, +H2, −H2, +O, −O, in this order. Water and HCl are not among them: they are a
// solvate and a salt former.
const std::vector<TFormulaChange>& FormulaChanges();

// The compound's atoms with `change` applied; nullopt when a count would fall below 0.
std::optional<TAtoms> ChangedAtoms(const TAtoms& atoms, const TFormulaChange& change);

// The percentages of `elements` in a composition, with the masses of `table` (symbols it
// lacks weigh nothing).
std::vector<double> PercentagesOf(const TAtoms& atoms, const std::vector<std::string>& elements,
                                  const TAtomTable& table);

// A composition in Hill order, as journals print it: C8H9NO, C15H25NO, ClH.
std::string HillText(const TAtoms& atoms);
