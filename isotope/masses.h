#pragma once
// The masses a mass spectrometrist reads off a formula: the monoisotopic mass, the average mass
// (the molecular weight), the mean mass of the isotope pattern and, for an ion, its formula and
// its monoisotopic and average m/z.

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
  // True when Average is built with nuclide masses (HasNuclideMasses: CD3OD), and so printed
  // to kNuclideWeightDecimals decimals.
  bool NuclideMasses = false;
  // Of the ion: its formula's Σ count × atomic mass less the charge's electrons, per charge;
  // Average itself for the neutral molecule.
  double AverageMz = 0.0;
  // The exact mean of the molecule's isotope distribution, daltons: Σ count × the element's mean
  // isotopic mass (Σ mass × abundance / Σ abundance over its isotopes in the table). Where the
  // table's atomic masses are abridged standard weights it differs from Average: by 0.5 Da at
  // 44 kDa. None when an element has no isotope with an abundance above 0 or a count is
  // not whole (no isotope pattern).
  std::optional<double> Mean;
  // The same for the ion's isotope distribution, as m/z; Mean itself for the neutral molecule.
  std::optional<double> MeanMz;
  // The molecule's Hill formula: "C8H9NO".
  std::string Formula;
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
//                     MonoisotopicMz 136.075690, AverageMz 136.173451
std::optional<TMolecularMasses> MolecularMasses(const TComposition& molecule, const TIon& ion,
                                                const TAtomTable& atoms, std::string& error);

// The lines above the pattern's table, the user's decimal separator throughout. For the neutral
// molecule:
//   "Monoisotopic Mass: 135.0684" ("0.0000"; left out without a monoisotopic mass),
//   "Average Mass: 135.166" (the general format, as the molecular weight is printed),
//   "Mean Mass (pattern): 135.1635" ("0.0000"; left out without a mean).
// For an ion, the molecule's lines are named for it and the ion's follow:
//   "Monoisotopic m/z: 136.0757", "Average Mass (M): 135.166", "Mean Mass (pattern): 135.1635",
//   "Average m/z: 136.1735", "Mean m/z (pattern): 136.1709" (both "0.0000").
std::vector<std::string> MolecularMassLines(const TMolecularMasses& masses, const TIon& ion);

// The mass of the tallest peak of a pattern (its centroid in a combined pattern); none for an
// empty list. The first of equally tall peaks.
std::optional<double> MostAbundantMass(const TPeakList& peaks);
