// The formula parser and every composition operation on what it parsed.
#include <cstdint>
#include <string>

#include "chem/composition.h"
#include "chem/formula_parser.h"
#include "fuzz_table.h"
#include "log/float_fault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TAtomTable& atoms = FuzzTable();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ClearFloatFaults();
  try {
    TCHNExp exp;
    std::string error;
    if (!ParseFormula(exp, text, error, atoms)) return 0;
    std::string notes;
    MolecularWeight(exp, notes, atoms);
    FormulaText(exp, "");
    CHNMasses(exp, atoms);
    if (notes.empty()) CompositionReport(exp, atoms);
  } catch (const TFloatFault&) {
    // A count beyond a double: the command's expected refusal.
  }
  return 0;
}
