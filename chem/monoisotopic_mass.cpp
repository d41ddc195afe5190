/*
 * Adds up count times isotope mass over a composition, giving no value at the first entry it
 * cannot use.
 */
#include "chem/monoisotopic_mass.h"

#include <cmath>

const TIsotopeIni* MostAbundantIsotope(const TAtomIni& atom) {
  if (!atom.Isotopes) return nullptr;
  const TIsotopeIni* best = nullptr;
  for (const TIsotopeIni& isotope : *atom.Isotopes)
    if (isotope.Abundance > 0.0 && (best == nullptr || isotope.Abundance > best->Abundance))
      best = &isotope;
  return best;
}

std::optional<double> MonoisotopicMass(const TComposition& composition, const TAtomTable& atoms) {
  double sum = 0.0;
  bool anyAtom = false;
  for (const TElementCount& entry : composition.Items()) {
    // The isfinite test is needed beside the floor: an infinite count equals its own floor and
    // would pass as whole.
    if (!(std::isfinite(entry.Count) && entry.Count == std::floor(entry.Count)))
      return std::nullopt;
    const TAtomIni* atom = atoms.FindAtom(entry.Symbol);
    if (atom == nullptr) return std::nullopt;
    const TIsotopeIni* isotope = MostAbundantIsotope(*atom);
    if (isotope == nullptr) return std::nullopt;
    sum += entry.Count * isotope->Mass;
    // A zero count passes the checks and adds nothing, so C0 alone ends as no mass, not as 0.
    anyAtom = anyAtom || entry.Count > 0.0;
  }
  if (!anyAtom) return std::nullopt;
  return sum;
}
