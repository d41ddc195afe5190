#pragma once
// Calculate CHN with its final stage: when all three observed values are given, the solvent
// search over the solvent list and the candidate table. The window and the terminal both run
// this one function.

#include <string>
#include <vector>

#include "chem/chn_command.h"
#include "chem/element_table.h"
#include "fit/candidate_table.h"
#include "fit/solvent_search.h"
#include "fit/solvents.h"

// The final stage: runs SearchSolvents over `rows` into `candidates` (its parser messages go to
// `result.Lines`), and when it found any, sorts them (SortCandidates) and appends the
// CandidateTable of those not worse than the compound alone. No candidate: nothing is added.
// Throws TFloatFault like SearchSolvents; the lines and candidates added before stay.
void SolventFinalStage(const TAtomTable& atoms, const TCHNStage& stage,
                       const std::vector<TSolventRow>& rows, std::vector<TCHN>& candidates,
                       TCHNResult& result,
                       TSolventParsing parsing = TSolventParsing::OncePerComposition);

// CalculateCHN with SolventFinalStage over `rows`. When `candidatesOut` is given it receives
// the candidates of this run (emptied first): sorted best first when the table was made, as
// found when a floating-point fault stopped the search, none on an input error or when the
// final stage did not run.
//   C8H9NO with 66.65, 6.99, 9.72 and only Water checked: after the delta lines an empty line,
//   the header and the three water estimates, best first:
//   "C8H9NO (H2O)0.50...C:66.65;H:6.99;N:9.72;...0.00", then deviations 0.02 and 0.03.
TCHNResult CalculateCHNWithSolvents(const TAtomTable& atoms, const TCHNInput& input,
                                    const std::vector<TSolventRow>& rows,
                                    std::vector<TCHN>* candidatesOut = nullptr,
                                    TSolventParsing parsing = TSolventParsing::OncePerComposition);
