// The formula parser, as the commands read a formula (notes on left-out text, the refusal of a
// formula without atoms), and every composition operation on what it parsed.
#include <cstdint>
#include <string>

#include "chem/composition.h"
#include "chem/formula_reading.h"
#include "fuzz_table.h"
#include "log/float_fault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TAtomTable& atoms = FuzzTable();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ClearFloatFaults();
  try {
    const TFormulaReading reading = ReadFormula(text, atoms);
    if (reading.Refusal) return 0;
    const TCHNExp& exp = reading.Exp;
    std::string notes;
    MolecularWeight(exp, notes, atoms);
    // The stored text of a formula reads back as the same composition.
    const std::string stored = FormulaText(exp, "");
    CHNMasses(exp, atoms);
    if (notes.empty()) CompositionReport(exp, atoms);
    TCHNExp again;
    std::string error;
    if (!ParseFormula(again, stored, error, atoms)) __builtin_trap();
    // ... and the same charge; with every symbol defined (an undefined c, o, d written in a
    // row would read as cod) and every count written without an exponent, the same formula
    // text.
    if (again.Charge != exp.Charge) __builtin_trap();
    bool plainCounts = true;
    const TComposition composition = SumAtoms(exp);
    for (const TElementCount& item : composition.Items())
      plainCounts = plainCounts && (item.Count == 0.0 || (item.Count >= 1e-5 && item.Count < 1e15));
    if (notes.empty() && plainCounts && FormulaText(again, "") != stored) __builtin_trap();
  } catch (const TFloatFault&) {
    // A count beyond a double: the command's expected refusal.
  }
  return 0;
}
