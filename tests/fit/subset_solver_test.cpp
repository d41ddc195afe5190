#include "fit/subset_solver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "log/float_fault.h"

namespace {

using TRows = std::vector<std::vector<double>>;
using TSolve = std::function<TSolvedSubsets(const Matric&, Matric&, std::int16_t)>;

// Both forms, the one that makes its temporaries per call and the one that keeps them.
std::vector<std::pair<const char*, TSolve>> Solvers() {
  auto kept = std::make_shared<TSubsetSolver>();
  return {{"SolveSubsets", SolveSubsets},
          {"TSubsetSolver", [kept](const Matric& k, Matric& r, std::int16_t count) {
             return kept->Solve(k, r, count);
           }}};
}

Matric MakeK(const TRows& rows) {
  Matric k(4, 4);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) k.Row(static_cast<int>(r))[c] = rows[r][c];
  return k;
}

// R with recognisable values in every entry, to show which ones a call leaves alone.
void Prefill(Matric& r) {
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) r.Row(i)[j] = 100.0 + 10 * i + j;
}

void ExpectRow(const Matric& r, int row, const std::vector<double>& values) {
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE("R[" + std::to_string(row) + "][" + std::to_string(j) + "]");
    EXPECT_NEAR(r.Row(row)[j], values[j], 1e-12);
  }
}

const std::vector<double> kRow1Untouched = {110, 111, 112};

// Hand-worked subsets. The three equations of each example are consistent, so every element
// subset gives the same amounts.
TEST(SolveSubsets, WorkedExamples) {
  const struct {
    const char* Name;
    TRows K;
    std::int16_t Solvents;
    std::vector<double> Row0, Row1;
  } cases[] = {
      {"one solvent", {{-1.2, 0.6, 0.0}, {-2.4, 1.2, 3.0}}, 1, {0.5, 0.5, 0.0}, kRow1Untouched},
      // The H equation plays no part in column 1 (C-N), nor the C equation in column 2 (H-N).
      {"two solvents",
       {{1.25, 1.25, 2.25}, {2, 1, 4}, {1, 3, 1}},
       2,
       {0.5, 0.5, 0.5},
       {0.25, 0.25, 0.25}},
      // A row of K is a column of the system: swapping the solvents swaps the amounts.
      {"two solvents swapped",
       {{1.25, 1.25, 2.25}, {1, 3, 1}, {2, 1, 4}},
       2,
       {0.25, 0.25, 0.25},
       {0.5, 0.5, 0.5}},
      {"three solvents",
       {{1.35, 1.35, 2.55}, {2, 1, 4}, {1, 3, 1}, {1, 1, 3}},
       3,
       {0.5, 0.25, 0.1},
       kRow1Untouched},
      {"three solvents reordered",
       {{1.35, 1.35, 2.55}, {1, 1, 3}, {2, 1, 4}, {1, 3, 1}},
       3,
       {0.1, 0.5, 0.25},
       kRow1Untouched},
      {"no solvent", {{1, 1, 1}, {1, 1, 1}}, 0, {100, 101, 102}, kRow1Untouched},
      {"four solvents", {{1, 1, 1}, {1, 1, 1}}, 4, {100, 101, 102}, kRow1Untouched},
  };
  for (const auto& [solverName, solve] : Solvers()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(solverName) + ": " + c.Name);
      ClearFloatFaults();
      const Matric k = MakeK(c.K);
      Matric r(2, 3);
      Prefill(r);
      solve(k, r, c.Solvents);
      ExpectRow(r, 0, c.Row0);
      ExpectRow(r, 1, c.Row1);
      EXPECT_NO_THROW(CheckFloatFaults());
    }
  }
}

// Solvents whose coefficients are proportional in C and H make the C-H system singular: it
// gets zero amounts, even right after a solve whose amounts would pass every test, while the
// other subsets are solved.
TEST(SolveSubsets, SingularSubsetsGetZeroAmounts) {
  for (const auto& [solverName, solve] : Solvers()) {
    SCOPED_TRACE(solverName);
    ClearFloatFaults();
    Matric r(2, 3);
    solve(MakeK({{1.25, 1.25, 2.25}, {2, 1, 4}, {1, 3, 1}}), r, 2);
    ExpectRow(r, 1, {0.25, 0.25, 0.25});

    // Solvent 2 = 2 × solvent 1 in C and H; the N coefficients differ.
    EXPECT_EQ(solve(MakeK({{1.5, 1.5, 2.5}, {1, 1, 1}, {2, 2, 4}}), r, 2), 0b110u);
    EXPECT_EQ(r.Row(0)[0], 0.0);
    EXPECT_EQ(r.Row(1)[0], 0.0);
    // C-N: x1 + 2 x2 = 1.5, x1 + 4 x2 = 2.5 -> (0.5, 0.5); H-N the same.
    EXPECT_NEAR(r.Row(0)[1], 0.5, 1e-12);
    EXPECT_NEAR(r.Row(1)[1], 0.5, 1e-12);
    EXPECT_NEAR(r.Row(0)[2], 0.5, 1e-12);
    EXPECT_NEAR(r.Row(1)[2], 0.5, 1e-12);

    EXPECT_EQ(solve(MakeK({{1.35, 1.35, 2.55}, {2, 1, 4}, {1, 3, 1}, {1, 1, 3}}), r, 3), 1u);
    ExpectRow(r, 0, {0.5, 0.25, 0.1});
    // Solvent 3 = solvent 1 + solvent 2: the last pivot is exactly 0.
    EXPECT_EQ(solve(MakeK({{1, 1, 1}, {1, 2, 4}, {2, 1, 1}, {3, 3, 5}}), r, 3), 0u);
    ExpectRow(r, 0, {0.0, 0.0, 0.0});
    EXPECT_NO_THROW(CheckFloatFaults());
  }
}

// A zero coefficient of a single solvent leaves that element without an estimate; the other
// elements still give theirs, and nothing is divided by zero.
TEST(SolveSubsets, ZeroCoefficientOfASingleSolventGivesNoEstimate) {
  for (const auto& [solverName, solve] : Solvers()) {
    SCOPED_TRACE(solverName);
    ClearFloatFaults();
    Matric r(2, 3);
    EXPECT_EQ(solve(MakeK({{1, 1, 1}, {2, 0, 4}}), r, 1), 0b101u);
    ExpectRow(r, 0, {0.5, 0.0, 0.25});
    EXPECT_NO_THROW(CheckFloatFaults());
  }
}

}  // namespace
