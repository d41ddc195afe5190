#include "fit/candidate_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TCHN Candidate(const std::string& text, double c, double h, double n, double deviation) {
  return {c, h, n, deviation, text};
}

// W = 3 + 16 (the longest listed Text). The C/H/N part is 22, 25 or 26 characters long: 3 dots,
// none, or the single dot PadText adds to an overlong text. The last candidate is worse than
// the limit: not listed, and its longer Text does not widen the column.
TEST(CandidateTable, ColumnsLineUp) {
  const std::vector<TCHN> sorted = {
      Candidate("C8H9NO (H2O)0.50", 0.6665, 0.0699, 0.0972, 0.00004),
      Candidate("C8H9NO", 1.0, 0.1, 0.1, 0.0002),
      Candidate("C8H9NO", 1.0, 1.0, 0.1, 0.03),
      Candidate("C8H9NO (CH2Cl2)0.25 (H2O)0.50", 0.5, 0.5, 0.5, 0.0300001),
  };
  EXPECT_EQ(CandidateTable(sorted, 0.03),
            (std::vector<std::string>{
                "",
                "Composition________CHN______________________Deviation",
                "C8H9NO (H2O)0.50...C:66.65;H:6.99;N:9.72;...0.00",
                "C8H9NO.............C:100.00;H:10.00;N:10.00;0.02",
                "C8H9NO.............C:100.00;H:100.00;N:10.00;.3.00",
            }));
}

// Nothing listed: the header alone, with W = 3. "Composition" is longer than 3 and gets one
// '_', then "CHN" and 13 underscores up to column 28.
TEST(CandidateTable, NoneListedGivesTheNarrowHeader) {
  EXPECT_EQ(CandidateTable({Candidate("C8H9NO (H2O)0.50", 0.6, 0.07, 0.1, 0.5)}, 0.1),
            (std::vector<std::string>{"", "Composition_CHN_____________Deviation"}));
}

TEST(CompareCandidates, HundredThousandthsTruncated) {
  const struct {
    double A, B;
    int Expected;
  } cases[] = {
      {0.5, 0.25, 25000},         {0.25, 0.5, -25000},
      {0.5, 0.5 - 0.0000099, 0},  // 0.99 truncates to 0
      {0.5 - 0.0000099, 0.5, 0},  {0.5, 0.5 - 0.0000101, 1},
      {0.5 - 0.0000101, 0.5, -1}, {1e5, 0.0, INT_MAX},  // beyond an int
      {0.0, 1e5, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.A) + " vs " + std::to_string(c.B));
    EXPECT_EQ(CompareCandidates(Candidate("a", 0, 0, 0, c.A), Candidate("b", 0, 0, 0, c.B)),
              c.Expected);
  }
}

// Best first by exact deviation; equal deviations keep the order they were found in. The
// result is one of the orders CompareCandidates allows.
TEST(SortCandidates, BestFirstAndStable) {
  std::vector<TCHN> candidates = {
      Candidate("a", 0, 0, 0, 0.3), Candidate("b", 0, 0, 0, 0.100004), Candidate("c", 0, 0, 0, 0.1),
      Candidate("d", 0, 0, 0, 0.1), Candidate("e", 0, 0, 0, 0.100002),
  };
  SortCandidates(candidates);
  std::string order;
  for (const TCHN& candidate : candidates) order += candidate.Text;
  EXPECT_EQ(order, "cdeba");
  for (std::size_t i = 0; i < candidates.size(); ++i)
    for (std::size_t j = i + 1; j < candidates.size(); ++j)
      EXPECT_GE(CompareCandidates(candidates[j], candidates[i]), 0);
}

}  // namespace
