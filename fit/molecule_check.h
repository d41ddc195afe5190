#pragma once
// The check of a solvent molecule the user adds to the solvent list: both fields filled, the
// formula parses, every element is in the table; the list then holds the formula as typed.

#include <optional>
#include <string>

#include "chem/composition.h"
#include "chem/element_table.h"
#include "chem/formula_parser.h"
#include "log/log.h"

inline constexpr const char* kFillTheFields = "Please, fill the fields!";
inline constexpr const char* kNoAtoms =
    "The formula has no atoms: a molecule needs at least one element with a count above 0!";

// Returns the formula to store: as typed, without the blanks around it, so that a chemist's
// notation stays (Pd(OAc)2, [13C]6H12O6, SO4^2-) and reads back to the same composition and
// charge. Or nullopt after reporting the first failing check through log.Error (two log
// entries and the "Error" box):
//   1. `name` or `formula` empty: kFillTheFields (blanks count as filled; nothing is trimmed);
//   2. the formula does not parse: the parser's message; or it is read only in part: the notes
//      a compound gets (SkippedTextNote), one a line: "H2O)" -> "The formula was read up to
//      \"H2O\"; \")\" was not read.", since the molecule fitted would be another;
//   3. symbols the table lacks: "Undefined atom: " + symbol for each, one a line;
//   4. a formula without atoms (HasAtoms): kNoAtoms, since a molecule that weighs nothing
//      cannot be held in a sample.
//   " CH3COCH3 " -> "CH3COCH3", "  " -> kNoAtoms reported,
//   CQJ without Q and J in the table -> "Undefined atom: Q\nUndefined atom: J" reported.
// A floating-point fault in the formula's counts or weight (a count of 400 digits) throws
// TFloatFault without a report.
std::optional<std::string> CheckMolecule(const std::string& name, const std::string& formula,
                                         const TAtomTable& atoms, TLog& log);
