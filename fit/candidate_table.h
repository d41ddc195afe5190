#pragma once
// The candidate table that ends Calculate CHN: the candidate compositions that fit the observed
// C, H and N values at least as well as the compound alone, best first, as aligned text lines
// for a fixed-pitch memo.

#include <string>
#include <vector>

#include "chem/composition.h"
#include "fit/solvent_search.h"

// The list comparison: (a.Deviation − b.Deviation) × 100000 truncated toward zero; negative
// when a sorts first, 0 for deviations closer than 0.00001. Beyond the range of an int it gives
// INT_MIN or INT_MAX.
int CompareCandidates(const TCHN& a, const TCHN& b);

// Sorts best first. The order is by exact Deviation, and among equal deviations by the order
// the search found them (a stable sort): every pair CompareCandidates orders comes out in its
// order, and candidates it calls equal come out best first instead of at random.
void SortCandidates(std::vector<TCHN>& candidates);

// The deviation of the compound alone from the observed fractions, measured like a candidate's
// Deviation: √((mC/MW − oC)² + (mH/MW − oH)² + (mN/MW − oN)²).
double CompoundDeviation(const TCHNMasses& masses, double oC, double oH, double oN);

// The table of the `sorted` candidates whose Deviation is not greater than `limit`: an empty
// line, the header, one row per listed candidate. With W = 3 + the longest listed Text
// (3 when none is listed), columns are padded with PadText: the Text to W with '.', the
// "C:..;H:..;N:..;" part to W + 25, then the deviation × 100 in "0.00"; the header pads
// "Composition" and "CHN" with '_' to the same columns and ends in "Deviation".
//   W = 19:  "Composition________CHN______________________Deviation"
//            "C8H9NO (H2O)0.50...C:66.65;H:6.99;N:9.72;....0.00"
std::vector<std::string> CandidateTable(const std::vector<TCHN>& sorted, double limit);
