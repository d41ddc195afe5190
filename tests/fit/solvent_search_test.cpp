#include "fit/solvent_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fit/subset_solver.h"
#include "fit_fixtures.h"
#include "log/float_fault.h"

namespace {

const TSolventParsing kModes[] = {TSolventParsing::OncePerComposition, TSolventParsing::EveryVisit};

const char* ModeName(TSolventParsing mode) {
  return mode == TSolventParsing::EveryVisit ? "every visit" : "once per composition";
}

struct TSearchRun {
  std::vector<TCHN> Candidates;
  std::vector<std::string> Lines;
};

TSearchRun Search(const TAtomTable& atoms, const TCHNInput& input,
                  const std::vector<TSolventRow>& rows,
                  TSolventParsing mode = TSolventParsing::OncePerComposition) {
  TSearchRun run;
  ClearFloatFaults();
  SearchSolvents(atoms, input, rows, run.Candidates, run.Lines, mode);
  return run;
}

TCHNInput Input(const std::string& formula, const TObserved& observed) {
  return {formula, observed.C, observed.H, observed.N};
}

int SolventCount(const TCHN& candidate) {
  return static_cast<int>(std::count(candidate.Text.begin(), candidate.Text.end(), '('));
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// C8H9NO with half a water per formula unit, found exactly: each element alone gives the
// amount 0.5, and the composition is that of the solvate.
TEST(SearchSolvents, FindsAnExactHemihydrate) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TObserved observed = ObservedOf({{"C", 8}, {"H", 10}, {"N", 1}, {"O", 1.5}});
  for (TSolventParsing mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    const TSearchRun run = Search(atoms, Input("C8H9NO", observed), {{"Water", "H2O", true}}, mode);
    EXPECT_TRUE(run.Lines.empty());
    ASSERT_EQ(run.Candidates.size(), 3u);
    // 96.088 / 144.1735, 10.080 / 144.1735, 14.007 / 144.1735
    for (const TCHN& candidate : run.Candidates) {
      EXPECT_EQ(candidate.Text, "C8H9NO (H2O)0.50");
      EXPECT_NEAR(candidate.C, 96.088 / 144.1735, 1e-10);
      EXPECT_NEAR(candidate.H, 10.080 / 144.1735, 1e-10);
      EXPECT_NEAR(candidate.N, 14.007 / 144.1735, 1e-10);
      EXPECT_LT(candidate.Deviation, 1e-10);
    }
  }
}

// Singles come first, row by row; then the pair, whose three element pairs all find the
// amounts of the solvate. Slot order is row order, so methanol is named first.
TEST(SearchSolvents, CandidatesComeInVisitOrder) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TObserved observed = ObservedOf({{"C", 8.25}, {"H", 11}, {"N", 1}, {"O", 1.75}});
  const TSearchRun run = Search(atoms, Input("C8H9NO", observed),
                                {{"Methanol", "CH3OH", true}, {"Water", "H2O", true}});
  ASSERT_GE(run.Candidates.size(), 3u);
  const std::size_t pairs = run.Candidates.size() - 3;
  bool seenWater = false;
  for (std::size_t i = 0; i < pairs; ++i) {
    SCOPED_TRACE(run.Candidates[i].Text);
    EXPECT_EQ(SolventCount(run.Candidates[i]), 1);
    const bool water = run.Candidates[i].Text.find("(H2O)") != std::string::npos;
    EXPECT_TRUE(water || !seenWater) << "methanol after water";
    seenWater = seenWater || water;
  }
  for (std::size_t i = pairs; i < run.Candidates.size(); ++i) {
    EXPECT_EQ(run.Candidates[i].Text, "C8H9NO (CH4O)0.25 (H2O)0.50");
    EXPECT_LT(run.Candidates[i].Deviation, 1e-9);
  }
}

