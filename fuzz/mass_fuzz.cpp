// Calculate Mass: the formula, the threshold text and the "Use" box ("0" unchecks it), one per
// line. Every pattern small enough to be listed composition by composition is also held to
// the plain exact one (isotope/reference): any peak of 0.01 % or more that differs by more
// than 1 mDa or 0.05 percentage points is a finding.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "chem/numbers.h"
#include "fuzz_input.h"
#include "fuzz_table.h"
#include "isotope/isotope_pattern.h"
#include "isotope/mass_command.h"
#include "isotope/reference/plain_pattern.h"
#include "log/float_fault.h"

namespace {

// Compositions of the molecule that the plain pattern lists one by one.
constexpr std::size_t kPlainLimit = 20000;

void CompareWithPlain(const TMassInput& input) {
  std::vector<TElementAtoms> elements;
  if (MassElements(FuzzTable(), input.Formula, elements)) return;
  if (plain::CompositionCount(elements) > kPlainLimit) return;
  double threshold = 0.5;
  if (input.UseCombine) {
    ClearFloatFaults();
    threshold = ReadNumber(input.Threshold);
    CheckFloatFaults();
    if (!(threshold > 0.01)) threshold = 0.01;
  }
  TIsotopePattern pattern;
  if (input.UseCombine) {
    pattern = CombinedPattern(elements, threshold);
  } else {
    TFineStructure fine = FineStructure(elements);
    pattern.Refusal = std::move(fine.Refusal);
    pattern.Peaks = WidenedPeaks(fine.Peaks);
  }
  if (pattern.Refusal) return;
  const auto exact = plain::Pattern(elements, input.UseCombine, threshold, kPlainLimit);
  if (!exact) return;
  if (auto difference = plain::PatternDifference(pattern.Peaks, *exact)) {
    std::fprintf(stderr, "%s at %g (%s): %s\n", input.Formula.c_str(), threshold,
                 input.UseCombine ? "combined" : "fine structure", difference->c_str());
    __builtin_trap();
  }
}

}  // namespace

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
  try {
    CompareWithPlain(input);
  } catch (const TFloatFault&) {
    // A count or threshold beyond a double: the command has shown its message already.
  }
  return 0;
}
