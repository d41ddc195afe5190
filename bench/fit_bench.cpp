// Calculate CHN with the solvent fit, over the 11 default solvents and over 30 and 200 checked
// solvents (200 rows are 200 singles, 19 900 pairs and 1 313 400 triples).
// CalculateCHNWithSolvents/<rows> parses each distinct composition once;
// CalculateCHNWithSolventsEveryVisit/<rows> is the plain search that parses a row again at
// every visit, the baseline. Both run in the same process, so their ratio is from one machine
// state.
//
// AdviseSolvates/<rows> is the solvate advisor over the same rows (every set of up to three
// solvents, the residue and the formula changes, with evidence and probabilities), to be read
// against CalculateCHNWithSolvents/<rows> of the same run.
//
// Counters: candidates, the candidates the run kept; peak_heap_MB, the most heap in use above
// the benchmark's start (counted by heap_counter.cpp); heap_per_candidate_B,
// that peak over the candidates, which stays flat when memory grows only with them. For the
// advisor, suggestions and peak_heap_kB: its heap grows with the rows (their compositions and
// the products of their offsets, 320 kB for 200) and with the fits it keeps, never with the
// sets it tries.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chem/element_table.h"
#include "fit/solvate_advisor.h"
#include "fit/solvent_fit.h"
#include "heap_counter.h"

namespace {

const char* const kTable =
    "Symbol Mass Name\n"
    "H 1.008 Hydrogen\n"
    "C 12.011 Carbon\n"
    "N 14.007 Nitrogen\n"
    "O 15.999 Oxygen\n"
    "S 32.06 Sulfur\n"
    "F 18.998 Fluorine\n"
    "Cl 35.45 Chlorine\n"
    "Br 79.904 Bromine\n";

const TAtomTable& Atoms() {
  static const TAtomTable atoms = [] {
    TAtomTable table;
    LoadAtomsFromText(kTable, "bench", table);
    return table;
  }();
  return atoms;
}

// The default rows, then made-up solvents with counts of two decimals, all checked. Counts of
// whole numbers would bring homologous series (three members of one are linearly dependent
// and make a singular triple that may stop the command with a floating-point fault); these
// stand for a long list of unrelated molecules.
std::vector<TSolventRow> SolventRows(std::size_t count) {
  std::vector<TSolventRow> rows = DefaultSolventRows();
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  auto count2 = [&](int whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", 1 + next(whole), next(100));
    return std::string(text);
  };
  const char* const others[] = {"O", "N", "Cl", "S", "F", "Br"};
  for (int i = 0; rows.size() < count; ++i) {
    std::string composition = "C" + count2(10) + "H" + count2(20);
    for (const char* other : others)
      if (next(3) == 0) composition += other + count2(3);
    rows.push_back({"Solvent " + std::to_string(i), composition, true});
  }
  rows.resize(count);
  return rows;
}

void Run(benchmark::State& state, TSolventParsing parsing) {
  const std::vector<TSolventRow> rows = SolventRows(static_cast<std::size_t>(state.range(0)));
  const TCHNInput input{"C8H9NO", "66.65", "6.99", "9.72"};
  std::size_t candidates = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t base = StartHeapPeak();
    std::vector<TCHN> kept;
    const TCHNResult result = CalculateCHNWithSolvents(Atoms(), input, rows, &kept, parsing);
    if (result.Fault) state.SkipWithError(result.Fault->c_str());
    benchmark::DoNotOptimize(result.Lines.data());
    candidates = kept.size();
    peak = HeapPeak() - base;
  }
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["heap_per_candidate_B"] =
      candidates == 0 ? 0.0 : static_cast<double>(peak) / static_cast<double>(candidates);
}

void CalculateCHNWithSolvents(benchmark::State& state) {
  Run(state, TSolventParsing::OncePerComposition);
}
void CalculateCHNWithSolventsEveryVisit(benchmark::State& state) {
  Run(state, TSolventParsing::EveryVisit);
}

void AdviseSolvates(benchmark::State& state) {
  const std::vector<TSolventRow> rows = SolventRows(static_cast<std::size_t>(state.range(0)));
  const TCHNInput input{"C8H9NO", "66.65", "6.99", "9.72"};
  std::size_t suggestions = 0;
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t base = StartHeapPeak();
    const TSolvateAdvice advice = AdviseSolvates(Atoms(), input, rows);
    benchmark::DoNotOptimize(advice.Lines.data());
    suggestions = advice.Suggestions.size();
    peak = HeapPeak() - base;
  }
  state.counters["suggestions"] = static_cast<double>(suggestions);
  state.counters["peak_heap_kB"] = static_cast<double>(peak) / 1e3;
}

BENCHMARK(AdviseSolvates)->Arg(11)->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(CalculateCHNWithSolvents)->Arg(11)->Arg(30)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(CalculateCHNWithSolventsEveryVisit)
    ->Arg(11)
    ->Arg(30)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