// A single solvent is accepted with any amount of 0 or more; a mixture needs every amount
// greater than 0.01.
TEST(SearchSolvents, SmallAmountsPassAloneButNotInMixtures) {
  const TAtomTable atoms = TableFrom(kChemTable);
  {
    SCOPED_TRACE("0.004 water alone");
    const TObserved observed = ObservedOf({{"C", 8}, {"H", 9.008}, {"N", 1}, {"O", 1.004}});
    const TSearchRun run = Search(atoms, Input("C8H9NO", observed), {{"Water", "H2O", true}});
    ASSERT_EQ(run.Candidates.size(), 3u);
    for (const TCHN& candidate : run.Candidates) EXPECT_EQ(candidate.Text, "C8H9NO (H2O)0.00");
  }
  const struct {
    double Water;
    std::size_t Pairs;
  } mixtures[] = {{0.004, 0}, {0.02, 3}};
  for (const auto& mixture : mixtures) {
    SCOPED_TRACE("0.5 methanol with water " + std::to_string(mixture.Water));
    const TObserved observed = ObservedOf(
        {{"C", 8.5}, {"H", 11 + 2 * mixture.Water}, {"N", 1}, {"O", 1.5 + mixture.Water}});
    const TSearchRun run = Search(atoms, Input("C8H9NO", observed),
                                  {{"Methanol", "CH3OH", true}, {"Water", "H2O", true}});
    EXPECT_EQ(std::count_if(run.Candidates.begin(), run.Candidates.end(),
                            [](const TCHN& c) { return SolventCount(c) == 2; }),
              static_cast<long>(mixture.Pairs));
  }
}

// With the unit table the compound and observed values make K row 0 exactly (0, 0, 0): every
// single amount is 0.0, or -0.0 for a solvent with negative coefficients, and both count as
// not below 0. The pair of the two gets (0, 0), which no mixture takes.
TEST(SearchSolvents, ZeroAmountAloneIsAccepted) {
  const TAtomTable atoms = TableFrom(kUnitTable);
  const TSearchRun run = Search(atoms, {"C2HNO4", "25", "12.5", "12.5"},
                                {{"A", "C4H2N3O23", true}, {"B", "C3H2N2O", true}});
  ASSERT_EQ(run.Candidates.size(), 6u);
  for (const TCHN& candidate : run.Candidates) {
    SCOPED_TRACE(candidate.Text);
    EXPECT_EQ(SolventCount(candidate), 1);
    EXPECT_TRUE(EndsWith(candidate.Text, ")0.00"));
    EXPECT_EQ(candidate.Deviation, 0.0);
  }
}

// The unit table makes the triple's last amount exactly the double 0.01 (and 0.02 for the
// control): the solvents' coefficient rows are (4, 2, 1), (1, 4, 2) and (1, 1, 13), the
// compound's K row 0 is (0.25, 0.25, 0.25) or (0.25, 0.25, 0.375); elimination is exact and
// ends with the pivot 50 and right-hand side 0.5 or 1.
TEST(SearchSolvents, TripleNeedsEveryAmountAboveOneHundredth) {
  const TAtomTable atoms = TableFrom(kUnitTable);
  const std::vector<TSolventRow> rows = {
      {"A", "C4H2N3O23", true}, {"B", "C7N2O23", true}, {"C", "C25H12O67", true}};
  {
    Matric k(4, 4), r(2, 3);
    const double values[4][3] = {{0.25, 0.25, 0.25}, {4, 2, 1}, {1, 4, 2}, {1, 1, 13}};
    for (int i = 0; i < 4; ++i)
      for (int e = 0; e < 3; ++e) k.Row(i)[e] = values[i][e];
    SolveSubsets(k, r, 3);
    ASSERT_EQ(r.Row(0)[2], 0.01) << "the fixture no longer sits on the limit";
  }
  const struct {
    const char* Compound;
    std::vector<std::string> Triples;
  } cases[] = {
      {"C2.25H1.25N1.25O3.25", {}},
      {"C2.25H1.25N1.375O3.125",
       {"C2.25H1.25N1.375O3.125 (C4H2N3O23)0.05 (C7N2O23)0.03 (C25H12O67)0.02"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Compound);
    const TSearchRun run = Search(atoms, {c.Compound, "25", "12.5", "12.5"}, rows);
    std::vector<std::string> triples;
    for (const TCHN& candidate : run.Candidates)
      if (SolventCount(candidate) == 3) triples.push_back(candidate.Text);
    EXPECT_EQ(triples, c.Triples);
  }
}

// A row whose composition does not parse adds the parser's message at every visit: once in
// the singles, once as the first member of the pairs and triples, once as a later member
// under every earlier good row (or pair of good rows). Unchecked rows are never parsed.
TEST(SearchSolvents, BadRowReportsAtEveryVisit) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TSolventRow good1{"Water", "H2O", true}, good2{"DCM", "CH2Cl2", true};
  const TSolventRow bad{"Broken", "(H2O", true}, badOff{"Broken", "(H2O", false};
  const struct {
    const char* Name;
    std::vector<TSolventRow> Rows;
    std::size_t Messages;
  } cases[] = {
      {"last of three bad", {good1, good2, bad}, 1 + 3 + 4},
      {"first of three bad", {bad, good1, good2}, 1 + 1 + 1},
      {"middle of three bad", {good1, bad, good2}, 1 + 2 + 2},
      {"only row bad", {bad}, 3},
      {"two bad rows", {bad, bad}, 2 + 2 + 2},
      {"bad row unchecked", {good1, good2, badOff}, 0},
      {"no checked row", {badOff}, 0},
  };
  const TCHNInput input{"C8H9NO", "66.65", "6.99", "9.72"};
  for (TSolventParsing mode : kModes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(ModeName(mode)) + ": " + c.Name);
      const TSearchRun run = Search(atoms, input, c.Rows, mode);
      EXPECT_EQ(run.Lines, std::vector<std::string>(c.Messages, "Please, check brackets!"));
    }
  }
}

