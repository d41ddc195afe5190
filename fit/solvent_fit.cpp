/*
 * Runs the CHN calculation with the solvent search hooked in as its last step: the search fills a
 * candidate list, which is sorted, formatted as table lines and appended to the result.
 */
#include "fit/solvent_fit.h"

#include "log/float_fault.h"

void SolventFinalStage(const TAtomTable& atoms, const TCHNStage& stage,
                       const std::vector<TSolventRow>& rows, std::vector<TCHN>& candidates,
                       TCHNResult& result, TSolventParsing parsing) {
  SearchSolvents(atoms, stage.Input, rows, candidates, result.Lines, parsing);
  if (candidates.empty()) return;
  const double limit = CompoundDeviation(stage.Masses, stage.OC, stage.OH, stage.ON);
  SortCandidates(candidates);
  std::vector<std::string> table = CandidateTable(candidates, limit);
  // A floating-point fault raised while sorting or formatting throws here, before the first table
  // line is appended.
  CheckFloatFaults();
  for (std::string& line : table) result.Lines.push_back(std::move(line));
}

TCHNResult CalculateCHNWithSolvents(const TAtomTable& atoms, const TCHNInput& input,
                                    const std::vector<TSolventRow>& rows,
                                    std::vector<TCHN>* candidatesOut, TSolventParsing parsing) {
  std::vector<TCHN> candidates;
  TCHNResult result =
      CalculateCHN(atoms, input, [&](const TCHNStage& stage, TCHNResult& stageResult) {
        SolventFinalStage(atoms, stage, rows, candidates, stageResult, parsing);
      });
  // Assigned even when the callback never ran, so a caller's old candidates are replaced by an
  // empty list.
  if (candidatesOut != nullptr) *candidatesOut = std::move(candidates);
  return result;
}
