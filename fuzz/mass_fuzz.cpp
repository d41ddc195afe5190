// Calculate Mass: the formula, the threshold text and the "Use" box ("0" unchecks it), one per
// line.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "fuzz_table.h"
#include "isotope/mass_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = FuzzLines(data, size, 3);
  TMassInput input;
  input.Formula = lines[0];
  if (lines.size() > 1) input.Threshold = lines[1];
  if (lines.size() > 2) input.UseCombine = lines[2] != "0";
  static TLog log("/dev/null");
  try {
    CalculateMass(FuzzTable(), input, log);
  } catch (const TDebugExeption&) {
    // An internal failure, reported through the log: a finding only if it ever happens, which
    // the log's box hook (none here) would not show; count it as one.
    __builtin_trap();
  }
  return 0;
}
