// Profiles and ions, each beside its baseline in the same run; all read the shipped ptable.dat
// beside the executable.
//   Profile/<formula>/R<R>     the Gaussian profile of the fine structure alone, beside
//   FineStructure/<formula>    the uncombined pattern it is drawn from;
//   Command/<formula>/R<R>     Calculate Mass with the profile: the pattern shown, the fine
//                              structure and the profile together;
//   Ion/<formula>              Calculate Mass of [M+H]+ (the pattern at m/z with the masses
//                              above the table), beside
//   Neutral/<formula>          Calculate Mass of the molecule.

#include <benchmark/benchmark.h>

#include <string>

#include "chem/element_table.h"
#include "isotope/mass_command.h"
#include "isotope/profile.h"
#include "log/log.h"
#include "shipped_table.h"

namespace {

TMassInput FineStructure(const std::string& formula) {
  TMassInput input;
  input.Formula = formula;
  input.UseCombine = false;
  return input;
}

void Command(benchmark::State& state, const TMassInput& input) {
  TLog log("/dev/null");
  for (auto _ : state) {
    TMassResult result = CalculateMass(ShippedTable(), input, log);
    benchmark::DoNotOptimize(result);
  }
}

void ProfileOf(benchmark::State& state, const std::string& formula, double resolvingPower) {
  TLog log("/dev/null");
  const TMassResult pattern = CalculateMass(ShippedTable(), FineStructure(formula), log);
  if (!pattern.HasPattern()) {
    state.SkipWithError("no pattern");
    return;
  }
  std::size_t samples = 0;
  for (auto _ : state) {
    std::optional<std::vector<TProfilePoint>> profile = Profile(pattern.Peaks, resolvingPower);
    samples = profile ? profile->size() : 0;
    benchmark::DoNotOptimize(profile);
  }
  state.counters["peaks"] = static_cast<double>(pattern.Peaks.size());
  state.counters["samples"] = static_cast<double>(samples);
}

const char* const kFormulas[] = {
    "C254H377N65O75S6",       // insulin
    "C2000H3000N500O600S20",  // a 44 kDa protein
};

TMassInput AsIon(const std::string& formula, const std::string& ion) {
  TMassInput input;
  input.Formula = formula;
  input.Spectrum.Ion = ion;
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* formula : {"C8H9NO", kFormulas[0], kFormulas[1]}) {
    benchmark::RegisterBenchmark((std::string("Neutral/") + formula).c_str(), Command,
                                 AsIon(formula, ""))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Ion/") + formula).c_str(), Command,
                                 AsIon(formula, "[M+H]+"))
        ->Unit(benchmark::kMicrosecond);
  }
  for (const char* formula : kFormulas) {
    benchmark::RegisterBenchmark((std::string("FineStructure/") + formula).c_str(), Command,
                                 FineStructure(formula))
        ->Unit(benchmark::kMillisecond);
    for (const double r : {10000.0, 100000.0}) {
      const std::string power = std::to_string(static_cast<int>(r));
      benchmark::RegisterBenchmark((std::string("Profile/") + formula + "/R" + power).c_str(),
                                   ProfileOf, std::string(formula), r)
          ->Unit(benchmark::kMillisecond);
      TMassInput withProfile = AsIon(formula, "");
      withProfile.Spectrum.Profile = true;
      withProfile.Spectrum.ResolvingPower = power;
      benchmark::RegisterBenchmark((std::string("Command/") + formula + "/R" + power).c_str(),
                                   Command, withProfile)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
