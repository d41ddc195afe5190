#pragma once
// The solvate advisor: what the found values of an elemental analysis say about the sample,
// as a verdict with its evidence, and the sentence a journal prints for it.
//
// Every set of up to three checked solvents is fitted to the found values by least squares
// (solvate_set_fit.h), beside two kinds of rival explanation (rival_explanations.h): a
// non-combustible residue and a formula off by a small change. Each explanation gets its
// evidence, a χ² test of its residual against the analyser's repeatability σ, and its share
// of the evidence (solvate_ranking.h). The advice lists the consistent explanations first,
// then those that fit any values exactly (and prove nothing), then the inconsistent ones; the
// compound alone is always among them. The verdict, decided in this order:
//   passes       the compound alone is within the tolerance and consistent;
//   solvate, residue, formula
//                the leading row of that kind is consistent, not an exact fit, and holds
//                probability ≥ 0.5;
//   ambiguous    the two leading consistent rows are within a factor of 3 of each other in
//                probability, or no rule above settles it (the two leading rows are named);
//   unexplained  no row but exact fits is consistent.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chem/chn_command.h"
#include "chem/element_table.h"
#include "fit/advice_sentence.h"
#include "fit/solvate_advice.h"
#include "fit/solvent_search.h"
#include "fit/solvents.h"

// Sigma is held within these bounds (percent) for the arithmetic; the advice states it as
// given.
inline constexpr double kMinSigma = 1e-6;
inline constexpr double kMaxSigma = 1e6;

// A found value of an element besides C, H and N.
struct TFoundValue {
  std::string Symbol;  // "S", "Cl"
  double Percent = 0.0;
};

// An amount known from elsewhere (¹H NMR): the solvent, by a row's name or its formula, is
// held at it in every set.
struct TFixedAmount {
  std::string Solvent;  // "DCM", or "CH2Cl2" when no row has that name
  double Amount = 0.0;  // molecules per formula unit
};

struct TAdviceOptions {
  double Tolerance = 0.4;  // journal limit on |found − calculated|, percent (absolute)
  double Sigma = 0.1;      // the analyser's repeatability per element, percent (absolute);
                           // a value not above 0 counts as 0.1
  std::size_t Count = 5;   // suggestions given, best first (never fewer than the compound
                           // alone and the rows the verdict names)
  // False for the advice alone: Calculate CHN then leaves out the candidate table of every
  // solvate, which is long for a long solvent list.
  bool CandidateTable = true;
  // Found values of other elements (S, Cl, O, ...): they take part in the fit, the evidence
  // and the sentence, after C, H and N in the order of their symbols. A symbol the table
  // lacks, or C, H or N, is passed over.
  std::vector<TFoundValue> OtherFound;
  std::vector<TFixedAmount> Fixed;
};

// The row `solvent` names: the first whose name is it (in any case), else the first whose
// formula has its composition; nullopt for none.
//   "dcm" -> the row DCM; "CH2Cl2" -> the row DCM; "Pentane" -> nullopt on the default rows
std::optional<std::size_t> FixedRow(const std::vector<TSolventRow>& rows,
                                    const std::string& solvent, const TAtomTable& atoms);

// The suggestion printed on line `line` of the command's lines (see FirstLine), or nullptr
// for any other line: a user who puts the cursor on a suggestion chooses it.
const TSuggestion* SuggestionOnLine(const TSolvateAdvice& advice, std::size_t line);

// Advises on `input` (the formula and found percentages, read like Calculate CHN reads them)
// with the checked `rows`. When the compound has no nitrogen and found N is 0 or empty, only C
// and H are fitted, and solvents with nitrogen are left out, since they would have shown N.
// Rows that do not parse, have undefined atoms or no atoms are passed over (Calculate CHN
// reports them); rows of one composition are one solvent under all their names. Memory grows
// with the rows and the suggestions kept, not with the sets tried. Throws TFloatFault only on
// a fault in parsing a formula (a count beyond a double).
//   C8H9NO with 66.65, 6.99, 9.72 and only Water checked: verdict solvate, first suggestion
//   "C8H9NO·0.5H2O", Journal "Anal. Calcd for C8H9NO·0.5H2O: C, 66.65; H, 6.99; N, 9.72.
//   Found: C, 66.65; H, 6.99; N, 9.72."
TSolvateAdvice AdviseSolvates(const TAtomTable& atoms, const TCHNInput& input,
                              const std::vector<TSolventRow>& rows,
                              const TAdviceOptions& options = {});

// Calculate CHN with the advice: the lines up to the delta lines, then the advice lines, then
// (when C, H and N were all found and options.CandidateTable) the candidate table of the
// exhaustive search, unchanged. `adviceOut` and `candidatesOut`, when given, receive the
// advice and the candidates.
TCHNResult CalculateCHNWithAdvice(const TAtomTable& atoms, const TCHNInput& input,
                                  const std::vector<TSolventRow>& rows,
                                  const TAdviceOptions& options,
                                  TSolvateAdvice* adviceOut = nullptr,
                                  std::vector<TCHN>* candidatesOut = nullptr);
