// Calculate Mass of an ion: the formula, the ion text, the found m/z and, on a fourth line, the
// resolving power of a profile, one per line. Findings besides crashes: an ion that does not
// read back from the texts it is written as, a ppm that is not a number, a profile out of
// order or beyond 100 %.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_input.h"
#include "fuzz_table.h"
#include "isotope/ion.h"
#include "isotope/mass_command.h"

namespace {

[[noreturn]] void Finding(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), text.c_str());
  __builtin_trap();
}

void CheckReadBack(const std::string& text) {
  std::string error;
  const auto ion = ParseIon(text, FuzzTable(), error);
  if (!ion) {
    if (error.empty()) Finding("refused without a message", text);
    return;
  }
  for (const std::string& written : {ion->Text(), ion->WrittenText()}) {
    const auto again = ParseIon(written, FuzzTable(), error);
    if (!again || again->Text() != ion->Text()) Finding("does not read back as " + written, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = FuzzLines(data, size, 4);
  TMassInput input;
  input.Formula = lines[0];
  if (lines.size() > 1) input.Spectrum.Ion = lines[1];
  if (lines.size() > 2) input.Spectrum.Found = lines[2];
  if (lines.size() > 3) {
    input.Spectrum.Profile = true;
    input.Spectrum.ResolvingPower = lines[3];
  }
  CheckReadBack(input.Spectrum.Ion);
  static TLog log("/dev/null");
  const TMassResult result = CalculateMass(FuzzTable(), input, log);
  if (!result.HasPattern()) return 0;
  const TSpectrumResult& spectrum = result.Spectrum;
  if (spectrum.Hrms && !std::isfinite(spectrum.Hrms->Ppm)) Finding("ppm", lines[0]);
  double previous = -INFINITY;
  double tallest = 0.0;
  for (const TProfilePoint& point : spectrum.Profile) {
    if (!(point.Mass > previous) || !(point.Intensity >= 0.0 && point.Intensity <= 100.0))
      Finding("profile sample", lines[0]);
    previous = point.Mass;
    tallest = std::max(tallest, point.Intensity);
  }
  if (!spectrum.Profile.empty() && tallest != 100.0) Finding("profile top", lines[0]);
  return 0;
}
