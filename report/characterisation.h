#pragma once
// One compound's characterisation, as an experimental section prints it: its formula and
// molecular weight, the elemental-analysis sentence with the found values against those of the
// formula (with the solvate the author claims, or the one the solvate advisor finds), and the
// high-resolution mass sentence with its error in ppm; each judged against its tolerance.

#include <optional>
#include <string>
#include <vector>

#include "chem/element_table.h"
#include "fit/solvents.h"
#include "report/journal_style.h"

// What a report row gives for one compound, as typed; empty texts are not given.
struct TCompoundInput {
  std::string Name;
  std::string Formula;
  // Found percentages by element symbol, in the order of the columns: {"C", "66.65"}, ...
  std::vector<std::pair<std::string, std::string>> Found;
  // The solvate the author claims: parts separated by ';', each an amount and a formula or a
  // solvent name of the list ("0.5H2O", "0.5H2O;0.1DCM", "1 Water"); "none" for the compound
  // as it is; empty: the advisor's.
  std::string Solvate;
  std::string Ion;     // "[M+H]+"; empty: the source's default ion (DefaultFoundIon)
  std::string Mz;      // the found m/z
  std::string Source;  // "ESI" when empty
};

struct TReportOptions {
  double EaTolerance = 0.4;     // percent, absolute
  double Sigma = 0.1;           // percent: the analyser's repeatability the advisor ranks with
  double MsTolerancePpm = 5.0;  // ppm
  TJournal Journal = TJournal::Acs;
  std::vector<TSolventRow> Solvents = DefaultSolventRows();  // those the advisor tries
};

struct TElementResult {
  std::string Element;  // "C"
  double Calcd = 0.0;   // percent, of the formula with its solvate
  double Found = 0.0;   // percent
  double Delta = 0.0;   // found − calculated, of the two-decimal values
  bool Within = false;  // |Delta| ≤ the tolerance
};

struct TEaResult {
  // Where the solvate comes from: "claimed" (the row's solvate column), or the advisor's
  // verdict (VerdictName): "passes" (the compound as it is), "solvate" (the verdict's row), or
  // "residue", "formula", "ambiguous", "unexplained" (the compound as it is, since none of
  // these is a solvate to claim); "unexplained" also when fewer than two of C, H, N were found.
  std::string Verdict;
  std::string Formula;                   // with its solvate: "C8H9NO·0.5H2O"
  std::vector<TElementResult> Elements;  // in print order (PrintOrder)
  bool Within = false;                   // every element within the tolerance
  std::string Sentence;                  // in the report's style
};

struct THrmsResult {
  std::string Source;      // "ESI"
  std::string Ion;         // as typed: "[M+H]+"
  std::string IonFormula;  // "C8H10NO"
  double Calcd = 0.0;      // m/z
  double Found = 0.0;      // m/z
  double Ppm = 0.0;        // (found − calcd) / calcd × 10^6
  bool Within = false;     // |Ppm| ≤ the tolerance
  std::string Sentence;    // in the report's style
};

struct TCharacterisation {
  std::string Name;
  std::string Formula;  // as typed
  // Set when the row could not be computed: what is wrong, in words ("Please, check
  // brackets!", "C must be a number from 0 to 100, not \"abc\"", ...). Nothing else is then set.
  std::optional<std::string> Error;
  double MolecularWeight = 0.0;     // of the formula, daltons
  std::string MolecularWeightText;  // as the program prints it ("135.166"; "36.066" for CD3OD)
  std::vector<std::string> Notes;   // what the formula reading noted
  std::optional<TEaResult> Ea;      // when two or more found values were given
  std::optional<THrmsResult> Hrms;  // when a found m/z was given
  // True when every given measurement is within its tolerance.
  bool Passes() const;
};

// Characterises one compound. A row is refused (Error) for a formula that does not read or has
// undefined atoms, a found value that is not a number from 0 to 100, a single found value (an
// analysis gives at least two), a solvate part that is neither a formula nor a listed solvent,
// an ion that does not read, or a found m/z that is not a number above 0.
//   C8H9NO with C 66.65, H 6.99, N 9.72, ion [M+H]+ and m/z 136.0760, ACS:
//     Ea: Verdict "solvate", Formula "C8H9NO·0.5H2O", Sentence "Anal. Calcd for C8H9NO·0.5H2O:
//     C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, 6.99; N, 9.72."; Hrms: Ppm 2.28, Sentence
//     "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760."
TCharacterisation Characterise(const TAtomTable& atoms, const TCompoundInput& input,
                               const TReportOptions& options);
