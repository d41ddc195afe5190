// The isotope pattern on formulas from a drug to a large protein and the widest patterns found:
//   CalculateMass/<formula>   the whole command: parse, pattern, sort, the table's text;
//   IsotopePattern/<T>/<formula>
//                             the pattern alone: the peaks combined at T Da, most intense
//                             first, as the window's table and chart take them;
//   IsoSpec/<T>/<formula>     IsoSpec's threshold mode at 1e-5 of the most probable species
//                             (the same pruning), fed the masses and abundances of ptable.dat,
//                             its fine structure sorted and merged within T Da, most intense
//                             first: what IsotopePattern/<T> does below 0.5 Da;
//   FineStructure/<formula>   the fine structure as the engine lists it (every composition of
//                             1e-5 of the best), beside
//   IsoSpecThreshold/<formula> IsoSpec's threshold generator alone, every composition it
//                             yields stored as (mass, probability);
//   NucleonFloor/<formula>    every element's nucleon-number distribution by repeated
//                             squaring and their convolution, probabilities and centroids
//                             only: the least work a merged pattern needs;
//   Worst/<T>                 the pattern of the widest formula the command accepts, every
//                             element of the table at 32767 atoms, combined at T Da (or not
//                             combined), most intense first.
// All read the shipped ptable.dat beside the executable.
//
// Counters: peak_heap_MB, the most heap in use above the benchmark's start (counted by
// heap_counter.cpp), maxrss_MB, the process's resident high-water mark so far (getrusage),
// and peaks, what the benchmark delivers.

#include <IsoSpec++/isoSpec++.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chem/element_table.h"
#include "chem/numbers.h"
#include "heap_counter.h"
#include "isotope/isotope_pattern.h"
#include "isotope/mass_command.h"
#include "log/log.h"
#include "shipped_table.h"

