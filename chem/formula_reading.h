#pragma once
// Reading the formula a command is given: the parse, the notes on text it did not read, and
// the refusal of a formula without atoms. Calculate CHN and Calculate Mass both start here, so
// the window and the terminal refuse and note the same things in the same words.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/element_table.h"
#include "chem/formula_parser.h"
#include "chem/note_quote.h"

// A formula that holds no atom: empty, blanks only, "()", "C0".
inline constexpr const char* kFormulaHasNoAtoms =
    "The formula has no atoms: there is nothing to calculate!";

struct TFormulaReading {
  // The formula read; Exp.Charge is its charge (chem/charge.h), 0 for a neutral formula.
  TCHNExp Exp;
  // Set when the command must stop: the parser's message, or kFormulaHasNoAtoms. Exp is then not to
  // be used.
  std::optional<std::string> Refusal;
  // One line per count that may hide a hydrate dot (PointCountNote), then one per place where
  // reading left text out (SkippedTextNote), each in reading order; kept
  // with a refusal for lack of atoms, since the left-out text is often why ("+H2O"). Then one
  // line per reading that is not plain: the charge, the abbreviations (TFormulaNotes'
  // Readings), and each isotope label or D, T (LabelNote).
  std::vector<std::string> Notes;
};

// Parses `text` (made plain first: PlainFormulaText); refuses it on a syntax error, or when every
// element count of its composition is 0. Undefined symbols are not checked here: each command
// reports them its own way.
//   "CuSO4*5H2O" -> Exp CuSO4, Notes {"The formula was read up to \"CuSO4\"; \"*5H2O\" was not
//                   read."}
//   "CuSO4.5H2O" -> Exp Cu 1, S 1, O 4.5, H 2, O 1, Notes {"The formula was read as O4.5; for a
//                   hydrate write CuSO4·5H2O."}
//   "C0", "()"   -> Refusal kFormulaHasNoAtoms
// A count beyond the range of a double throws TFloatFault, as ParseFormula does.
TFormulaReading ReadFormula(const std::string& text, const TAtomTable& atoms);

// The note on a nuclide of the formula, a label or D, T; none for any other symbol or one the
// table lacks:
//   [13C] is carbon-13 (13.0034 Da): one isotope in the pattern, and carbon in the C, H and N
//   percentages.
std::optional<std::string> LabelNote(const std::string& symbol, const TAtomTable& atoms);

// The note on left-out text:
//   The formula was read up to "CuSO4"; "*5H2O" was not read.
//   The group "(H+O)" was read up to "H"; "+O" was not read.
std::string SkippedTextNote(const TSkippedText& skipped);

// The note on a count that may hide a hydrate dot:
//   The formula was read as O4.5; for a hydrate write CuSO4·5H2O.
std::string PointCountNote(const TPointCount& count);
