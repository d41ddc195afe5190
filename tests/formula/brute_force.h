#pragma once
// The tests' oracle: every formula within element ranges whose mass lies in a window, found by
// trying every count of every element (only stopping a loop once the mass is past the
// window), and the finder's rules written again from their definitions.

#include <map>
#include <string>
#include <vector>

#include "chem/element_table.h"

struct TBruteElement {
  std::string Symbol;
  int Min = 0;
  int Max = 0;
};

// A formula as symbol -> count, zero counts left out.
using TBruteFormula = std::map<std::string, int>;

// The shipped element table, read once from beside the test executable.
const TAtomTable& ShippedAtoms();

// The mass of the most abundant isotope of `symbol` in the table.
double IsotopeMass(const TAtomTable& atoms, const std::string& symbol);

// Every formula whose Σ count × isotope mass lies in [low, high].
std::vector<TBruteFormula> BruteForceFormulas(const TAtomTable& atoms,
                                              const std::vector<TBruteElement>& elements,
                                              double low, double high);

// The exact mass of a formula.
double BruteMass(const TAtomTable& atoms, const TBruteFormula& formula);

// The [M+H]+ window of masses of M for `mz` at `ppm`: M + H − e within ppm of mz.
std::pair<double, double> ProtonatedWindow(const TAtomTable& atoms, double mz, double ppm);

// Ring-plus-double-bond equivalent from the valences C 4, N 3, P 3, H/halogens 1, O/S 2.
double BruteRdbe(const TBruteFormula& formula);
// Lewis and Senior rules.
bool BruteValence(const TBruteFormula& formula);
// Element ratios to carbon and the multi-element checks of the Seven Golden Rules.
bool BruteGolden(const TBruteFormula& formula);

// "C8H9NO": C, H, then alphabetical.
std::string BruteHill(const TBruteFormula& formula);

// The default ranges C0-100 H0-200 N0-10 O0-20 S0-5 P0-3 F0-10 Cl0-5 Br0-3 I0-3.
std::vector<TBruteElement> BruteDefaultRanges();
