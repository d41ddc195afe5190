/*
 * Reduces a parsed formula to one total per symbol and builds texts and masses from those totals.
 * SumAtoms walks the nested groups and fills a TComposition; the functions that take a parsed
 * formula call it afresh, while HillFormula and HasNuclideMasses take a composition the caller
 * already has. Masses come from the atom table by symbol, and a symbol it lacks adds nothing to a
 * weight. Only MolecularWeight reports such symbols, so it has to run before CHNMasses or
 * CompositionReport if their percentages are to be relied on.
 */
#include "chem/composition.h"

#include <algorithm>
#include <tuple>

#include "chem/abbreviations.h"
#include "chem/charge.h"
#include "chem/nuclide.h"
#include "chem/numbers.h"

// The index offered for a new symbol is the size of Items_ before the append, which is the
// position the new entry then takes. Entries are never removed or reordered, so stored indices
// stay valid.
void TComposition::Add(const std::string& symbol, double count) {
  const auto [it, inserted] = Index_.try_emplace(symbol, Items_.size());
  if (inserted) {
    Items_.push_back({symbol, count});
  } else {
    Items_[it->second].Count += count;
  }
}

// Each level is summed into its own `local` first, so its multiplier is applied once to the
// level's total and the enclosing levels multiply it again on the way out. In C2(H2O)3N the group
// gives H 2, O 1 locally and passes H 6, O 3 up. Reading symbols before groups is what puts N
// ahead of H.
void SumAtoms(const TCHNExp& exp, TComposition& target) {
  TComposition local;
  for (const TSymbolCount& item : exp.Symbols) local.Add(item.Symbol, item.Count);
  for (const TCHNExp& group : exp.Groups) SumAtoms(group, local);
  for (const TElementCount& entry : local.Items())
    target.Add(entry.Symbol, entry.Count * exp.Multiplier);
}

TComposition SumAtoms(const TCHNExp& exp) {
  TComposition composition;
  SumAtoms(exp, composition);
  return composition;
}

std::string FormulaText(const TCHNExp& exp, const std::string& separator) {
  const TComposition composition = SumAtoms(exp);
  const std::vector<TElementCount>& items = composition.Items();
  std::vector<std::string> counts;
  for (const TElementCount& entry : items)
    counts.push_back(entry.Count != 1.0 ? FormatGeneral(entry.Count, '.') : "");
  // A count of 1 is written where leaving it out would let the symbols that follow read as an
  // abbreviation: O with Ac 2 is O1Ac2, not OAc2 (acetate twice).
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!counts[i].empty()) continue;
    // Looks at the text as a reader would meet it from this symbol on, stopping once it holds 8
    // bytes. Later counts of 1 are still blank here, as the loop runs forward. For O 1, Ac 2
    // without a separator it is "OAc2".
    std::string ahead = items[i].Symbol + separator;
    for (std::size_t j = i + 1; j < items.size() && ahead.size() < 8; ++j)
      ahead.append(items[j].Symbol).append(counts[j]).append(separator);
    const TAbbreviation* abbreviation = LongestAbbreviation(ahead);
    // Only a name longer than the symbol itself would swallow what follows; a match no longer than
    // the symbol changes nothing.
    if (abbreviation != nullptr && abbreviation->Name.size() > items[i].Symbol.size())
      counts[i].assign(1, '1');
  }
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += items[i].Symbol + counts[i] + separator;
  return text + StoredChargeText(exp.Charge);
}

double MolecularWeight(const TCHNExp& exp, std::string& notes, const TAtomTable& atoms) {
  const TComposition composition = SumAtoms(exp);
  double sum = 0.0;
  for (const TElementCount& entry : composition.Items()) {
    if (const TAtomIni* atom = atoms.FindAtom(entry.Symbol)) {
      sum += entry.Count * atom->Mass;
    } else {
      if (!notes.empty()) notes += '\n';
      notes += "Undefined atom: " + entry.Symbol;
    }
  }
  return sum;
}

TCHNMasses CHNMasses(const TCHNExp& exp, const TAtomTable& atoms) {
  TCHNMasses masses;
  const TComposition composition = SumAtoms(exp);
  double weight = 0.0;
  for (const TElementCount& entry : composition.Items()) {
    const TAtomIni* atom = atoms.FindAtom(entry.Symbol);
    if (atom == nullptr) continue;
    const double mass = entry.Count * atom->Mass;
    weight += mass;
    // A labelled atom counts as its element, by its own mass: [13C] as carbon, D as hydrogen.
    const std::string element = ElementOfSymbol(entry.Symbol);
    if (element == "C") masses.C += mass;
    if (element == "H") masses.H += mass;
    if (element == "N") masses.N += mass;
  }
  // The weight is also 0 when all symbols are undefined or all counts are 0; the masses are then 0
  // too, and the percentages come out as 0.
  masses.MolecularWeight = weight == 0.0 ? 1.0 : weight;
  return masses;
}

