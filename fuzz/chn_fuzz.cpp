// Calculate CHN with the solvate advice and the solvent search: the formula, the three observed
// texts and up to six solvent rows ("name=composition", every one checked), one per line.
#include <cstdint>
#include <string>

#include "fit/solvate_advisor.h"
#include "fuzz_input.h"
#include "fuzz_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = FuzzLines(data, size, 10);
  TCHNInput input;
  std::string* fields[] = {&input.Formula, &input.C, &input.H, &input.N};
  for (std::size_t i = 0; i < 4 && i < lines.size(); ++i) *fields[i] = lines[i];
  std::vector<TSolventRow> rows;
  for (std::size_t i = 4; i < lines.size(); ++i) {
    const std::size_t eq = lines[i].find('=');
    rows.push_back(
        {lines[i].substr(0, eq), eq == std::string::npos ? "" : lines[i].substr(eq + 1), true});
  }
  std::vector<TCHN> candidates;
  TSolvateAdvice advice;
  // Faults come back as a message in the result; anything else escaping is a finding.
  CalculateCHNWithAdvice(FuzzTable(), input, rows, {}, &advice, &candidates);
  return 0;
}
