#pragma once
// The enumeration of every set of up to three solvents, and of the rival explanations, with
// the evidence and the weight of each; and the order in which the advice lists them.
//
// Weights come from the ranking criterion, Akaike's with the analyser's repeatability σ,
//   criterion = Σe ((found(e) − calculated(e)) / σ)² + the prices of the fitted amounts,
// 2 for each fitted amount (a solvent, a residue) but water, which costs 1: nearly every
// sample takes up water from the air (prior odds e^0.5 ≈ 1.6). A set that fits exactly pays 2
// more for the test it cannot be put to. The weight is
//   prior × e^(−criterion / 2),
// the prior giving each kind of explanation (the compound alone, one molecule, two, three, a
// formula change) equal mass, shared equally among the kind's members, so that 200 solvents
// do not dilute the compound alone. A residue is one more molecule the sample may hold: it
// shares the kind of one solvent, as likely as any one of them. (With a kind of its own it
// would outweigh a listed solvent many times, and C, H and N alone cannot tell a residue of a
// few percent from a little water or chloroform, which are far more common.)

#include <cstddef>
#include <vector>

#include "fit/advice_evidence.h"
#include "fit/solvate_advice.h"
#include "fit/solvate_set_fit.h"

inline constexpr double kSolventPrice = 2.0;
inline constexpr double kWaterPrice = 1.0;
inline constexpr double kResiduePrice = 2.0;
inline constexpr double kExactFitPrice = 2.0;

// One explanation tried.
struct TExplanation {
  TAdviceKind Kind = TAdviceKind::Compound;
  TSolventSet Set;         // a solvate's solvents and fractions
  double Residue = 0.0;    // a residue's fitted fraction
  int Change = -1;         // a formula change's index in FormulaChanges()
  int Model = 0;           // the set model it was fitted with (the base it adds to)
  double ChiSquare = 0.0;  // of the fit itself
  int Degrees = 0;         // measured elements − fitted amounts
  TEvidence Evidence = TEvidence::Inconsistent;
  double Criterion = 0.0;
  double LogWeight = 0.0;  // ln prior − criterion / 2
  std::size_t Order = 0;   // enumeration order, for ties
};

// The prior of each kind's members, ln: equal mass per kind tried, shared within it.
struct TKindPriors {
  double Compound = 0.0;
  double Sets[kMaxSetSize + 1] = {0.0, 0.0, 0.0, 0.0};  // by number of solvents, 1 to 3
  double Residue = 0.0;                                 // that of one solvent
  double Formula = 0.0;
};

// The priors for `solvents` compositions, `elements` measured elements (a set has no more
// solvents than measured elements) and `changes` formula changes that apply to the compound;
// the residue is always tried. With 11 solvents, 3 elements and 6 changes: five kinds, the
// compound ln(1/5), each solvent and the residue ln(1/60), each pair ln(1/275).
// `saltVariants` salt formers times their amounts join each set of one to three molecules as
// one of them (a salt alone, a salt and one solvent, a salt and two).
TKindPriors PriorsFor(std::size_t solvents, std::size_t elements, std::size_t changes,
                      std::size_t saltVariants = 0);

// Completes an explanation's evidence, criterion and weight from its χ², degrees of freedom,
// price and ln prior.
void Weigh(TExplanation& explanation, double price, double logPrior);

// Orders explanations as the advice lists them: consistent ones first, then exact fits, then
// inconsistent ones, the heavier first; `Order` breaks ties.
bool RanksBefore(const TExplanation& a, const TExplanation& b);

// Every set of 1 to 3 of the model's solvents (no more than the measured elements), by least
// squares on the solvents' offsets (the normal equations). A set whose amounts leave the
// bounds, or whose system is singular, has no fit. The weight of every fit goes into
// `weights`; the best `capacity` by RanksBefore are returned, in that order. Memory grows with
// the solvents (the products of their offsets) and the fits kept, not with the sets tried.
// Sets of at most `maxSolvents`; a set of k solvents takes the prior of k + `priorShift`
// molecules (a salt former held in the model's base is one).
std::vector<TExplanation> EnumerateSolvates(const TSetModel& model, const TKindPriors& priors,
                                            std::size_t capacity, TWeightSum& weights,
                                            int maxSolvents = kMaxSetSize, int priorShift = 0);
