#pragma once
// The masses a mass spectrometrist reads off a formula: the monoisotopic mass, the average mass
// (the molecular weight) and, for an ion, its formula and monoisotopic m/z.

#include <optional>
#include <string>
#include <vector>

#include "chem/composition.h"
#include "chem/element_table.h"
#include "isotope/ion.h"
#include "isotope/isotope_peak.h"

struct TMolecularMasses {
  // Of the molecule M, daltons: every atom as its element's most abundant isotope; none when
  // an element has no isotope list or a count is not whole.
  std::optional<double> Monoisotopic;
  // Of the molecule M, daltons: Σ count × atomic mass, the molecular weight.
  double Average = 0.0;
  // The ion's composition (M itself for the neutral molecule) and its Hill formula.
  TComposition IonAtoms;
  std::string IonFormula;
  // The ion's monoisotopic m/z (its formula's monoisotopic mass less the charge's electrons, per
  // charge); the monoisotopic mass itself for the neutral molecule. None with Monoisotopic.
  std::optional<double> MonoisotopicMz;
};

// The masses of `molecule` (every symbol in `atoms`) as `ion`. None, with `error` set, when the
// ion cannot be made from the molecule (IonComposition).
//   C8H9NO, [M+H]+ -> Monoisotopic 135.068414, Average 135.166, IonFormula "C8H10NO",
//                     MonoisotopicMz 136.075690
std::optional<TMolecularMasses> MolecularMasses(const TComposition& molecule, const TIon& ion,
                                                const TAtomTable& atoms, std::string& error);

// The lines above the pattern's table: "Monoisotopic Mass: 135.0684" for the neutral molecule,
// "Monoisotopic m/z: 136.0757" for an ion ("0.0000"; the line is left out without a
// monoisotopic mass), then "Average Mass: 135.166" (the general format, as the molecular
// weight is printed). The user's decimal separator throughout.
std::vector<std::string> MolecularMassLines(const TMolecularMasses& masses, const TIon& ion);

// The mass of the tallest peak of a pattern (its centroid in a combined pattern); none for an
// empty list. The first of equally tall peaks.
std::optional<double> MostAbundantMass(const TPeakList& peaks);
