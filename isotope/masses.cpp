#include "isotope/masses.h"

#include "chem/monoisotopic_mass.h"
#include "chem/numbers.h"

std::optional<TMolecularMasses> MolecularMasses(const TComposition& molecule, const TIon& ion,
                                                const TAtomTable& atoms, std::string& error) {
  auto ionAtoms = IonComposition(molecule, ion, error);
  if (!ionAtoms) return std::nullopt;
  TMolecularMasses masses;
  masses.Monoisotopic = MonoisotopicMass(molecule, atoms);
  for (const TElementCount& item : molecule.Items())
    if (const TAtomIni* atom = atoms.FindAtom(item.Symbol))
      masses.Average += item.Count * atom->Mass;
  masses.IonFormula = HillFormula(*ionAtoms);
  if (masses.Monoisotopic)
    if (const auto ionMass = MonoisotopicMass(*ionAtoms, atoms))
      masses.MonoisotopicMz = MassToCharge(*ionMass, ion.Charge);
  masses.IonAtoms = std::move(*ionAtoms);
  return masses;
}

std::vector<std::string> MolecularMassLines(const TMolecularMasses& masses, const TIon& ion) {
  std::vector<std::string> lines;
  if (masses.MonoisotopicMz)
    lines.push_back((ion.Neutral() ? "Monoisotopic Mass: " : "Monoisotopic m/z: ") +
                    FormatF4(*masses.MonoisotopicMz));
  lines.push_back("Average Mass: " + FormatGeneral(masses.Average));
  return lines;
}

std::optional<double> MostAbundantMass(const TPeakList& peaks) {
  const TIsotopePeak* best = nullptr;
  for (const TIsotopePeak& peak : peaks)
    if (best == nullptr || peak.Intensity > best->Intensity) best = &peak;
  if (best == nullptr) return std::nullopt;
  return static_cast<double>(best->Mass);
}
