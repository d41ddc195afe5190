#pragma once
// The element balance of a compound with up to three solvent molecules, solved for the amounts
// over every subset of C, H and N that gives a square system.
//
// With f(e) the observed mass fraction of element e, m(0, e) and M(0) the mass of e in the
// compound and its molecular weight, m(u, e) and M(u) the same for solvent u and x(u) its
// amount (molecules per formula unit of the compound), each element gives one equation:
//   Σu x(u)·(f(e)·M(u) − m(u, e)) = m(0, e) − f(e)·M(0)
// Element columns are 0 = C, 1 = H, 2 = N.

#include <cstdint>

#include "fit/matric.h"

// The element pairs of the two-solvent systems, in their fixed order: 0 = C-H, 1 = C-N, 2 = H-N.
inline constexpr int kElementPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};

// Solves the subsets for `solventCount` solvents from the coefficients K (4 × 4: row 0 the
// right-hand sides m(0, e) − f(e)·M(0), row u the coefficients f(e)·M(u) − m(u, e) of solvent u;
// column 3 unread) into R (2 × 3):
//   1 solvent:  R[0][e] = K[0][e] / K[1][e], the amount estimated from element e alone;
//   2 solvents: R[0][s], R[1][s] = the amounts of solvents 1 and 2 from element pair s;
//   3 solvents: R[0][u − 1] = the amount of solvent u from the one 3 × 3 system.
// Entries a call does not write keep their values; any other solventCount writes nothing.
// Returns the subsets that have amounts, bit s for column s (one solvent: element e; two: pair
// s; three: bit 0). A singular subset (a zero coefficient K[1][e] of one solvent, or a zero on
// any diagonal of an eliminated system) has none: its bit is clear and its amounts are written
// as 0.0. Nothing is ever divided by zero.
//   K rows (1.35, 1.35, 2.55), (2, 1, 4), (1, 3, 1), (1, 1, 3), 3 solvents -> R[0] = (0.5, 0.25,
//   0.1), result 1
using TSolvedSubsets = unsigned;
TSolvedSubsets SolveSubsets(const Matric& K, Matric& R, std::int16_t solventCount);

// The same, with the working matrices and vectors kept from call to call: a search that solves
// a million systems allocates them once.
class TSubsetSolver {
 public:
  TSolvedSubsets Solve(const Matric& K, Matric& R, std::int16_t solventCount);

 private:
  Matric A2_{2, 2};
  MPoint B2_{2};
  MPoint X2_{2};
  Matric A3_{3, 3};
  MPoint B3_{3};
  MPoint X3_{3};
};
