/*
 * Supplies the arithmetic for explaining found values without a solvent. A residue is fitted
 * directly to the compound's percentages, while a formula change goes from FormulaChanges through
 * ChangedAtoms to PercentagesOf, whose result can be set against the found values. HillText writes
 * the resulting atoms.
 */
#include "fit/rival_explanations.h"

#include <cmath>

#include "chem/composition.h"
#include "chem/numbers.h"

std::optional<double> FitResidue(const TFitCompound& compound) {
  double cross = 0.0, square = 0.0;
  for (std::size_t e = 0; e < compound.Own.size(); ++e) {
    cross += compound.Found[e] * compound.Own[e];
    square += compound.Own[e] * compound.Own[e];
  }
  // Without any calculated percentage there is nothing to scale, and the division below would have
  // a zero divisor.
  if (!(square > 0.0)) return std::nullopt;
  const double r = 1.0 - cross / square;
  // Written as a negated range so that a NaN is refused as well.
  if (!(r >= kMinResidue && r <= kMaxResidue)) return std::nullopt;
  return r;
}

double StatedResiduePercent(double fraction) {
  return std::round(fraction * 1000.0) / 10.0;
}

const std::vector<TFormulaChange>& FormulaChanges() {
  static const std::vector<TFormulaChange> changes = {
      {"+CH2", {{"C", 1}, {"H", 2}}},
      {"-CH2", {{"C", -1}, {"H", -2}}},
      {"+H2", {{"H", 2}}},
      {"-H2", {{"H", -2}}},
      {"+O", {{"O", 1}}},
      {"-O", {{"O", -1}}},
  };
  return changes;
}

std::optional<TAtoms> ChangedAtoms(const TAtoms& atoms, const TFormulaChange& change) {
  TAtoms changed = atoms;
  for (const auto& [symbol, count] : change.Delta) {
    double& total = changed[symbol];
    total += count;
    // The 1e-9 margin absorbs rounding. CH4 with -CH2 reaches C 0, which is erased, and H 2; a
    // second -CH2 would take C to -1 and give nullopt.
    if (total < -1e-9) return std::nullopt;
    if (std::fabs(total) <= 1e-9) changed.erase(symbol);
  }
  return changed;
}

std::vector<double> PercentagesOf(const TAtoms& atoms, const std::vector<std::string>& elements,
                                  const TAtomTable& table) {
  double weight = 0.0;
  for (const auto& [symbol, count] : atoms)
    if (const TAtomIni* atom = table.FindAtom(symbol)) weight += count * atom->Mass;
  // When no symbol has a mass, a divisor of 1 yields zeros instead of a division by zero.
  if (!(weight > 0.0)) weight = 1.0;
  std::vector<double> percent;
  for (const std::string& symbol : elements) {
    const auto found = atoms.find(symbol);
    const TAtomIni* atom = table.FindAtom(symbol);
    percent.push_back(found == atoms.end() || atom == nullptr
                          ? 0.0
                          : found->second * atom->Mass / weight * 100.0);
  }
  return percent;
}

std::string HillText(const TAtoms& atoms) {
  TComposition present;
  for (const auto& [symbol, count] : atoms)
    if (count > 0.0) present.Add(symbol, count);
  std::string text = HillFormula(present);
  const char separator = DecimalSeparator();
  if (separator != '.')
    for (char& c : text)
      if (c == separator) c = '.';
  return text;
}
