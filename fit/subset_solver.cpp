/*
 * Builds a small linear system from K for each element subset, solves it, and writes the amounts
 * to R with one result bit per solved subset. The same helpers serve both entry points, which
 * differ only in whether the work matrices are created per call or kept in the object.
 */
#include "fit/subset_solver.h"

namespace {

TSolvedSubsets SolveOne(const Matric& K, Matric& R) {
  const double* rhs = K.Row(0);
  const double* coefficients = K.Row(1);
  double* amounts = R.Row(0);
  TSolvedSubsets solved = 0;
  for (int e = 0; e < 3; ++e) {
    const bool singular = coefficients[e] == 0.0;
    amounts[e] = singular ? 0.0 : rhs[e] / coefficients[e];
    if (!singular) solved |= 1u << e;
  }
  return solved;
}

// The coefficients of one solvent are a row of K and a column of A.
TSolvedSubsets SolvePairs(const Matric& K, Matric& R, Matric& A, MPoint& b, MPoint& x) {
  TSolvedSubsets solved = 0;
  for (int s = 0; s < 3; ++s) {
    for (int i = 0; i < 2; ++i) {
      const int element = kElementPairs[s][i];
      // A and b are refilled for every pair, so nothing carries over from the previous solve. For
      // s = 1 the two equations are those of elements 0 and 2.
      for (int j = 0; j < 2; ++j) A.Row(i)[j] = K.Row(j + 1)[element];
      b.At(i) = K.Row(0)[element];
    }
    const bool ok = A.Solve(b, x);
    R.Row(0)[s] = ok ? x.At(0) : 0.0;
    R.Row(1)[s] = ok ? x.At(1) : 0.0;
    if (ok) solved |= 1u << s;
  }
  return solved;
}

// Three unknowns need all three elements, so there is one system, and its amounts lie along row 0
// of R; a pair's amounts go down a column instead.
TSolvedSubsets SolveTriple(const Matric& K, Matric& R, Matric& A, MPoint& b, MPoint& x) {
  for (int e = 0; e < 3; ++e) {
    for (int j = 0; j < 3; ++j) A.Row(e)[j] = K.Row(j + 1)[e];
    b.At(e) = K.Row(0)[e];
  }
  const bool ok = A.Solve(b, x);
  for (int j = 0; j < 3; ++j) R.Row(0)[j] = ok ? x.At(j) : 0.0;
  return ok ? 1u : 0u;
}

}  // namespace

TSolvedSubsets SolveSubsets(const Matric& K, Matric& R, std::int16_t solventCount) {
  switch (solventCount) {
    case 1:
      return SolveOne(K, R);
    case 2: {
      Matric A(2, 2);
      MPoint b(2), x(2);
      return SolvePairs(K, R, A, b, x);
    }
    case 3: {
      Matric A(3, 3);
      MPoint b(3), x(3);
      return SolveTriple(K, R, A, b, x);
    }
    default:
      return 0;
  }
}

// Each call overwrites the work members, so two threads must not share one object.
TSolvedSubsets TSubsetSolver::Solve(const Matric& K, Matric& R, std::int16_t solventCount) {
  switch (solventCount) {
    case 1:
      return SolveOne(K, R);
    case 2:
      return SolvePairs(K, R, A2_, B2_, X2_);
    case 3:
      return SolveTriple(K, R, A3_, B3_, X3_);
    default:
      return 0;
  }
}
