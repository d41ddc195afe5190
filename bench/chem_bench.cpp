// ReadFormula on a plain formula and on the same atoms written with a chemist's notation: the
// notation's cost is the ratio of the two in one run.
#include <benchmark/benchmark.h>

#include <string>

#include "chem/formula_reading.h"
#include "shipped_table.h"

namespace {

void BM_Read(benchmark::State& state, const std::string& formula) {
  const TAtomTable& atoms = ShippedTable();
  for (auto _ : state) benchmark::DoNotOptimize(ReadFormula(formula, atoms));
}

std::string Repeated(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

}  // namespace

// The same atoms four ways: Pd(OAc)2 beside Pd(C2H3O2)2, SO4^2- beside SO4, [13C]6H12O6 beside
// C6H12O6, Et3N beside (C2H5)3N.
BENCHMARK_CAPTURE(BM_Read, plain Pd(C2H3O2) 2, std::string("Pd(C2H3O2)2"));
BENCHMARK_CAPTURE(BM_Read, abbreviated Pd(OAc) 2, std::string("Pd(OAc)2"));
BENCHMARK_CAPTURE(BM_Read, plain SO4, std::string("SO4"));
BENCHMARK_CAPTURE(BM_Read, charged SO4 ^ 2 -, std::string("SO4^2-"));
BENCHMARK_CAPTURE(BM_Read, plain C6H12O6, std::string("C6H12O6"));
BENCHMARK_CAPTURE(BM_Read, labelled[13C] 6H12O6, std::string("[13C]6H12O6"));
BENCHMARK_CAPTURE(BM_Read, plain(C2H5) 3N, std::string("(C2H5)3N"));
BENCHMARK_CAPTURE(BM_Read, collision PrOH, std::string("PrOH"));
// Long formulas, 10 000 units each: symbols alone, abbreviations, labels, and symbols that
// make an abbreviation read twice (Ac beside carbon).
BENCHMARK_CAPTURE(BM_Read, long CH2, Repeated("CH2", 10000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read, long Me, Repeated("Me", 10000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read, long[13C] H2, Repeated("[13C]H2", 10000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Read, long AcC, Repeated("AcC", 10000))->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
