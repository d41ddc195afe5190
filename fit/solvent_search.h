#pragma once
// The solvent and mixture search: explains the difference between the observed and the
// calculated C, H and N values of a compound by solvent molecules held in the sample. Every
// checked solvent is tried alone, every pair and every triple as a mixture; the element balance
// is solved over the element subsets (SolveSubsets) and each acceptable set of amounts becomes
// a candidate composition.

#include <cstdint>
#include <string>
#include <vector>

#include "chem/chn_command.h"
#include "chem/element_table.h"
#include "fit/matric.h"
#include "fit/solvents.h"

// One candidate composition: the compound with amounts of one to three solvents.
struct TCHN {
  double C = 0.0;  // calculated mass fractions of the composition, 0..1 (not percent)
  double H = 0.0;
  double N = 0.0;
  // Euclidean distance between the observed and the calculated (C, H, N) fractions, in
  // fraction units (the table shows it × 100).
  double Deviation = 0.0;
  // The compound's formula text, then per solvent " (" + its formula text + ")" + the amount
  // in "0.00": "C8H9NO (H2O)0.50", "C8H9NO (H2O)0.50 (CH2Cl2)0.25".
  std::string Text;
};

// Counts the signs of row `row` of `m`: +1 for every element greater than 0.0, −1 for every
// element less than 0.0, nothing for 0.0 (nor for NaN). (0.5, 0.2, 0.1) gives 3.
std::int16_t RowSignBalance(const Matric& m, int row);

// How the search reads the compositions of the solvent rows. Both give the same lines and
// candidates; EveryVisit parses a row again each time a loop takes it, and is kept as the
// plain reference the benchmarks and tests compare against.
enum class TSolventParsing { OncePerComposition, EveryVisit };

// Runs the search for the compound `input.Formula` with the observed percentages `input.C`,
// `input.H`, `input.N` (read by the leading-number rule, × 0.01) over the checked `rows`, in
// row order. Appends the candidates to `candidates` in the order they are found (singles by
// row, and within a row from C, H, N; pairs by row pair, within a pair from C-H, C-N, H-N;
// triples by row triple) and adds to `lines` only parser messages:
//   - the compound's, when its formula does not parse (then there are no candidates);
//   - a checked row's, once at every visit of a row whose composition does not parse: once in
//     the singles, once as the first member of the pairs and once as the second member for
//     every earlier checked row that parses, and likewise for the triples. With three checked
//     rows of which only the last is bad its message comes 8 times; only the first, 3 times.
// Unchecked rows are never parsed; a row whose composition has no atoms is passed over
// without a message. Acceptance: a single solvent with an amount not below 0.0; a pair with
// both amounts greater than 0.01; a triple with all three greater than 0.01. A singular subset
// (SolveSubsets) gives no candidate and the search goes on, so two rows of one composition, or
// three dependent ones, never stop it.
// Throws TFloatFault on a floating-point fault (an overflow in the parser or the masses)
// raised since the caller's last ClearFloatFaults; it stops the search before the next line or
// candidate would be added, so everything added before stays.
//   C8H9NO with 66.65, 6.99, 9.72 and only Water: three candidates "C8H9NO (H2O)0.50".
void SearchSolvents(const TAtomTable& atoms, const TCHNInput& input,
                    const std::vector<TSolventRow>& rows, std::vector<TCHN>& candidates,
                    std::vector<std::string>& lines,
                    TSolventParsing parsing = TSolventParsing::OncePerComposition);
