#pragma once
// Composition sums and the texts made from them: a parsed formula reduced to one total count
// per element, its formula text, molecular weight, C/H/N masses and the composition report.

#include <string>
#include <unordered_map>
#include <vector>

#include "chem/element_table.h"
#include "chem/formula_parser.h"

struct TElementCount {
  std::string Symbol;
  double Count = 0.0;  // total atoms of the element per formula unit
};

// Each symbol once, with its total count, in the order SumAtoms gives: a level's own symbols
// in the order of their first occurrence, then those first met in its groups, group by group,
// depth first. C2(H2O)3N gives C 2, N 1, H 6, O 3.
class TComposition {
 public:
  // Adds `count` to the symbol's entry, appending the entry when the symbol is new.
  void Add(const std::string& symbol, double count);
  const std::vector<TElementCount>& Items() const { return Items_; }
  std::size_t Count() const { return Items_.size(); }
  bool Empty() const { return Items_.empty(); }

 private:
  std::vector<TElementCount> Items_;
  std::unordered_map<std::string, std::size_t> Index_;
};

// The composition of a parsed formula: every occurrence's count times the multipliers of all
// its enclosing groups, summed per symbol (exact, case-sensitive: c and C stay apart).
TComposition SumAtoms(const TCHNExp& exp);
// The same, added into `target`.
void SumAtoms(const TCHNExp& exp, TComposition& target);

// Symbol, count in the general format unless it is exactly 1, separator; per element in
// composition order. CH3CH2OH -> "C2H6O", C2(H2O)3N -> "C2NH6O3", "" for an empty formula.
// The text is a formula that is stored and read again, so its counts keep '.' as the decimal
// point whatever the user's separator: (H2O)0.5 -> "HO0.5". A labelled atom is written as its
// label ("[13C]6H12O6") and a charge after the atoms ("SO4^2-", StoredChargeText); a count of
// 1 is written where the symbols after it would read as an abbreviation: O 1, Ac 2 -> "O1Ac2".
std::string FormulaText(const TCHNExp& exp, const std::string& separator);

// The composition in Hill order: C first and H second when the formula holds carbon, then
// every other symbol in alphabetical order (byte order; all of them alphabetically without
// carbon; a labelled atom right after its element: C6[13C]H12O6); each count in the general
// format, left out when it is 1. C 8, H 10, N 1, O 1 ->
// "C8H10NO"; Na 1, Cl 1 -> "ClNa".
std::string HillFormula(const TComposition& composition);

// Sum of count × atomic mass, daltons (0 for an empty formula). For each symbol the table
// lacks, appends "Undefined atom: " + symbol to `notes`, on a line of its own when `notes`
// already holds text (`notes` is not emptied first), and adds nothing to the sum.
//   CQJ without Q and J -> notes "Undefined atom: Q\nUndefined atom: J"
double MolecularWeight(const TCHNExp& exp, std::string& notes, const TAtomTable& atoms);

// Masses of carbon, hydrogen and nitrogen in one formula unit (count × atomic mass of the
// symbols "C", "H", "N" and of their labelled atoms, [13C] and D by their own masses; 0 for an
// absent element) and the molecular weight (symbols the table
// lacks skipped; 1 instead of 0 so that callers can divide by it). Daltons.
struct TCHNMasses {
  double C = 0.0;
  double H = 0.0;
  double N = 0.0;
  double MolecularWeight = 1.0;
};
TCHNMasses CHNMasses(const TCHNExp& exp, const TAtomTable& atoms);

// The report of a formula whose symbols the table all holds (check with MolecularWeight
// first): "Calculated (" + per element symbol, general-format count (also 1) and a blank +
// "): \r\n  " + per element symbol, ": ", mass percent in "0.00" and "; ".
//   C6H6 -> "Calculated (C6 H6 ): \r\n  C: 92.26; H: 7.74; "
std::string CompositionReport(const TCHNExp& exp, const TAtomTable& atoms);

// True when the composition holds (count other than 0) a nuclide of the table rather than an
// element: a record whose Mass is exactly the mass of its one isotope, of abundance 100 % (D).
// A monoisotopic element such as F has its standard atomic weight (18.998) instead, which is
// not its nuclide's mass (18.9984031621). Symbols the table lacks are skipped.
bool HasNuclideMasses(const TComposition& composition, const TAtomTable& atoms);

// Decimals of a molecular weight built with nuclide masses: the precision of the standard
// atomic weights beside them.
inline constexpr int kNuclideWeightDecimals = 3;

// A molecular weight as printed: to kNuclideWeightDecimals decimals when `nuclideMasses`
// (HasNuclideMasses), else in the general format. CD3OD -> "36.066" (not 36.06640711136),
// C6H6 -> "78.114".
std::string MolecularWeightText(double weight, bool nuclideMasses);

// True when the formula holds at least one element with a total count above 0: "H2O", but
// not "", "  ", "()", "C0" or "C0(H)0".
bool HasAtoms(const TCHNExp& exp);

// Fills `text` up to `width` characters with `fill`; a longer text gets exactly one `fill`.
//   ("ab", 5, '.') -> "ab...", ("abcde", 5) -> unchanged, ("Composition", 3, '_') -> "Composition_"
void PadText(std::string& text, std::size_t width, char fill);
