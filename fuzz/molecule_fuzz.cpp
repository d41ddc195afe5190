// The add-molecule check: a name and a formula, one per line.
#include <cstdint>
#include <string>

#include "fit/molecule_check.h"
#include "fuzz_input.h"
#include "fuzz_table.h"
#include "log/float_fault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = FuzzLines(data, size, 2);
  static TLog log("/dev/null");
  try {
    CheckMolecule(lines[0], lines.size() > 1 ? lines[1] : "", FuzzTable(), log);
  } catch (const TFloatFault&) {
  }
  return 0;
}
