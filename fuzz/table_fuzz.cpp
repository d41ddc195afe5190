// The element table loader on arbitrary file contents, then lookups into what it read, and
// both commands with every table it accepts: Calculate CHN with observed values (the solvent
// search over the default rows) and Calculate Mass with a profile. The header line, never an
// element, names what to calculate: "FORMULA [RESOLVING POWER]"; the first few elements with
// isotopes are calculated alone as well. Findings besides crashes: a lookup that misses a
// loaded symbol, a peak or profile sample that is not finite, in order and within 100 %.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "chem/element_table.h"
#include "fit/solvate_advisor.h"
#include "fit/solvents.h"
#include "isotope/mass_command.h"
#include "log/float_fault.h"

namespace {

// Elements calculated alone besides the header's formula, to bound the time an input takes.
constexpr std::size_t kElementsAlone = 3;

[[noreturn]] void Finding(const std::string& what, const std::string& formula) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), formula.c_str());
  __builtin_trap();
}

void CheckMass(const TAtomTable& atoms, const std::string& formula, const std::string& power) {
  static TLog log("/dev/null");
  TMassInput input;
  input.Formula = formula;
  input.Spectrum.Profile = true;
  input.Spectrum.ResolvingPower = power;
  TMassResult result;
  try {
    result = CalculateMass(atoms, input, log);
  } catch (const TDebugExeption&) {
    Finding("internal failure", formula);
  }
  if (!result.HasPattern()) return;
  for (const TIsotopePeak& peak : result.Peaks)
    if (!(std::isfinite(static_cast<double>(peak.Mass)) && peak.Mass > 0 && peak.Intensity > 0 &&
          peak.Intensity <= 100.0L))
      Finding("peak", formula);
  double previous = -INFINITY;
  for (const TProfilePoint& point : result.Spectrum.Profile) {
    if (!(point.Mass > previous) || !(point.Intensity >= 0.0 && point.Intensity <= 100.0))
      Finding("profile sample", formula);
    previous = point.Mass;
  }
}

void CheckChn(const TAtomTable& atoms, const std::string& formula) {
  std::vector<TCHN> candidates;
  TSolvateAdvice advice;
  // Faults come back as a message in the result; anything else escaping is a finding.
  CalculateCHNWithAdvice(atoms, {formula, "50", "5", "5"}, DefaultSolventRows(), {}, &advice,
                         &candidates);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TAtomTable atoms;
  try {
    LoadAtomsFromText(text, "fuzz.dat", atoms);
  } catch (const TTableError&) {
    return 0;
  }
  for (std::size_t i = 0; i < atoms.Count(); ++i) {
    if (atoms.FindAtom(atoms[i].Symbol) == nullptr) __builtin_trap();
    atoms.IsTwoLetterAtom(atoms[i].Symbol);
  }

  const std::string header(text.substr(0, text.find_first_of("\r\n")));
  const std::size_t blank = header.find(' ');
  std::vector<std::string> formulas = {header.substr(0, blank)};
  const std::string power = blank == std::string::npos ? "10000" : header.substr(blank + 1);
  for (std::size_t i = 0; i < atoms.Count() && formulas.size() <= kElementsAlone; ++i)
    if (atoms[i].Isotopes) formulas.push_back(atoms[i].Symbol + "3");
  for (const std::string& formula : formulas) {
    CheckChn(atoms, formula);
    CheckMass(atoms, formula, power);
  }
  return 0;
}