std::string CompositionReport(const TCHNExp& exp, const TAtomTable& atoms) {
  const TComposition composition = SumAtoms(exp);
  std::string formula;
  double weight = 0.0;
  for (const TElementCount& entry : composition.Items()) {
    formula += entry.Symbol + FormatGeneral(entry.Count) + " ";
    if (const TAtomIni* atom = atoms.FindAtom(entry.Symbol)) weight += entry.Count * atom->Mass;
  }
  if (weight == 0.0) weight = 1.0;
  std::string text = "Calculated (" + formula + "): \r\n  ";
  for (const TElementCount& entry : composition.Items()) {
    const TAtomIni* atom = atoms.FindAtom(entry.Symbol);
    const double mass = atom != nullptr ? entry.Count * atom->Mass : 0.0;
    text += entry.Symbol + ": " + FormatF2(mass / weight * 100.0) + "; ";
  }
  return text;
}

bool HasNuclideMasses(const TComposition& composition, const TAtomTable& atoms) {
  for (const TElementCount& item : composition.Items()) {
    const TAtomIni* atom = atoms.FindAtom(item.Symbol);
    if (item.Count == 0.0 || atom == nullptr || !atom->Isotopes || atom->Isotopes->size() != 1)
      continue;
    const TIsotopeIni& nuclide = atom->Isotopes->front();
    // The masses are compared exactly, since a tolerance could take a standard weight lying close
    // to its nuclide's mass for the nuclide itself.
    if (nuclide.Abundance > 0.999999 && nuclide.Mass == atom->Mass) return true;
  }
  return false;
}

std::string MolecularWeightText(double weight, bool nuclideMasses) {
  return nuclideMasses ? FormatFixed(weight, kNuclideWeightDecimals) : FormatGeneral(weight);
}

// Tests totals after the multipliers, so a group multiplied by 0 does not count as atoms.
bool HasAtoms(const TCHNExp& exp) {
  const TComposition composition = SumAtoms(exp);
  for (const TElementCount& item : composition.Items())
    if (item.Count > 0.0) return true;
  return false;
}

void PadText(std::string& text, std::size_t width, char fill) {
  // The subtraction below is unsigned and would wrap for a longer text, hence the separate branch.
  // At exactly `width` it appends nothing.
  if (text.size() > width) {
    text += fill;
  } else {
    text.append(width - text.size(), fill);
  }
}

std::string HillFormula(const TComposition& composition) {
  bool carbon = false;
  for (const TElementCount& item : composition.Items())
    carbon = carbon || ElementOfSymbol(item.Symbol) == "C";
  // A labelled atom stands beside its element, after it: C [13C] H D ...
  const auto rank = [carbon](const std::string& element) {
    // Without carbon all symbols share one rank, so hydrogen gets no special place and sorts by
    // name.
    if (!carbon) return 2;
    return element == "C" ? 0 : element == "H" ? 1 : 2;
  };
  // Each item's place, worked out once: (rank, element, labelled, symbol).
  using TPlace = std::tuple<int, std::string, bool, const std::string*>;
  std::vector<std::pair<TPlace, const TElementCount*>> placed;
  placed.reserve(composition.Count());
  for (const TElementCount& item : composition.Items()) {
    std::string element = ElementOfSymbol(item.Symbol);
    // Rank and label flag are worked out before `element` is moved into the tuple, which leaves it
    // unusable.
    const int r = rank(element);
    const bool labelled = element != item.Symbol;
    placed.push_back({TPlace(r, std::move(element), labelled, &item.Symbol), &item});
  }
  std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    const auto& [rankA, elementA, labelledA, symbolA] = a.first;
    const auto& [rankB, elementB, labelledB, symbolB] = b.first;
    // The symbols are dereferenced so that their text is compared, not their addresses. False
    // sorts before true, which puts the plain element ahead of its labelled atoms.
    return std::tie(rankA, elementA, labelledA, *symbolA) <
           std::tie(rankB, elementB, labelledB, *symbolB);
  });
  std::string text;
  for (const auto& [place, item] : placed) {
    text += item->Symbol;
    if (item->Count != 1.0) text += FormatGeneral(item->Count);
  }
  return text;
}
