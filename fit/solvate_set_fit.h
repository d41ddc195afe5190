#pragma once
// The least-squares fit of one set of solvents to the found values of the measured elements,
// and the amounts as chemists state them.
//
// The fit is exact in the calculated fractions: with w(u) the mass fraction of solvent u in the
// solvate, p(e) the compound's own percentage of element e and q(u, e) the solvent's,
//   calculated(e) = p(e) + Σu w(u)·(q(u, e) − p(e)),
// which is linear in w; the amount per formula unit follows as
//   x(u) = w(u)·M(0) / (M(u)·(1 − Σ w)).
// Only amounts between kMinFittedAmount and kMaxAmount are kept: an amount that would round to
// 0 is the smaller set, which is fitted on its own, and more than three molecules of one
// solvent per formula unit is not a solvate an analysis can tell from a wrong formula.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

inline constexpr double kMaxAmount = 3.0;
inline constexpr double kMinFittedAmount = 0.025;
inline constexpr int kMaxSetSize = 3;

// Per element symbol, its total count.
using TAtoms = std::map<std::string, double>;

// The compound and the found values of the measured elements, in the order they print.
struct TFitCompound {
  std::string Hill;                   // "C8H9NO"
  TAtoms Atoms;                       // counts of 0 left out
  std::vector<std::string> Elements;  // measured: "C", "H", "N"
  std::vector<double> Found;          // percent
  std::vector<double> Mass;           // daltons of each measured element per formula unit
  double Weight = 1.0;                // molecular weight, daltons
  std::vector<double> Own;            // the compound's own percentages
  std::vector<double> Offset;         // Found − Own
};

// One composition of the solvent list, under every name the list gives it.
struct TFitSolvent {
  std::vector<std::string> Names;  // in list order: {"Ethyl acetate", "1,4-Dioxane"}
  std::string Hill;                // "C4H8O2"
  TAtoms Atoms;
  std::vector<double> Mass;  // daltons of each measured element per molecule
  double Weight = 1.0;
  std::vector<double> D;  // its percentage of each measured element minus the compound's
  double Penalty = 0.0;   // its price in the ranking criterion
  std::size_t Order = 0;  // its first row's place in the solvent list
  std::string Salt;       // a salt former's journal text ("HCl"), "" for a solvent
};

// Up to three solvents (indexes into the model's solvents) with their mass fractions.
struct TSolventSet {
  int Count = 0;
  int Index[kMaxSetSize] = {-1, -1, -1};
  double W[kMaxSetSize] = {0.0, 0.0, 0.0};
};

class TSetModel {
 public:
  // `sigma` is the analyser's repeatability and `tolerance` the journal limit, both percent.
  TSetModel(TFitCompound compound, std::vector<TFitSolvent> solvents, double sigma,
            double tolerance);

  const TFitCompound& Compound() const { return Compound_; }
  const std::vector<TFitSolvent>& Solvents() const { return Solvents_; }
  std::size_t ElementCount() const { return Compound_.Elements.size(); }
  double Sigma() const { return Sigma_; }
  double Tolerance() const { return Tolerance_; }

  // The amounts per formula unit of the set's fractions into `x`; false when the fractions
  // reach 1 or an amount leaves [kMinFittedAmount, kMaxAmount].
  bool Amounts(const TSolventSet& set, double* x) const;
  // The calculated percentages of the measured elements with amounts `x` of the set's solvents.
  std::vector<double> Calculated(const TSolventSet& set, const double* x) const;
  // Σ ((found − calculated) / σ)² over the measured elements.
  double ChiSquare(const std::vector<double>& calculated) const;
  // True when every measured element passes the tolerance as a referee checks it: the found
  // and calculated values as printed with two decimals, |71.49 − 71.09| = 0.40 passing 0.4.
  bool Passes(const std::vector<double>& calculated) const;
  // The amounts as chemists state them, from the fitted ones: the nearest multiple of 0.05 or
  // of a third, or, where the stated solvate still passes and it lies near the fit, the
  // nearest quarter or third.
  void State(const TSolventSet& set, const double* fitted, double* stated) const;

 private:
  TFitCompound Compound_;
  std::vector<TFitSolvent> Solvents_;
  double Sigma_;
  double Tolerance_;
};

// Solves the normal equations G·w = h of a set of k solvents (1 to 3; G symmetric, only its
// upper triangle read); false when G is singular relative to the size of its diagonal, which
// dependent solvents make (two rows of one composition, a mixture of two others).
bool SolveNormalEquations(int k, const double g[kMaxSetSize][kMaxSetSize], const double* h,
                          double* w);

// `value` as it prints with two decimals, read back: 13.125 -> 13.13.
double PrintedValue(double value);