TEST(SearchSolvents, CompoundThatDoesNotParseEndsTheSearch) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TSearchRun run = Search(atoms, {"C8H9NO(", "66.65", "6.99", "9.72"}, DefaultSolventRows());
  EXPECT_EQ(run.Lines, std::vector<std::string>{"Please, check brackets!"});
  EXPECT_TRUE(run.Candidates.empty());
}

// Parsing each composition once must not change a single bit of what the search gives, nor
// where a fault would stop it: lists with bad rows, unchecked rows and compositions repeated
// under other names. A repeated composition makes every triple holding both rows singular;
// those triples give no candidate and the search goes on.
TEST(SearchSolvents, ParsingOnceGivesWhatParsingEveryVisitGives) {
  const TAtomTable atoms = TableFrom(kChemTable);
  std::vector<TSolventRow> distinct = DefaultSolventRows();
  distinct.push_back({"Acetone", "CH3COCH3", true});
  distinct.push_back({"Broken", "2H2O", true});
  distinct.push_back({"Hidden", "C5H12", false});
  distinct.push_back({"Broken again", "2H2O", true});
  distinct.push_back({"Pentane", "C6H14", true});
  std::vector<TSolventRow> repeated = distinct;
  repeated.insert(repeated.begin() + 13, {"Dichloromethane", "CH2Cl2", true});
  const struct {
    const char* Name;
    std::vector<TSolventRow> Rows;
    bool Fault;
  } cases[] = {{"distinct compositions", distinct, false},
               {"a repeated composition", repeated, false}};
  const TCHNInput input{"C8H9NO", "66.65", "6.99", "9.72"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSearchRun runs[2];
    std::string faults[2];
    for (int i = 0; i < 2; ++i) {
      ClearFloatFaults();
      try {
        SearchSolvents(atoms, input, c.Rows, runs[i].Candidates, runs[i].Lines, kModes[i]);
      } catch (const TFloatFault& fault) {
        faults[i] = fault.what();
      }
    }
    EXPECT_EQ(faults[0], faults[1]);
    EXPECT_EQ(!faults[0].empty(), c.Fault) << faults[0];
    EXPECT_EQ(runs[0].Lines, runs[1].Lines);
    EXPECT_FALSE(runs[0].Lines.empty());
    ASSERT_EQ(runs[0].Candidates.size(), runs[1].Candidates.size());
    EXPECT_GT(runs[0].Candidates.size(), 100u);
    for (std::size_t i = 0; i < runs[0].Candidates.size(); ++i) {
      const TCHN &a = runs[0].Candidates[i], &b = runs[1].Candidates[i];
      SCOPED_TRACE(a.Text);
      EXPECT_EQ(a.Text, b.Text);
      EXPECT_EQ(a.C, b.C);
      EXPECT_EQ(a.H, b.H);
      EXPECT_EQ(a.N, b.N);
      EXPECT_EQ(a.Deviation, b.Deviation);
    }
  }
}

TEST(RowSignBalance, CountsPositiveMinusNegative) {
  const struct {
    double Values[3];
    int Balance;
  } cases[] = {
      {{0.5, 0.2, 0.1}, 3}, {{0.5, -0.2, 0.1}, 1}, {{0.0, -0.0, 0.1}, 1},
      {{-1, -1, -1}, -3},   {{NAN, 1, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Values));
    Matric r(2, 3);
    for (int k = 0; k < 3; ++k) r.Row(1)[k] = c.Values[k];
    EXPECT_EQ(RowSignBalance(r, 1), c.Balance);
    EXPECT_EQ(RowSignBalance(r, 0), 0);
  }
}

}  // namespace
