#pragma once
// The monoisotopic mass of a composition: every atom taken as the most abundant isotope of its
// element (12C, 1H, 11B, 35Cl, 56Fe ...), the mass a high-resolution spectrum shows for the
// lightest intense peak of an ordinary organic molecule.

#include <optional>

#include "chem/composition.h"
#include "chem/element_table.h"

// The most abundant isotope of an element, the first in table order among equally abundant
// ones; nullptr when the element has no isotope list, an empty one, or none with an abundance
// above 0.
const TIsotopeIni* MostAbundantIsotope(const TAtomIni& atom);

// Σ count × mass of the most abundant isotope, daltons. None when the composition holds no atom
// (empty, or C0), when the table lacks a symbol or an element has no most abundant isotope, or when
// a count is not a whole number (an isotopic species has whole atoms: C8H9NO(H2O)0.5 has none).
//   C8H9NO -> 8 × 12 + 9 × 1.0078250319 + 14.00307400425 + 15.9949146193 = 135.06841391
std::optional<double> MonoisotopicMass(const TComposition& composition, const TAtomTable& atoms);
