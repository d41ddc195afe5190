/*
 * Solves small linear systems by Gaussian elimination with one reordering beforehand. Solve calls
 * Pivot, clears the columns below the diagonal with ScaleRow and AddRow, tests the diagonal and
 * substitutes backwards. The right-hand side goes through every step with the rows, so both the
 * matrix and b are used up.
 */
#include "fit/matric.h"

#include <array>
#include <cmath>
#include <cstdlib>

MPoint::MPoint(int count)
    : Count_(count), Values_(std::make_unique<double[]>(static_cast<std::size_t>(count))) {}

void MPoint::Abandon() {
  // Ends without running destructors or atexit handlers.
  std::_Exit(1);
}

Matric::Matric(int rowCount, int colCount) : RowCount_(rowCount), ColCount_(colCount) {
  // Leaves Rows_ empty, so Row gives nullptr, while the counts stay as passed.
  if (rowCount <= 0 || colCount <= 0) return;
  Rows_.reserve(static_cast<std::size_t>(rowCount));
  for (int r = 0; r < rowCount; ++r)
    Rows_.push_back(std::make_unique<double[]>(static_cast<std::size_t>(colCount)));
}

void Matric::ScaleRow(int row, double factor) {
  double* values = Row(row);
  for (int k = 0; k < ColCount_; ++k) values[k] = factor * values[k];
}

void Matric::AddRow(int target, int source) {
  double* to = Row(target);
  const double* from = Row(source);
  for (int k = 0; k < ColCount_; ++k) to[k] = from[k] + to[k];
}

void Matric::SwapRows(int a, int b) {
  // A pointer obtained from Row earlier keeps its block and so now belongs to the other row; Solve
  // takes its pointers after Pivot for that reason.
  Rows_[static_cast<std::size_t>(a)].swap(Rows_[static_cast<std::size_t>(b)]);
}

void Matric::Pivot(MPoint& b) {
  const int n = ColCount_;
  // The systems are 2 × 2 or 3 × 3 and solved over a million times in one search: keep the
  // scratch magnitudes off the heap for them.
  std::array<double, 4> small{};
  std::vector<double> large;
  double* scratch = small.data();
  if (n > static_cast<int>(small.size())) {
    large.resize(static_cast<std::size_t>(n));
    scratch = large.data();
  }
  for (int c = 0; c < n; ++c) {
    for (int r = 0; r < n; ++r) scratch[r] = std::fabs(Row(r)[c]);
    const int m = MaxIndex(std::span<const double>(scratch, static_cast<std::size_t>(n))).Index;
    if (m != c) {
      SwapRows(c, m);
      // Each value of b belongs to its row's equation and must move with it.
      SwapValues(b.At(c), b.At(m));
    }
  }
}

bool Matric::Solve(MPoint& b, MPoint& x) {
  const int n = ColCount_;
  if (n == 0) return true;
  Pivot(b);
  for (int p = 0; p <= n - 2; ++p) {
    const double* pivotRow = Row(p);
    for (int j = p + 1; j <= n - 1; ++j) {
      const double* row = Row(j);
      // Already eliminated, and f would divide by zero.
      if (row[p] == 0.0) continue;
      // Row j becomes f × row j + row p; the pivot row itself is never scaled.
      const double f = -(pivotRow[p] / row[p]);
      b.At(j) = f * b.At(j);
      ScaleRow(j, f);
      AddRow(j, p);
      b.At(j) = b.At(p) + b.At(j);
    }
  }
  // Tested before x is first written. A zero pivot gets through the elimination above, since f
  // divides by row[p] instead, and is caught here.
  for (int i = 0; i < n; ++i)
    if (Row(i)[i] == 0.0) return false;
  x.At(n - 1) = b.At(n - 1) / Row(n - 1)[n - 1];
  for (int i = n - 2; i >= 0; --i) {
    const double* row = Row(i);
    // Reads elements right of the diagonal, so a rounding remainder below it has no effect.
    for (int m = n - 1; m >= i + 1; --m) b.At(i) = b.At(i) - x.At(m) * row[m];
    x.At(i) = b.At(i) / row[i];
  }
  return true;
}

TMaxValue MaxIndex(std::span<const double> values) {
  TMaxValue best;
  if (values.empty()) return best;
  best = {values[0], 0};
  for (std::size_t i = 1; i < values.size(); ++i) {
    // On a tie the lower row wins even over the row already in place, so Pivot still exchanges
    // them.
    if (values[i] > best.Value) best = {values[i], static_cast<int>(i)};
  }
  return best;
}

void SwapValues(double& a, double& b) {
  const double t = a;
  a = b;
  b = t;
}
