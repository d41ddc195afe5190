/*
 * Carries a solvent set from fitted mass fractions to the amounts that are stated.
 * SolveNormalEquations yields the fractions, Amounts turns them into molecules per formula unit,
 * and Calculated turns molecules into element percentages, which ChiSquare and Passes compare with
 * the found ones. State runs those last three on rounded amounts to choose the roundest that still
 * pass.
 */
#include "fit/solvate_set_fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "chem/numbers.h"

// Found and each solvent's Mass need an entry for every element of the compound's Mass, in the
// same order: the methods index them together unchecked.
TSetModel::TSetModel(TFitCompound compound, std::vector<TFitSolvent> solvents, double sigma,
                     double tolerance)
    : Compound_(std::move(compound)),
      Solvents_(std::move(solvents)),
      Sigma_(sigma),
      Tolerance_(tolerance) {}

// A compound of weight 180 with a solvent of weight 18 at fraction 1/11 gives x = 1. On false, x
// may be partly written.
bool TSetModel::Amounts(const TSolventSet& set, double* x) const {
  double total = 0.0;
  for (int i = 0; i < set.Count; ++i) total += set.W[i];
  // Fractions adding up to 1 would leave no compound to count molecules against; the negated test
  // also stops NaN.
  if (!(total < 1.0)) return false;
  for (int i = 0; i < set.Count; ++i) {
    x[i] = set.W[i] * Compound_.Weight /
           (Solvents_[static_cast<std::size_t>(set.Index[i])].Weight * (1.0 - total));
    if (!(x[i] >= kMinFittedAmount && x[i] <= kMaxAmount)) return false;
  }
  return true;
}

std::vector<double> TSetModel::Calculated(const TSolventSet& set, const double* x) const {
  double weight = Compound_.Weight;
  std::vector<double> mass = Compound_.Mass;
  for (int i = 0; i < set.Count; ++i) {
    const TFitSolvent& s = Solvents_[static_cast<std::size_t>(set.Index[i])];
    weight += x[i] * s.Weight;
    for (std::size_t e = 0; e < mass.size(); ++e) mass[e] += x[i] * s.Mass[e];
  }
  for (double& m : mass) m = m / weight * 100.0;
  return mass;
}

double TSetModel::ChiSquare(const std::vector<double>& calculated) const {
  double sum = 0.0;
  for (std::size_t e = 0; e < calculated.size(); ++e) {
    const double r = (Compound_.Found[e] - calculated[e]) / Sigma_;
    sum += r * r;
  }
  return sum;
}

double PrintedValue(double value) {
  const std::string text = FormatFixedWithPoint(value, 2);
  double printed = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), printed);
  return printed;
}

bool TSetModel::Passes(const std::vector<double>& calculated) const {
  for (std::size_t e = 0; e < calculated.size(); ++e)
    if (!(std::fabs(PrintedValue(Compound_.Found[e]) - PrintedValue(calculated[e])) <=
          Tolerance_ + 1e-9))
      return false;
  return true;
}

namespace {

// At least one step, so a fitted solvent never rounds away to 0.
double Nearest(double x, double step) {
  return std::max(1.0, std::round(x / step)) * step;
}

}  // namespace

// Each amount has a fine and a nice rounding: 0.62 gives 0.6 and 2/3. Among the combinations that
// pass, the one with the most nice amounts wins, then the lower χ².
void TSetModel::State(const TSolventSet& set, const double* fitted, double* stated) const {
  double fine[kMaxSetSize], nice[kMaxSetSize];
  bool niceNear[kMaxSetSize];
  for (int i = 0; i < set.Count; ++i) {
    const double x = fitted[i];
    const double twentieth = Nearest(x, 0.05), third = Nearest(x, 1.0 / 3.0);
    fine[i] = std::fabs(third - x) < std::fabs(twentieth - x) ? third : twentieth;
    const double quarter = Nearest(x, 0.25);
    nice[i] = std::fabs(third - x) < std::fabs(quarter - x) ? third : quarter;
    // Keeps a nice value from straying too far: 0.1 would become 0.25, off by 0.15 where 0.05 is
    // allowed.
    niceNear[i] = std::fabs(nice[i] - x) <= std::max(0.05, 0.2 * x) + 1e-12;
  }
  int bestNice = -1;
  double bestMisfit = 0.0;
  // Bit i of `pick` selects the nice rounding for solvent i.
  for (unsigned pick = 0; pick < (1u << set.Count); ++pick) {
    double x[kMaxSetSize];
    int niceCount = 0;
    bool allowed = true;
    for (int i = 0; i < set.Count; ++i) {
      const bool useNice = (pick & (1u << i)) != 0;
      if (useNice && !niceNear[i]) allowed = false;
      x[i] = useNice ? nice[i] : fine[i];
      if (useNice || fine[i] == nice[i]) ++niceCount;
    }
    if (!allowed) continue;
    const std::vector<double> calcd = Calculated(set, x);
    if (!Passes(calcd)) continue;
    const double misfit = ChiSquare(calcd);
    if (niceCount > bestNice || (niceCount == bestNice && misfit < bestMisfit)) {
      bestNice = niceCount;
      bestMisfit = misfit;
      std::copy(x, x + set.Count, stated);
    }
  }
  // When no combination passes, the fine roundings are stated regardless.
  if (bestNice < 0) std::copy(fine, fine + set.Count, stated);
}

bool SolveNormalEquations(int k, const double g[kMaxSetSize][kMaxSetSize], const double* h,
                          double* w) {
  // Relative to the product of the diagonal, so the test does not depend on the scale of the
  // offsets; solvents with nearly parallel offsets fail it.
  constexpr double kSingular = 1e-9;
  if (k == 1) {
    if (!(g[0][0] > 0.0)) return false;
    w[0] = h[0] / g[0][0];
    return true;
  }
  if (k == 2) {
    const double det = g[0][0] * g[1][1] - g[0][1] * g[0][1];
    if (!(det > kSingular * g[0][0] * g[1][1])) return false;
    w[0] = (g[1][1] * h[0] - g[0][1] * h[1]) / det;
    w[1] = (g[0][0] * h[1] - g[0][1] * h[0]) / det;
    return true;
  }
  if (k != 3) return false;
  // Cramer's rule on the symmetric 3 × 3 system, by its cofactors.
  const double a = g[0][0], b = g[0][1], c = g[0][2], d = g[1][1], e = g[1][2], f = g[2][2];
  // The matrix is symmetric, so six cofactors are enough for its inverse.
  const double c00 = d * f - e * e, c01 = c * e - b * f, c02 = b * e - c * d;
  const double det = a * c00 + b * c01 + c * c02;
  if (!(det > kSingular * a * d * f)) return false;
  const double c11 = a * f - c * c, c12 = b * c - a * e, c22 = a * d - b * b;
  w[0] = (c00 * h[0] + c01 * h[1] + c02 * h[2]) / det;
  w[1] = (c01 * h[0] + c11 * h[1] + c12 * h[2]) / det;
  w[2] = (c02 * h[0] + c12 * h[1] + c22 * h[2]) / det;
  return true;
}
