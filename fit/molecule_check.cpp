#include "fit/molecule_check.h"

#include "chem/composition.h"
#include "chem/formula_parser.h"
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
  if (!ParseFormula(exp, formula, message, atoms)) {
    log.Error(message);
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
  return FormulaText(exp, "");
}
