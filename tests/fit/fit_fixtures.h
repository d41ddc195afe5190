#pragma once
// Element tables for hand calculations of solvates.

#include <cstdio>
#include <map>
#include <string>

#include "chem/element_table.h"

// The masses of the shipped table.
inline constexpr const char* kChemTable =
    "Symbol Mass Name\n"
    "H 1.008 Hydrogen\n"
    "C 12.011 Carbon\n"
    "N 14.007 Nitrogen\n"
    "O 15.999 Oxygen\n"
    "S 32.06 Sulfur\n"
    "Cl 35.45 Chlorine\n";

// Every element weighs 1, so that with the observed values 25 % C, 12.5 % H and 12.5 % N
// (fractions 1/4, 1/8, 1/8, exact in binary) every coefficient of the element balance is a
// small binary fraction and the solver's arithmetic is exact up to its last division.
inline constexpr const char* kUnitTable =
    "Symbol Mass Name\n"
    "H 1 Unit\n"
    "C 1 Unit\n"
    "N 1 Unit\n"
    "O 1 Unit\n";

inline TAtomTable TableFrom(const char* text) {
  TAtomTable atoms;
  LoadAtomsFromText(text, "fixture", atoms);
  return atoms;
}

// C, H and N mass percentages of a composition with the masses of kChemTable, as texts with
// 10 decimals: the values an analysis of that exact solvate would find.
struct TObserved {
  std::string C, H, N;
};
inline TObserved ObservedOf(const std::map<std::string, double>& counts) {
  const std::map<std::string, double> masses = {{"H", 1.008},  {"C", 12.011}, {"N", 14.007},
                                                {"O", 15.999}, {"S", 32.06},  {"Cl", 35.45}};
  double total = 0.0;
  for (const auto& [symbol, count] : counts) total += count * masses.at(symbol);
  auto percent = [&](const char* symbol) {
    const auto found = counts.find(symbol);
    const double mass = found == counts.end() ? 0.0 : found->second * masses.at(symbol);
    char text[64];
    std::snprintf(text, sizeof text, "%.10f", mass / total * 100.0);
    return std::string(text);
  };
  return {percent("C"), percent("H"), percent("N")};
}

// The found value an analysis of an exact composition prints, worked in exact rational
// arithmetic: the mass percentage of `element`, times scale (a residue leaves 95/100), rounded
// half up to two decimals. Counts are whole numbers in one unit of the caller's (1/8 atom, 1/80
// atom: the unit cancels); masses those of kChemTable in thousandths of a dalton, so every sum
// is an integer.
// A 128-bit integer for the exact sums below; GCC's extension, so named once.
__extension__ typedef __int128 TWideInt;

inline std::string ExactFound(const std::map<std::string, long long>& eighths,
                              const std::string& element, long long scaleNum = 1,
                              long long scaleDen = 1) {
  const std::map<std::string, long long> milli = {{"H", 1008},  {"C", 12011}, {"N", 14007},
                                                  {"O", 15999}, {"S", 32060}, {"Cl", 35450}};
  TWideInt weight = 0;
  for (const auto& [symbol, count] : eighths)
    weight += static_cast<TWideInt>(count) * milli.at(symbol);
  const auto found = eighths.find(element);
  const TWideInt mass =
      found == eighths.end() ? 0 : static_cast<TWideInt>(found->second) * milli.at(element);
  // hundredths of a percent = 10000 · mass · scale / weight, rounded half up
  const TWideInt num = 10000 * mass * scaleNum, den = weight * scaleDen;
  const long long hundredths = static_cast<long long>((2 * num + den) / (2 * den));
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", hundredths / 100, hundredths % 100);
  return text;
}
