// The formula finder at m/z 136.0757, 500.2 and 1000.5 ([M+H]+, 5 ppm, the default ranges),
// each beside its baseline in the same run; all read the shipped ptable.dat.
//   BruteForce/<mz>        every count of every element tried (the loops stop once the mass
//                          is past the window), the baseline of
//   Decompose/<mz>         the residue-table decomposition alone, without rules;
//   Build                  making the residue table, which a batch does once;
//   Golden/<mz>            the whole search with the Golden Rules (table built beforehand);
//   Isotopes/<mz>          the same with M+1 and M+2 scored for every candidate;
//   Score100               the isotope fit of 100 candidates of 500.2 alone;
//   Program/--version      zelmora-cli started and ended (the baseline of)
//   Program/formula 1000.5 the whole process of `zelmora-cli formula 1000.5`.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chem/monoisotopic_mass.h"
#include "formula/formula_finder.h"
#include "formula/mass_decomposer.h"
#include "isotope/ion.h"
#include "shipped_table.h"

extern char** environ;

namespace {

struct TAlphabet {
  std::vector<double> Masses;
  std::vector<int> Max;
};

const TAlphabet& Alphabet() {
  static const TAlphabet alphabet = [] {
    TAlphabet a;
    for (const TElementRange& range : DefaultElementRanges()) {
      a.Masses.push_back(MostAbundantIsotope(*ShippedTable().FindAtom(range.Symbol))->Mass);
      a.Max.push_back(range.Max);
    }
    return a;
  }();
  return alphabet;
}

// The window of M for [M+H]+ at 5 ppm.
std::pair<double, double> Window(double mz) {
  const double proton = Alphabet().Masses[1] - kElectronMass;
  return {mz / (1 + 5e-6) - proton, mz / (1 - 5e-6) - proton};
}

void Brute(const std::vector<double>& masses, const std::vector<int>& max, std::size_t i,
           double mass, double low, double high, long& found) {
  if (i == masses.size()) {
    if (mass >= low) ++found;
    return;
  }
  for (int c = 0; c <= max[i]; ++c) {
    const double next = mass + c * masses[i];
    if (next > high) break;
    Brute(masses, max, i + 1, next, low, high, found);
  }
}

void BM_BruteForce(benchmark::State& state, double mz) {
  const auto [low, high] = Window(mz);
  long found = 0;
  for (auto _ : state) {
    found = 0;
    Brute(Alphabet().Masses, Alphabet().Max, 0, 0.0, low, high, found);
    benchmark::DoNotOptimize(found);
  }
  state.counters["formulas"] = static_cast<double>(found);
}

void BM_Decompose(benchmark::State& state, double mz) {
  const TMassDecomposer decomposer(Alphabet().Masses, 0);
  TDecompositionQuery query;
  query.Min.assign(Alphabet().Max.size(), 0);
  query.Max = Alphabet().Max;
  std::tie(query.Low, query.High) = Window(mz);
  long found = 0;
  for (auto _ : state) {
    found = 0;
    decomposer.Decompose(query, [&](const int*, double) { ++found; });
    benchmark::DoNotOptimize(found);
  }
  state.counters["formulas"] = static_cast<double>(found);
}

void BM_Build(benchmark::State& state) {
  for (auto _ : state) {
    TMassDecomposer decomposer(Alphabet().Masses, 0);
    benchmark::DoNotOptimize(decomposer);
  }
}

void BM_Find(benchmark::State& state, double mz, bool isotopes) {
  TFormulaFinder finder(ShippedTable());
  TFinderInput input;
  input.FoundMz = mz;
  if (isotopes) {
    std::string error;
    input.Isotopes = ParseIsotopeText("M+1=20;M+2=3", error);
  }
  std::size_t count = finder.Find(input).Count;
  for (auto _ : state) {
    TFinderResult result = finder.Find(input);
    benchmark::DoNotOptimize(result);
  }
  state.counters["candidates"] = static_cast<double>(count);
}

void BM_Score100(benchmark::State& state) {
  TFinderInput input;
  input.FoundMz = 500.2;
  input.Limit = 100;
  const TFinderResult result = FindFormulas(ShippedTable(), input);
  std::string error;
  const TFoundIsotopes found = *ParseIsotopeText("M+1=20;M+2=3", error);
  for (auto _ : state) {
    double sum = 0.0;
    for (const TFormulaCandidate& candidate : result.Candidates) {
      TComposition ion = candidate.Molecule;
      ion.Add("H", 1);
      const auto pattern = IonPattern(ion, 1, ShippedTable(), std::nullopt);
      sum += FitIsotopes(found, *pattern, candidate.Mz, 1, std::nullopt).Score;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["candidates"] = static_cast<double>(result.Candidates.size());
}

void BM_Program(benchmark::State& state, std::vector<std::string> args) {
  const auto program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zelmora-cli";
  args.insert(args.begin(), program.string());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1 /* O_WRONLY */, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("zelmora-cli did not start");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

BENCHMARK_CAPTURE(BM_BruteForce, 136.0757, 136.0757)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BruteForce, 500.2, 500.2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Decompose, 136.0757, 136.0757)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decompose, 500.2, 500.2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decompose, 1000.5, 1000.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, Golden / 136.0757, 136.0757, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, Golden / 500.2, 500.2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, Golden / 1000.5, 1000.5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, Isotopes / 500.2, 500.2, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, Isotopes / 1000.5, 1000.5, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Score100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, --version, {"--version"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Program, formula 1000.5, {"formula", "1000.5"})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
