/*
 * Compares two explanations and collects what a further measurement could show. The unmeasured
 * element with the widest gap in percentage gives the Line, and the solvents of both rows give the
 * NMR lines. Either finding alone is enough for a result.
 */
#include "fit/settling_measurement.h"

#include <algorithm>
#include <cmath>

#include "chem/numbers.h"
#include "fit/nmr_shifts.h"
#include "fit/rival_explanations.h"

namespace {

// What a row adds, as a formula names it: "·0.25CH2Cl2"; the whole formula when it is not
// the compound's with more.
std::string Added(const TSuggestion& s, const std::string& compoundHill) {
  // The length test makes the compound alone return its whole formula, not an empty text. With
  // "C8H9NO" as the compound, "C8H9NO·0.5H2O" gives "·0.5H2O".
  return s.Formula.size() > compoundHill.size() &&
                 s.Formula.compare(0, compoundHill.size(), compoundHill) == 0
             ? s.Formula.substr(compoundHill.size())
             : s.Formula;
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<TSettle> SettlingMeasurement(const TSettledRow& a, const TSettledRow& b,
                                           const std::string& compoundHill,
                                           const std::vector<std::string>& elements,
                                           const TAtomTable& atoms) {
  TSettle settle;
  auto percent = [&](const TSettledRow& row, const std::string& symbol) {
    // Whole knows nothing of a residue, so Scale lowers the percentage here: 10 % at Scale 0.95
    // becomes 9.5 %.
    const std::vector<double> p = PercentagesOf(row.Whole, {symbol}, atoms);
    return p[0] * row.Scale;
  };
  // Only the symbols matter here: the union lets an element present in just one row be compared
  // with 0 in the other.
  TAtoms symbols = a.Whole;
  for (const auto& [symbol, count] : b.Whole) symbols[symbol] += count;
  // Starting just under 0.5 lets a gap of exactly 0.5 count. Afterwards it holds the widest gap so
  // far, and an equal gap does not replace the earlier element.
  double widest = 0.5 - 1e-9;
  for (const auto& [symbol, unused] : symbols) {
    if (std::find(elements.begin(), elements.end(), symbol) != elements.end()) continue;
    const double pa = percent(a, symbol), pb = percent(b, symbol);
    if (std::fabs(pa - pb) <= widest) continue;
    widest = std::fabs(pa - pb);
    settle.Element = symbol;
    settle.Values = {pa, pb};
  }
  auto value = [](double p) { return p == 0.0 ? std::string("0") : FormatF2(p) + " %"; };
  if (!settle.Element.empty())
    settle.Line = settle.Element + " would tell them apart: " + value(settle.Values[0]) + " for " +
                  Added(a.Suggestion, compoundHill) + ", " + value(settle.Values[1]) + " for " +
                  Added(b.Suggestion, compoundHill);
  for (const TSettledRow* row : {&a, &b})
    for (const TAdvisedSolvent& solvent : row->Suggestion.Solvents) {
      std::vector<TNmrSignal> signals = NmrSignalsOf(solvent.Formula);
      // Solvents of one formula can have different signals, so those matching a listed name are
      // preferred; without a match, every signal of the formula stays.
      std::vector<TNmrSignal> named;
      for (const TNmrSignal& signal : signals)
        for (const std::string& name : solvent.Names)
          if (SameName(name, signal.Name)) named.push_back(signal);
      if (!named.empty()) signals = named;
      for (const TNmrSignal& signal : signals) {
        const std::string line = NmrLine(signal, solvent.Amount, signals.size() > 1);
        // A solvent present in both rows at the same amount would otherwise repeat its line.
        if (std::find(settle.Nmr.begin(), settle.Nmr.end(), line) == settle.Nmr.end())
          settle.Nmr.push_back(line);
      }
    }
  if (settle.Element.empty() && settle.Nmr.empty()) return std::nullopt;
  return settle;
}
