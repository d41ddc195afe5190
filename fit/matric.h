#pragma once
// A small dense matrix and vector of doubles and the Gaussian solver the solvent fit uses for
// its 2 × 2 and 3 × 3 element balances.
//
// The solver's order of operations is fixed, because the amounts the candidate table prints
// follow from it to the last bit: the rows are reordered once by Matric::Pivot (every column
// looks at every row, so a later column may move a row an earlier one placed), then eliminated
// without scaling the pivot row. A system with a zero anywhere on the eliminated diagonal is
// singular and left unsolved: two solvents of one composition, or three whose compositions
// depend on each other, have no amounts, and nothing is ever divided by zero.

#include <memory>
#include <span>
#include <vector>

// A vector of doubles, all 0.0 after construction.
class MPoint {
 public:
  explicit MPoint(int count);
  MPoint(const MPoint&) = delete;
  MPoint& operator=(const MPoint&) = delete;
  MPoint(MPoint&&) = default;
  MPoint& operator=(MPoint&&) = default;

  int Count() const { return Count_; }

  // The value at `index`, for reading and writing. An index outside 0 .. Count()-1 ends the
  // process at once with exit status 1 and no message: it can only come from a fault in the
  // solver's callers, never from the user's input.
  double& At(int index) {
    if (index < 0 || index >= Count_) Abandon();
    return Values_[static_cast<std::size_t>(index)];
  }

 private:
  [[noreturn]] static void Abandon();

  int Count_;
  std::unique_ptr<double[]> Values_;
};

// A matrix of doubles stored row by row, each row a block of its own, so that exchanging two
// rows exchanges their handles and moves no element. Every element is 0.0 after construction;
// with 0 rows or 0 columns there is no storage at all.
class Matric {
 public:
  Matric(int rowCount, int colCount);
  Matric(const Matric&) = delete;
  Matric& operator=(const Matric&) = delete;
  Matric(Matric&&) = default;
  Matric& operator=(Matric&&) = default;

  int RowCount() const { return RowCount_; }
  int ColCount() const { return ColCount_; }

  // The elements of row `index` (columns 0 .. ColCount()-1), or nullptr when there is no such
  // row (an index at or past RowCount(), or a matrix without storage).
  double* Row(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < Rows_.size()
               ? Rows_[static_cast<std::size_t>(index)].get()
               : nullptr;
  }
  const double* Row(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < Rows_.size()
               ? Rows_[static_cast<std::size_t>(index)].get()
               : nullptr;
  }

  // Every element of the row becomes factor × element.
  void ScaleRow(int row, double factor);
  // target[k] becomes source[k] + target[k] for every column; the source row is unchanged.
  void AddRow(int target, int source);
  // Exchanges the two rows' storage.
  void SwapRows(int a, int b);

  // Reorders the rows, and the values of `b` with them, for a square matrix of n = ColCount()
  // columns and b of n values: for each column c in turn, the first row (over all n rows) with
  // the largest magnitude in column c is exchanged with row c.
  //   [[5, 10], [1, 3]], b = [5, 1] -> [[1, 3], [5, 10]], b = [1, 5]
  void Pivot(MPoint& b);

  // Solves A x = b for this square matrix A (RowCount() == ColCount() == n, b and x of n values),
  // overwriting A and b with their reordered and eliminated forms. Returns false, leaving x as
  // it was, when any diagonal element is 0.0 after elimination (a singular system such as
  // [[1, 2], [2, 4]], whose last pivot is 0, or [[0, 5], [1, 6]], whose first stays 0);
  // returns true with x set otherwise. An empty system (n = 0) is solved.
  //   [[2, 1], [1, 3]] x = [3, 5] -> x = [0.8, 1.4]
  [[nodiscard]] bool Solve(MPoint& b, MPoint& x);

 private:
  int RowCount_;
  int ColCount_;
  std::vector<std::unique_ptr<double[]>> Rows_;
};

// The largest of `values` and its index; the first index wins a tie, since a later value takes
// over only when it is strictly greater. An empty span gives index -1 and value 0.
struct TMaxValue {
  double Value = 0.0;
  int Index = -1;
};
TMaxValue MaxIndex(std::span<const double> values);

void SwapValues(double& a, double& b);
