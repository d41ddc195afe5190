#include "fit/molecule_check.h"

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "chem/formula_reading.h"
#include "log/float_fault.h"

std::optional<std::string> CheckMolecule(const std::string& name, const std::string& formula,
                                         const TAtomTable& atoms, TLog& log) {
  if (name.empty() || formula.empty()) {
    log.Error(kFillTheFields);
    return std::nullopt;
  }
  ClearFloatFaults();
  TCHNExp exp;
  std::string message;
  TFormulaNotes notes;
  if (!ParseFormula(exp, formula, message, atoms, &notes)) {
    log.Error(message);
    return std::nullopt;
  }
  // A molecule read only in part would be fitted as another molecule: refused with the notes
  // the compound gets.
  if (!notes.Skipped.empty()) {
    std::string lines;
    for (const TSkippedText& text : notes.Skipped)
      lines.append(lines.empty() ? "" : "\n").append(SkippedTextNote(text));
    log.Error(lines);
    return std::nullopt;
  }
  MolecularWeight(exp, message, atoms);
  CheckFloatFaults();
  if (!message.empty()) {
    log.Error(message);
    return std::nullopt;
  }
  if (!HasAtoms(exp)) {
    log.Error(kNoAtoms);
    return std::nullopt;
  }
  // What was typed keeps the chemist's notation (Pd(OAc)2, [13C]6H12O6, SO4^2-) and reads back
  // the same.
  const std::size_t first = formula.find_first_not_of(' ');
  const std::size_t last = formula.find_last_not_of(' ');
  return formula.substr(first, last - first + 1);
}
