// Calculate Mass on formulas from a drug to a large protein, and one at the count limit:
// CalculateMass/<formula> is the program's code, CalculateMassReference/<formula> the plain
// version (isotope/reference). Both read the shipped ptable.dat beside the executable.
//
// Counters: peak_heap_MB, the most heap in use above the benchmark's start (counted by
// heap_counter.cpp), and maxrss_MB, the process's resident high-water mark so far (getrusage).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "chem/element_table.h"
#include "heap_counter.h"
#include "isotope/mass_command.h"
#include "isotope/reference/plain_mass_command.h"
#include "log/log.h"

namespace {

const TAtomTable& ShippedTable() {
  static const TAtomTable atoms = [] {
    TAtomTable table;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    LoadAtoms((folder / "ptable.dat").string(), table);
    return table;
  }();
  return atoms;
}

using TMassCommand = TMassResult (*)(const TAtomTable&, const TMassInput&, TLog&);

void RunCommand(benchmark::State& state, TMassCommand command, const std::string& formula) {
  const TAtomTable& atoms = ShippedTable();
  TLog log("/dev/null");
  TMassInput input;
  input.Formula = formula;
  const std::size_t base = StartHeapPeak();
  std::size_t peaks = 0;
  for (auto _ : state) {
    TMassResult result = command(atoms, input, log);
    if (!result.HasPattern()) {
      state.SkipWithError(result.MainMemoLine ? result.MainMemoLine->c_str()
                                              : result.Fault->c_str());
      return;
    }
    peaks = result.Peaks.size();
    benchmark::DoNotOptimize(result);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_heap_MB"] = static_cast<double>(HeapPeak() - base) / 1e6;
  state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
  state.counters["peaks"] = static_cast<double>(peaks);
}

const char* const kFormulas[] = {
    "C8H9NO",                 // paracetamol
    "C6H12O6",                // glucose
    "CHCl3",                  // chloroform
    "C6Br6",                  // hexabromobenzene
    "C254H377N65O75S6",       // insulin
    "C2000H3000N500O600S20",  // a large protein
    // Four elements at the count limit: 1.7 million combinations even at the last threshold
    // step, close to the cap (with H as well they are 15 million, beyond it).
    "C32767N32767O32767S32767",
};

}  // namespace

int main(int argc, char** argv) {
  for (const char* formula : kFormulas) {
    benchmark::RegisterBenchmark((std::string("CalculateMass/") + formula).c_str(), RunCommand,
                                 &CalculateMass, std::string(formula))
        ->Unit(benchmark::kMillisecond);
  }
  for (const char* formula : kFormulas) {
    benchmark::RegisterBenchmark((std::string("CalculateMassReference/") + formula).c_str(),
                                 RunCommand, &plain::CalculateMass, std::string(formula))
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
