#pragma once
// The solvate advisor: which solvate of the compound the found C, H and N values most plausibly
// belong to, and the sentence a journal prints for it.
//
// Every set of 0 to 3 checked solvents is fitted to the found values of the measured elements
// together, by least squares with non-negative amounts. The fit is exact in the calculated
// fractions: with w(u) the mass fraction of solvent u in the solvate, p(e) the compound's own
// fraction of element e and q(u, e) the solvent's,
//   calculated(e) = p(e) + Σu w(u)·(q(u, e) − p(e)),
// which is linear in w; the amount per formula unit follows as
//   x(u) = w(u)·M(0) / (M(u)·(1 − Σ w)).
// Only fits whose amounts all lie between kMinFittedAmount and kMaxAmount are kept: an amount
// that would round to 0 is the smaller set, which is fitted on its own, and more than three
// molecules of one solvent per formula unit is not a solvate an analysis can tell from a
// wrong formula.
//
// Sets are ranked by Akaike's criterion with the analyser's repeatability σ:
//   criterion = Σe ((found(e) − calculated(e)) / σ)² + Σ over the set's solvents of its price,
// the price being 2 (one fitted amount) for every solvent but water, which costs 1: nearly
// every sample takes up water from the air, so a hydrate is likelier than any other solvate
// (prior odds e^0.5 ≈ 1.6). The calculated values of the criterion are those of the fitted
// amounts, so that rounding them for the statement does not reorder the sets; but solvates
// whose stated amounts pass the tolerance come before those that do not, which cannot be
// claimed. A set with as many solvents as measured elements fits any values exactly and is
// marked as such.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chem/chn_command.h"
#include "chem/element_table.h"
#include "fit/solvent_search.h"
#include "fit/solvents.h"

inline constexpr double kMaxAmount = 3.0;
inline constexpr double kSolventPenalty = 2.0;
inline constexpr double kWaterPenalty = 1.0;
inline constexpr double kMinFittedAmount = 0.025;

struct TAdviceOptions {
  double Tolerance = 0.4;  // journal limit on |found − calculated|, percent (absolute)
  double Sigma = 0.1;      // the analyser's repeatability per element, percent (absolute);
                           // a value not above 0 counts as 0.1
  std::size_t Count = 5;   // suggestions given, best first
};

// One solvent of a suggestion.
struct TAdvisedSolvent {
  std::string Name;           // the row's name: "Water"
  std::string Formula;        // its composition in Hill order (HillFormula, with '.' for a
                              // fractional count): "H2O", "CH2Cl2", "ClH"
  double Amount = 0.0;        // stated, molecules per formula unit: 0.5, 1/3 (printed 0.33)
  double FittedAmount = 0.0;  // the least-squares amount: 0.4985
};

// Element columns 0 = C, 1 = H, 2 = N; an element that was not measured has no value.
using TElementValues = std::array<std::optional<double>, 3>;

struct TSuggestion {
  std::vector<TAdvisedSolvent> Solvents;  // in solvent-list order; empty for the compound alone
  std::string Formula;                    // "C8H9NO·0.5H2O" (Hill order, U+00B7 middle dots)
  TElementValues Calcd;                   // percent, of the stated amounts
  TElementValues Delta;                   // found − calculated, percent
  bool WithinTolerance = false;           // every measured |Delta| ≤ the tolerance
  bool ExactlyDetermined = false;         // as many solvents as measured elements
  double Criterion = 0.0;                 // the ranking criterion of the fit (lower is better)
  // Sets that add the same atoms (each element within 0.05 or 10 %), ranked below this one:
  // their Formula texts. Methanol and ½ water + ½ ethanol are one suggestion.
  std::vector<std::string> Equivalents;
  // "Anal. Calcd for C8H9NO·0.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, 6.99;
  // N, 9.72." Two decimals and '.' whatever the user's separator; unmeasured elements left out.
  std::string Journal;
};

struct TSolvateAdvice {
  // False when there was nothing to advise on: the compound does not parse or has undefined
  // atoms, or fewer than two of C, H and N were found (a found value of 0 is not measured).
  bool Advised = false;
  std::array<bool, 3> Measured = {false, false, false};
  std::vector<TSuggestion> Suggestions;  // best first, at most options.Count
  // The memo lines: an empty line, two header lines, one line per suggestion (its number,
  // "ok" when within the tolerance, the calculated values and found − calculated of the
  // measured elements, "=" when exactly determined, the formula and the first of its
  // equivalents), and the best suggestion's journal sentence. Empty when not Advised.
  //   " 1. ok  66.65   6.99   9.72   +0.00  +0.00  +0.00   C8H9NO·0.5H2O"
  std::vector<std::string> Lines;
  // Where Lines begin among the lines of the command that printed them (CalculateCHNWithAdvice
  // sets it): the index of Lines[0] there.
  std::size_t FirstLine = 0;
};

// The suggestion printed on line `line` of the command's lines (see FirstLine), or nullptr
// for any other line: a user who puts the cursor on a suggestion chooses it.
const TSuggestion* SuggestionOnLine(const TSolvateAdvice& advice, std::size_t line);

// Advises on `input` (the formula and found percentages, read like Calculate CHN reads them)
// with the checked `rows`. When the compound has no nitrogen and found N is 0 or empty, only C
// and H are fitted, and solvents with nitrogen are left out, since they would have shown N.
// Rows that do not parse, have undefined atoms or no atoms are passed
// over (Calculate CHN reports them); two rows of one composition, or dependent sets, give no
// fit of their own and stop nothing. Memory grows with the suggestions kept, not with the sets
// tried. Throws TFloatFault only on a fault in parsing a formula (a count beyond a double).
//   C8H9NO with 66.65, 6.99, 9.72 and only Water checked: first suggestion "C8H9NO·0.5H2O",
//   Journal "Anal. Calcd for C8H9NO·0.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65;
//   H, 6.99; N, 9.72."
TSolvateAdvice AdviseSolvates(const TAtomTable& atoms, const TCHNInput& input,
                              const std::vector<TSolventRow>& rows,
                              const TAdviceOptions& options = {});

// An amount as journals write it: two decimals at most, trailing zeros dropped, '.'.
//   0.5 -> "0.5", 0.25 -> "0.25", 1/3 -> "0.33", 2 -> "2", 0.05 -> "0.05"
std::string AmountText(double amount);

// Calculate CHN with the advice: the lines up to the delta lines, then the advice lines, then
// (when C, H and N were all found) the candidate table of the exhaustive search, unchanged.
// `adviceOut` and `candidatesOut`, when given, receive the advice and the candidates.
TCHNResult CalculateCHNWithAdvice(const TAtomTable& atoms, const TCHNInput& input,
                                  const std::vector<TSolventRow>& rows,
                                  const TAdviceOptions& options,
                                  TSolvateAdvice* adviceOut = nullptr,
                                  std::vector<TCHN>* candidatesOut = nullptr);
