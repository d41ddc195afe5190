#include "fit/subset_solver.h"

namespace {

void SolveOne(const Matric& K, Matric& R) {
  const double* rhs = K.Row(0);
  const double* coefficients = K.Row(1);
  double* amounts = R.Row(0);
  for (int e = 0; e < 3; ++e) amounts[e] = rhs[e] / coefficients[e];
}

// The coefficients of one solvent are a row of K and a column of A.
void SolvePairs(const Matric& K, Matric& R, Matric& A, MPoint& b, MPoint& x) {
  for (int s = 0; s < 3; ++s) {
    for (int i = 0; i < 2; ++i) {
      const int element = kElementPairs[s][i];
      for (int j = 0; j < 2; ++j) A.Row(i)[j] = K.Row(j + 1)[element];
      b.At(i) = K.Row(0)[element];
    }
    const bool solved = A.Solve(b, x);
    R.Row(0)[s] = solved ? x.At(0) : 0.0;
    R.Row(1)[s] = solved ? x.At(1) : 0.0;
  }
}

void SolveTriple(const Matric& K, Matric& R, Matric& A, MPoint& b, MPoint& x) {
  for (int e = 0; e < 3; ++e) {
    for (int j = 0; j < 3; ++j) A.Row(e)[j] = K.Row(j + 1)[e];
    b.At(e) = K.Row(0)[e];
  }
  const bool solved = A.Solve(b, x);
  for (int j = 0; j < 3; ++j) R.Row(0)[j] = solved ? x.At(j) : 0.0;
}

}  // namespace

void SolveSubsets(const Matric& K, Matric& R, std::int16_t solventCount) {
  switch (solventCount) {
    case 1:
      SolveOne(K, R);
      break;
    case 2: {
      Matric A(2, 2);
      MPoint b(2), x(2);
      SolvePairs(K, R, A, b, x);
      break;
    }
    case 3: {
      Matric A(3, 3);
      MPoint b(3), x(3);
      SolveTriple(K, R, A, b, x);
      break;
    }
    default:
      break;
  }
}

void TSubsetSolver::Solve(const Matric& K, Matric& R, std::int16_t solventCount) {
  switch (solventCount) {
    case 1:
      SolveOne(K, R);
      break;
    case 2:
      SolvePairs(K, R, A2_, B2_, X2_);
      break;
    case 3:
      SolveTriple(K, R, A3_, B3_, X3_);
      break;
    default:
      break;
  }
}