namespace {

std::vector<TElementAtoms> Elements(const std::string& formula) {
  std::vector<TElementAtoms> elements;
  MassElements(ShippedTable(), formula, elements);
  return elements;
}

void Counters(benchmark::State& state, std::size_t base, std::size_t peaks) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_heap_MB"] = static_cast<double>(HeapPeak() - base) / 1e6;
  state.counters["maxrss_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
  state.counters["peaks"] = static_cast<double>(peaks);
}

void RunCommand(benchmark::State& state, const std::string& formula) {
  TLog log("/dev/null");
  TMassInput input;
  input.Formula = formula;
  const std::size_t base = StartHeapPeak();
  std::size_t peaks = 0;
  for (auto _ : state) {
    TMassResult result = CalculateMass(ShippedTable(), input, log);
    if (!result.HasPattern()) {
      state.SkipWithError(result.MainMemoLine ? result.MainMemoLine->c_str()
                                              : result.Fault->c_str());
      return;
    }
    peaks = result.Peaks.size();
    benchmark::DoNotOptimize(result);
  }
  Counters(state, base, peaks);
}

void RunPattern(benchmark::State& state, const std::string& formula, double threshold) {
  const std::vector<TElementAtoms> elements = Elements(formula);
  const std::size_t base = StartHeapPeak();
  std::size_t peaks = 0;
  for (auto _ : state) {
    TIsotopePattern pattern = CombinedPattern(elements, threshold);
    if (pattern.Refusal) {
      state.SkipWithError(pattern.Refusal->c_str());
      return;
    }
    SortPeaksByIntensity(pattern.Peaks);
    peaks = pattern.Peaks.size();
    benchmark::DoNotOptimize(pattern);
  }
  Counters(state, base, peaks);
}

struct TIsoSpecInput {
  std::vector<int> IsotopeNumbers, AtomCounts;
  std::vector<std::vector<double>> Masses, Probabilities;
  std::vector<const double*> MassRows, ProbabilityRows;
};

TIsoSpecInput IsoSpecInput(const std::vector<TElementAtoms>& elements) {
  TIsoSpecInput in;
  for (const TElementAtoms& element : elements) {
    in.IsotopeNumbers.push_back(static_cast<int>(element.Isotopes->size()));
    in.AtomCounts.push_back(element.Count);
    auto& masses = in.Masses.emplace_back();
    auto& probabilities = in.Probabilities.emplace_back();
    for (const TIsotopeIni& isotope : *element.Isotopes) {
      masses.push_back(isotope.Mass);
      probabilities.push_back(isotope.Abundance);
    }
  }
  for (std::size_t e = 0; e < elements.size(); ++e) {
    in.MassRows.push_back(in.Masses[e].data());
    in.ProbabilityRows.push_back(in.Probabilities[e].data());
  }
  return in;
}

void RunFine(benchmark::State& state, const std::string& formula) {
  const std::vector<TElementAtoms> elements = Elements(formula);
  const std::size_t base = StartHeapPeak();
  std::size_t peaks = 0;
  for (auto _ : state) {
    TFineStructure pattern = FineStructure(elements);
    if (pattern.Refusal) {
      state.SkipWithError(pattern.Refusal->c_str());
      return;
    }
    peaks = pattern.Peaks.size();
    benchmark::DoNotOptimize(pattern);
  }
  Counters(state, base, peaks);
}

void RunIsoSpecThreshold(benchmark::State& state, const std::string& formula) {
  const TIsoSpecInput in = IsoSpecInput(Elements(formula));
  const std::size_t base = StartHeapPeak();
  std::size_t peaks = 0;
  for (auto _ : state) {
    IsoSpec::Iso iso(static_cast<int>(in.AtomCounts.size()), in.IsotopeNumbers.data(),
                     in.AtomCounts.data(), in.MassRows.data(), in.ProbabilityRows.data());
    IsoSpec::IsoThresholdGenerator generator(std::move(iso), 1e-5, false);
    std::vector<std::pair<double, double>> fine;
    while (generator.advanceToNextConfiguration())
      fine.emplace_back(generator.mass(), generator.prob());
    peaks = fine.size();
    benchmark::DoNotOptimize(fine);
  }
  Counters(state, base, peaks);
}

void RunIsoSpec(benchmark::State& state, const std::string& formula, double threshold) {
  const TIsoSpecInput in = IsoSpecInput(Elements(formula));
  const std::size_t base = StartHeapPeak();
  std::size_t peaks = 0;
  for (auto _ : state) {
    IsoSpec::Iso iso(static_cast<int>(in.AtomCounts.size()), in.IsotopeNumbers.data(),
                     in.AtomCounts.data(), in.MassRows.data(), in.ProbabilityRows.data());
    IsoSpec::IsoThresholdGenerator generator(std::move(iso), 1e-5, false);
    std::vector<std::pair<double, double>> fine;
    while (generator.advanceToNextConfiguration())
      fine.emplace_back(generator.mass(), generator.prob());
    std::sort(fine.begin(), fine.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::pair<double, double>> merged;
    for (std::size_t i = 0; i < fine.size();) {
      const double anchor = fine[i].first;
      double p = 0.0, moment = 0.0;
      for (; i < fine.size() && anchor - fine[i].first < threshold; ++i) {
        p += fine[i].second;
        moment += fine[i].second * fine[i].first;
      }
      merged.emplace_back(moment / p, p);
    }
    std::sort(merged.begin(), merged.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    peaks = merged.size();
    benchmark::DoNotOptimize(merged);
  }
  Counters(state, base, peaks);
}

// Every element of the table that has isotopes, at 32767 atoms: the widest pattern the
// command accepts (as elements: written as a formula, some symbols would read as groups).
std::vector<TElementAtoms> WidestElements() {
  std::vector<TElementAtoms> elements;
  const TAtomTable& atoms = ShippedTable();
  for (std::size_t i = 0; i < atoms.Count(); ++i)
    if (atoms[i].Isotopes) elements.push_back({atoms[i].Symbol, &*atoms[i].Isotopes, 32767});
  return elements;
}

// Combined at `threshold` Da, or not combined (0); most intense first.
void RunWorst(benchmark::State& state, double threshold) {
  const std::vector<TElementAtoms> elements = WidestElements();
  const std::size_t base = StartHeapPeak();
  std::size_t peaks = 0;
  for (auto _ : state) {
    TIsotopePattern pattern;
    if (threshold > 0) {
      pattern = CombinedPattern(elements, threshold);
    } else {
      TFineStructure fine = FineStructure(elements);
      pattern.Peaks = WidenedPeaks(fine.Peaks);
    }
    SortPeaksByIntensity(pattern.Peaks);
    peaks = pattern.Peaks.size();
    benchmark::DoNotOptimize(pattern);
  }
  Counters(state, base, peaks);
}

// Probability and probability × mass per nucleon offset.
struct TFloorBin {
  double P, PM;
};
using TFloorSeries = std::vector<TFloorBin>;

TFloorSeries FloorConvolve(const TFloorSeries& a, const TFloorSeries& b) {
  TFloorSeries out(a.size() + b.size() - 1, TFloorBin{0.0, 0.0});
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) {
      out[i + j].P += a[i].P * b[j].P;
      out[i + j].PM += a[i].P * b[j].PM + a[i].PM * b[j].P;
    }
  double best = 0.0;
  for (const TFloorBin& bin : out) best = std::max(best, bin.P);
  std::size_t begin = 0, end = out.size();
  while (end > begin + 1 && out[end - 1].P < best * 1e-15) --end;
  while (begin + 1 < end && out[begin].P < best * 1e-15) ++begin;
  // The offset of the first bin is not tracked: the floor needs only the work, not the masses.
  return TFloorSeries(out.begin() + static_cast<std::ptrdiff_t>(begin),
                      out.begin() + static_cast<std::ptrdiff_t>(end));
}

void RunFloor(benchmark::State& state, const std::string& formula) {
  const std::vector<TElementAtoms> elements = Elements(formula);
  const std::size_t base = StartHeapPeak();
  std::size_t peaks = 0;
  for (auto _ : state) {
    TFloorSeries total{{1.0, 0.0}};
    for (const TElementAtoms& element : elements) {
      const std::vector<TIsotopeIni>& isotopes = *element.Isotopes;
      const double lightest = isotopes.front().Mass;
      TFloorSeries atom;
      for (const TIsotopeIni& isotope : isotopes) {
        const auto offset = static_cast<std::size_t>(std::lround(isotope.Mass - lightest));
        if (atom.size() <= offset) atom.resize(offset + 1, TFloorBin{0.0, 0.0});
        atom[offset].P += isotope.Abundance;
        atom[offset].PM +=
            isotope.Abundance * (isotope.Mass - lightest - static_cast<double>(offset));
      }
      TFloorSeries power{{1.0, 0.0}};
      for (int bit = element.Count; bit > 0; bit >>= 1) {
        if (bit & 1) power = FloorConvolve(power, atom);
        if (bit > 1) atom = FloorConvolve(atom, atom);
      }
      total = FloorConvolve(total, power);
    }
    peaks = total.size();
    benchmark::DoNotOptimize(total);
  }
  Counters(state, base, peaks);
}

const char* const kFormulas[] = {
    "C8H9NO",                                    // paracetamol
    "C6H12O6",                                   // glucose
    "C6Br6",                                     // hexabromobenzene
    "C12O12Ru3",                                 // triruthenium dodecacarbonyl
    "C254H377N65O75S6",                          // insulin
    "C2000H3000N500O600S20",                     // a 44 kDa protein
    "C10000H15000N2500O3000S100",                // a 220 kDa protein
    "Sn50Xe50Hg50Mo50Ru50Nd50Sm50Gd50Dy50Er50",  // ten polyisotopic elements at 50
    "C32767H32767N32767O32767S32767",            // five light elements at the count limit
    "Sn32767Xe32767Hg32767Cd32767",              // four polyisotopic metals at the limit
};

// The fine structure beside IsoSpec's: a drug, a metal cluster, insulin, a 44 kDa protein.
const char* const kFineFormulas[] = {"C8H9NO", "C12O12Ru3", "C254H377N65O75S6",
                                     "C2000H3000N500O600S20"};

// IsoSpec's fine structure at 1e-5 grows beyond memory for the widest patterns.
bool IsoSpecReaches(const std::string& formula) {
  return formula.find("32767") == std::string::npos && formula.find("Sn50") == std::string::npos &&
         formula.find("C10000") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays with the allocator for the next iteration, as in a window that runs
  // the command again: without it glibc maps a fresh block for every list of a few MB whose
  // size equals the last one freed, and the benchmark measures page faults.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  for (const char* formula : kFormulas) {
    const std::string f = formula;
    benchmark::RegisterBenchmark(("CalculateMass/" + f).c_str(), RunCommand, f)
        ->Unit(benchmark::kMicrosecond);
    for (const double threshold : {0.5, 1.0, 2.5}) {
      const std::string t = FormatGeneral(threshold, '.');
      benchmark::RegisterBenchmark(("IsotopePattern/" + t + "/" + f).c_str(), RunPattern, f,
                                   threshold)
          ->Unit(benchmark::kMicrosecond);
    }
    if (IsoSpecReaches(f))
      benchmark::RegisterBenchmark(("IsoSpec/0.5/" + f).c_str(), RunIsoSpec, f, 0.5)
          ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("NucleonFloor/" + f).c_str(), RunFloor, f)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const char* formula : kFineFormulas) {
    const std::string f = formula;
    benchmark::RegisterBenchmark(("FineStructure/" + f).c_str(), RunFine, f)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("IsoSpecThreshold/" + f).c_str(), RunIsoSpecThreshold, f)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("IsotopePattern/0.01/" + f).c_str(), RunPattern, f, 0.01)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("IsoSpec/0.01/" + f).c_str(), RunIsoSpec, f, 0.01)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const double threshold : {0.0, 0.01, 0.025, 0.1, 0.3, 0.5, 1.0, 2.5})
    benchmark::RegisterBenchmark(
        ("Worst/" + (threshold > 0 ? FormatGeneral(threshold, '.') : "not combined")).c_str(),
        RunWorst, threshold)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
