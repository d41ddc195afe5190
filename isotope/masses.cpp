/*
 * Sums a composition's atoms into the masses of a molecule and its ion, and words them as lines.
 * MolecularMasses first has IonComposition make the ion's atoms and stops if that fails; it then
 * sums over the molecule's atoms for daltons and over the ion's for m/z. The average uses the
 * table's atomic masses, the mean its isotope lists, so the mean can be absent while the average
 * is filled. MolecularMassLines leaves out the lines of absent values.
 */
#include "isotope/masses.h"

#include <cmath>

#include "chem/monoisotopic_mass.h"
#include "chem/numbers.h"

namespace {

// Σ count × atomic mass, daltons; symbols the table lacks add nothing.
double AverageMass(const TComposition& composition, const TAtomTable& atoms) {
  double sum = 0.0;
  for (const TElementCount& item : composition.Items())
    if (const TAtomIni* atom = atoms.FindAtom(item.Symbol)) sum += item.Count * atom->Mass;
  return sum;
}

// Σ count × the element's mean isotopic mass: the mean of the composition's isotope
// distribution, which is the sum of independent atoms' means. Only whole atoms make one.
std::optional<double> MeanMass(const TComposition& composition, const TAtomTable& atoms) {
  long double sum = 0.0L;
  bool anyAtom = false;
  for (const TElementCount& item : composition.Items()) {
    // A fractional count such as 1.9 differs from its truncation, 1, and ends the mean here,
    // whereas AverageMass takes it as it is.
    if (item.Count != std::trunc(item.Count)) return std::nullopt;
    // A count of 0 passes the whole-number test but is no atom, so an empty or all-zero
    // composition gives none instead of a mean of 0.
    anyAtom = anyAtom || item.Count > 0.0;
    const TAtomIni* atom = atoms.FindAtom(item.Symbol);
    if (atom == nullptr || !atom->Isotopes) return std::nullopt;
    long double weighted = 0.0L;
    long double abundance = 0.0L;
    for (const TIsotopeIni& isotope : *atom->Isotopes)
      if (isotope.Abundance > 0.0) {
        weighted += static_cast<long double>(isotope.Mass) * isotope.Abundance;
        abundance += isotope.Abundance;
      }
    if (!(abundance > 0.0L)) return std::nullopt;
    // Dividing by the summed abundance means the abundances need not add up to 100: masses 10 and
    // 11 at 20 and 80 give (200 + 880) / 100 = 10.8. The check above keeps the divisor above 0.
    sum += item.Count * (weighted / abundance);
  }
  if (!anyAtom) return std::nullopt;
  return static_cast<double>(sum);
}

}  // namespace

std::optional<TMolecularMasses> MolecularMasses(const TComposition& molecule, const TIon& ion,
                                                const TAtomTable& atoms, std::string& error) {
  auto ionAtoms = IonComposition(molecule, ion, error);
  if (!ionAtoms) return std::nullopt;
  TMolecularMasses masses;
  masses.Monoisotopic = MonoisotopicMass(molecule, atoms);
  masses.Average = AverageMass(molecule, atoms);
  masses.NuclideMasses = HasNuclideMasses(molecule, atoms);
  masses.AverageMz =
      ion.Neutral() ? masses.Average : MassToCharge(AverageMass(*ionAtoms, atoms), ion.Charge);
  masses.Mean = MeanMass(molecule, atoms);
  // The ion's mean is tried only when the molecule has one, and it can still be missing when the
  // ion's own atoms bring in an element without usable isotopes.
  if (masses.Mean) {
    if (ion.Neutral()) {
      masses.MeanMz = masses.Mean;
    } else if (const auto ionMean = MeanMass(*ionAtoms, atoms)) {
      masses.MeanMz = MassToCharge(*ionMean, ion.Charge);
    }
  }
  masses.Formula = HillFormula(molecule);
  masses.IonFormula = HillFormula(*ionAtoms);
  if (masses.Monoisotopic)
    if (const auto ionMass = MonoisotopicMass(*ionAtoms, atoms))
      masses.MonoisotopicMz = MassToCharge(*ionMass, ion.Charge);
  // Must stay last: the sums and the Hill formula above still read ionAtoms, which the move
  // empties.
  masses.IonAtoms = std::move(*ionAtoms);
  return masses;
}

std::vector<std::string> MolecularMassLines(const TMolecularMasses& masses, const TIon& ion) {
  std::vector<std::string> lines;
  if (masses.MonoisotopicMz)
    lines.push_back((ion.Neutral() ? "Monoisotopic Mass: " : "Monoisotopic m/z: ") +
                    FormatF4(*masses.MonoisotopicMz));
  lines.push_back((ion.Neutral() ? "Average Mass: " : "Average Mass (M): ") +
                  MolecularWeightText(masses.Average, masses.NuclideMasses));
  if (masses.Mean) lines.push_back("Mean Mass (pattern): " + FormatF4(*masses.Mean));
  // For the neutral molecule both m/z values equal the masses already listed.
  if (ion.Neutral()) return lines;
  lines.push_back("Average m/z: " + FormatF4(masses.AverageMz));
  if (masses.MeanMz) lines.push_back("Mean m/z (pattern): " + FormatF4(*masses.MeanMz));
  return lines;
}

std::optional<double> MostAbundantMass(const TPeakList& peaks) {
  const TIsotopePeak* best = nullptr;
  for (const TIsotopePeak& peak : peaks)
    if (best == nullptr || peak.Intensity > best->Intensity) best = &peak;
  if (best == nullptr) return std::nullopt;
  return static_cast<double>(best->Mass);
}
