#include "fit/matric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "log/float_fault.h"

namespace {

using TRows = std::vector<std::vector<double>>;

void Fill(Matric& a, const TRows& rows) {
  for (int r = 0; r < a.RowCount(); ++r)
    for (int c = 0; c < a.ColCount(); ++c) a.Row(r)[c] = rows[r][c];
}

void Fill(MPoint& p, const std::vector<double>& values) {
  for (int i = 0; i < p.Count(); ++i) p.At(i) = values[i];
}

void ExpectRows(Matric& a, const TRows& rows) {
  for (int r = 0; r < a.RowCount(); ++r)
    for (int c = 0; c < a.ColCount(); ++c) {
      SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
      EXPECT_DOUBLE_EQ(a.Row(r)[c], rows[r][c]);
    }
}

void ExpectValues(MPoint& p, const std::vector<double>& values) {
  for (int i = 0; i < p.Count(); ++i) {
    SCOPED_TRACE("value " + std::to_string(i));
    EXPECT_DOUBLE_EQ(p.At(i), values[i]);
  }
}

// Hand-worked systems: the reordered and eliminated A and b, and x. Where the last pivot is
// zero, x keeps what it held before (here 7, 8).
TEST(MatricSolve, WorkedSystems) {
  const struct {
    const char* Name;
    TRows A;
    std::vector<double> B;
    bool Solved;
    TRows AAfter;
    std::vector<double> BAfter;
    std::vector<double> X;
  } cases[] = {
      {"1 x 1", {{4}}, {2}, true, {{4}}, {2}, {0.5}},
      {"1 x 1 zero", {{0}}, {3}, false, {{0}}, {3}, {7}},
      // No row moves; f = -2 turns row 1 into [0, -5] and b[1] into -7; back substitution
      // leaves 3 - 1.4 in b[0].
      {"in order", {{2, 1}, {1, 3}}, {3, 5}, true, {{2, 1}, {0, -5}}, {1.6, -7}, {0.8, 1.4}},
      // Column 0 keeps row 0, column 1 finds its largest magnitude in row 0 and exchanges the
      // rows; f = -0.2.
      {"second column reorders", {{5, 10}, {1, 3}}, {5, 1}, true, {{1, 3}, {0, 1}}, {1, 0}, {1, 0}},
      // Column 0 exchanges the rows, column 1 exchanges them back; the last pivot is 0.
      {"singular", {{1, 2}, {2, 4}}, {1, 2}, false, {{1, 2}, {0, 0}}, {1, 0}, {7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearFloatFaults();
    const int n = static_cast<int>(c.B.size());
    Matric a(n, n);
    MPoint b(n), x(n);
    Fill(a, c.A);
    Fill(b, c.B);
    Fill(x, {7, 8});
    EXPECT_EQ(a.Solve(b, x), c.Solved);
    ExpectRows(a, c.AAfter);
    ExpectValues(b, c.BAfter);
    ExpectValues(x, c.X);
    EXPECT_NO_THROW(CheckFloatFaults());
  }
}

// The pivoting cancels its own exchanges, A[0][0] stays 0 and row 1 becomes a copy of row 0:
// the last pivot is 5, but the zero above it makes the system singular. It is left unsolved
// (x keeps 7, 8) and nothing is divided by zero.
TEST(MatricSolve, ZeroDiagonalBeforeTheLastIsSingular) {
  ClearFloatFaults();
  Matric a(2, 2);
  MPoint b(2), x(2);
  Fill(a, {{0, 5}, {1, 6}});
  Fill(b, {5, 1});
  Fill(x, {7, 8});
  EXPECT_FALSE(a.Solve(b, x));
  ExpectRows(a, {{0, 5}, {0, 5}});
  ExpectValues(x, {7, 8});
  EXPECT_NO_THROW(CheckFloatFaults());
}

// Every column looks at every row, so a later column moves rows an earlier one placed; the
// rows move as whole blocks.
TEST(MatricPivot, LaterColumnsLookAtEveryRow) {
  Matric a(3, 3);
  MPoint b(3);
  Fill(a, {{0, 0, 7}, {3, 9, 0}, {1, 2, 0}});
  Fill(b, {10, 20, 30});  // labels of the original rows
  const double* original[] = {a.Row(0), a.Row(1), a.Row(2)};
  a.Pivot(b);
  // Column 0 brings row 1 up, column 1 finds its 9 there in row 0 and exchanges it back,
  // column 2 finds its 7 in row 0 and exchanges rows 0 and 2. Pivoting over rows c.. only
  // would give 20, 30, 10.
  ExpectValues(b, {30, 20, 10});
  ExpectRows(a, {{1, 2, 0}, {3, 9, 0}, {0, 0, 7}});
  EXPECT_EQ(a.Row(0), original[2]);
  EXPECT_EQ(a.Row(1), original[1]);
  EXPECT_EQ(a.Row(2), original[0]);
}

// The residual of solved random systems: the elimination of the solver is not the textbook
// one (it never scales the pivot row), so check that it still solves.
TEST(MatricSolve, SolvesRandomSystems) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  for (int n = 2; n <= 3; ++n) {
    for (int trial = 0; trial < 200; ++trial) {
      TRows rows(n, std::vector<double>(n));
      std::vector<double> rhs(n);
      for (auto& row : rows)
        for (double& v : row) v = value(random);
      for (double& v : rhs) v = value(random);
      Matric a(n, n);
      MPoint b(n), x(n);
      Fill(a, rows);
      Fill(b, rhs);
      ClearFloatFaults();
      ASSERT_TRUE(a.Solve(b, x));
      double scale = 0.0;
      for (int i = 0; i < n; ++i) scale = std::max(scale, std::fabs(x.At(i)));
      for (int i = 0; i < n; ++i) {
        double residual = -rhs[i];
        for (int j = 0; j < n; ++j) residual += rows[i][j] * x.At(j);
        EXPECT_NEAR(residual, 0.0, 1e-9 * (1.0 + 10.0 * scale)) << "n " << n << " trial " << trial;
      }
    }
  }
}

TEST(Matric, EmptyDimensionsHoldNoRows) {
  for (const auto& [rows, cols] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
    Matric a(rows, cols);
    EXPECT_EQ(a.Row(0), nullptr);
  }
  Matric a(2, 3);
  EXPECT_NE(a.Row(1), nullptr);
  EXPECT_EQ(a.Row(2), nullptr);
}

TEST(MaxIndex, FirstOfTheLargestWins) {
  const struct {
    std::vector<double> Values;
    int Index;
    double Value;
  } cases[] = {
      {{3}, 0, 3},           {{1, 5, 5}, 1, 5},          {{5, 1, 5}, 0, 5},
      {{-2, -1, -3}, 1, -1}, {{0.0, -0.0, 0.0}, 0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Values));
    const TMaxValue found = MaxIndex(c.Values);
    EXPECT_EQ(found.Index, c.Index);
    EXPECT_EQ(found.Value, c.Value);
  }
}

TEST(MPointDeathTest, IndexOutOfRangeEndsTheProcessWithStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(MPoint(2).At(2), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(MPoint(2).At(-1), ::testing::ExitedWithCode(1), "");
}

}  // namespace
