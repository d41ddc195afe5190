#pragma once
// The intensities of M+1 and M+2 relative to M in closed form, from the table's abundances
// alone: M+1 arises only from one atom one nucleon heavier, so M+1/M = Σ n·a1/a0; M+2 from
// one atom two nucleons heavier or two atoms one heavier each:
//   M+2/M = Σ n·a2/a0 + ((Σ n·a1/a0)² − Σ n·(a1/a0)²) / 2.
// Exact for elements whose most abundant isotope is the lightest (C, H, N, O, S, P, F, Cl,
// Br, I).

#include <cmath>
#include <utility>

#include "brute_force.h"

// Percent of M.
inline std::pair<double, double> ClosedFormIsotopes(const TBruteFormula& formula) {
  double first = 0.0, second = 0.0, squares = 0.0;
  for (const auto& [symbol, count] : formula) {
    const auto& isotopes = *ShippedAtoms().FindAtom(symbol)->Isotopes;
    const double a0 = isotopes[0].Abundance;
    double a1 = 0.0, a2 = 0.0;
    for (const TIsotopeIni& isotope : isotopes) {
      const long nucleons = std::lround(isotope.Mass - isotopes[0].Mass);
      if (nucleons == 1) a1 += isotope.Abundance;
      if (nucleons == 2) a2 += isotope.Abundance;
    }
    first += count * a1 / a0;
    squares += count * (a1 / a0) * (a1 / a0);
    second += count * a2 / a0;
  }
  second += (first * first - squares) / 2.0;
  return {100.0 * first, 100.0 * second};
}
