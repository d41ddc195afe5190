/*
 * Fits every small set of solvents to the found values and returns the best few in order, while
 * summing the weight of each set that has a fit. PriorsFor spreads the probability over the kinds.
 * EnumerateSolvates computes the dot products once; its `offer` solves each set from them, has
 * Weigh complete the fit and passes it to the bounded heap. RanksBefore is both the heap's order
 * and the final one, and it reads what Weigh writes, so an explanation must be weighed before it
 * is compared.
 */
#include "fit/solvate_ranking.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives 0 when k > n, because the factor n − i reaches 0 before the unsigned difference can wrap:
// Choose(2, 3) = 2 · 1/2 · 0.
double Choose(std::size_t n, std::size_t k) {
  double result = 1.0;
  for (std::size_t i = 0; i < k; ++i)
    result *= static_cast<double>(n - i) / static_cast<double>(i + 1);
  return result;
}

int EvidenceRank(TEvidence evidence) {
  switch (evidence) {
    case TEvidence::Consistent:
      return 0;
    case TEvidence::ExactFit:
      return 1;
    case TEvidence::Inconsistent:
      break;
  }
  return 2;
}

// The best `capacity` explanations seen, in a heap whose top is the worst kept.
class TBest {
 public:
  // At least one is kept, since Add reads the front of a full heap and an empty heap has none.
  explicit TBest(std::size_t capacity) : Capacity_(std::max<std::size_t>(1, capacity)) {
    Heap_.reserve(Capacity_ + 1);
  }
  void Add(TExplanation explanation) {
    // Numbered before the comparison, so that of two equal explanations the earlier one stays.
    explanation.Order = Seen_++;
    if (Heap_.size() == Capacity_) {
      if (!RanksBefore(explanation, Heap_.front())) return;
      std::pop_heap(Heap_.begin(), Heap_.end(), RanksBefore);
      Heap_.pop_back();
    }
    Heap_.push_back(explanation);
    std::push_heap(Heap_.begin(), Heap_.end(), RanksBefore);
  }
  std::vector<TExplanation> Sorted() && {
    std::sort(Heap_.begin(), Heap_.end(), RanksBefore);
    return std::move(Heap_);
  }

 private:
  std::size_t Capacity_;
  std::size_t Seen_ = 0;
  std::vector<TExplanation> Heap_;
};

}  // namespace

TKindPriors PriorsFor(std::size_t solvents, std::size_t elements, std::size_t changes,
                      std::size_t saltVariants) {
  // Members of each kind of k molecules: the sets of k solvents (no more than the measured
  // elements), and a salt former at each amount with k − 1 of them; the residue is one more
  // molecule.
  double members[kMaxSetSize + 1] = {1.0, 1.0 + static_cast<double>(solvents + saltVariants), 0.0,
                                     0.0};
  // With 11 solvents, 3 elements and 2 salt variants this gives 55 + 2 · 11 = 77 pairs and 165 + 2
  // · 55 = 275 triples.
  for (std::size_t k = 2; k <= static_cast<std::size_t>(kMaxSetSize); ++k)
    members[k] =
        (elements >= k ? Choose(solvents, k) : 0.0) +
        static_cast<double>(saltVariants) * (elements >= k - 1 ? Choose(solvents, k - 1) : 0.0);
  std::size_t kinds = 2 + (changes > 0 ? 1 : 0);  // the compound alone and one molecule
  for (std::size_t k = 2; k <= static_cast<std::size_t>(kMaxSetSize); ++k)
    if (members[k] > 0.0) ++kinds;
  const double kind = -std::log(static_cast<double>(kinds));
  TKindPriors priors;
  priors.Compound = kind;
  priors.Sets[1] = kind - std::log(members[1]);
  priors.Residue = priors.Sets[1];
  // A size without members keeps the bare kind value, which avoids ln 0.
  for (std::size_t k = 2; k <= static_cast<std::size_t>(kMaxSetSize); ++k)
    priors.Sets[k] = members[k] > 0.0 ? kind - std::log(members[k]) : kind;
  priors.Formula = changes > 0 ? kind - std::log(static_cast<double>(changes)) : kind;
  return priors;
}

void Weigh(TExplanation& explanation, double price, double logPrior) {
  explanation.Evidence = EvidenceOf(explanation.ChiSquare, explanation.Degrees);
  explanation.Criterion = explanation.ChiSquare + price;
  explanation.LogWeight = logPrior - explanation.Criterion / 2.0;
}

bool RanksBefore(const TExplanation& a, const TExplanation& b) {
  const int ra = EvidenceRank(a.Evidence), rb = EvidenceRank(b.Evidence);
  if (ra != rb) return ra < rb;
  if (a.LogWeight != b.LogWeight) return a.LogWeight > b.LogWeight;
  return a.Order < b.Order;
}

std::vector<TExplanation> EnumerateSolvates(const TSetModel& model, const TKindPriors& priors,
                                            std::size_t capacity, TWeightSum& weights,
                                            int maxSolvents, int priorShift) {
  const std::vector<TFitSolvent>& solvents = model.Solvents();
  const std::size_t n = solvents.size();
  const std::size_t m = model.ElementCount();
  const std::vector<double>& offset = model.Compound().Offset;
  const double sigma = model.Sigma();
  auto dot = [m](const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t e = 0; e < m; ++e) sum += a[e] * b[e];
    return sum;
  };
  // The products of the solvents' offsets with each other and with the found offsets: the
  // normal equations of every set are read from them.
  std::vector<double> gram(n * n), h(n);
  for (std::size_t u = 0; u < n; ++u) {
    h[u] = dot(solvents[u].D, offset);
    for (std::size_t v = u; v < n; ++v)
      gram[u * n + v] = gram[v * n + u] = dot(solvents[u].D, solvents[v].D);
  }
  const double dd = dot(offset, offset);

  TBest best(capacity);
  auto offer = [&](int count, const std::size_t* index) {
    TExplanation fit;
    fit.Kind = TAdviceKind::Solvate;
    fit.Set.Count = count;
    double g[kMaxSetSize][kMaxSetSize], b[kMaxSetSize];
    double price = 0.0;
    for (int i = 0; i < count; ++i) {
      fit.Set.Index[i] = static_cast<int>(index[i]);
      b[i] = h[index[i]];
      price += solvents[index[i]].Penalty;
      for (int j = 0; j < count; ++j) g[i][j] = gram[index[i] * n + index[j]];
    }
    if (!SolveNormalEquations(count, g, b, fit.Set.W)) return;
    // At the least-squares solution |offset − Σ W·D|² equals |offset|² − Σ W·b, so the elements
    // need no second pass: offset (2, 0) and D (1, 1) give W = 1 and 4 − 2 = 2.
    double residual = dd;
    for (int i = 0; i < count; ++i) {
      // Drops a zero, negative or NaN fraction; the smaller sets within this one are offered on
      // their own.
      if (!(fit.Set.W[i] > 0.0)) return;
      residual -= fit.Set.W[i] * b[i];
    }
    double x[kMaxSetSize];
    if (!model.Amounts(fit.Set, x)) return;
    fit.Degrees = static_cast<int>(m) - count;
    // Rounding can push the difference slightly below 0. With as many amounts as elements the fit
    // meets every value, so χ² is set to 0 instead of to rounding noise.
    fit.ChiSquare = fit.Degrees > 0 ? std::max(residual, 0.0) / sigma / sigma : 0.0;
    // The cap keeps the index inside Sets: three solvents with a shift of 1 take the prior of 3.
    Weigh(fit, fit.Degrees > 0 ? price : price + kExactFitPrice,
          priors.Sets[std::min(count + priorShift, kMaxSetSize)]);
    // Added before the heap can reject the fit, so the sum also covers fits that are not returned.
    weights.Add(fit.LogWeight);
    best.Add(fit);
  };

  // Rising indices offer each set once; a repeated solvent would make the system singular.
  std::size_t index[kMaxSetSize];
  for (std::size_t u = 0; u < n; ++u) {
    index[0] = u;
    offer(1, index);
  }
  if (m >= 2 && maxSolvents >= 2)
    for (std::size_t u = 0; u < n; ++u)
      for (std::size_t v = u + 1; v < n; ++v) {
        index[0] = u;
        index[1] = v;
        offer(2, index);
      }
  if (m >= 3 && maxSolvents >= 3)
    for (std::size_t u = 0; u < n; ++u)
      for (std::size_t v = u + 1; v < n; ++v)
        for (std::size_t w = v + 1; w < n; ++w) {
          index[0] = u;
          index[1] = v;
          index[2] = w;
          offer(3, index);
        }
  return std::move(best).Sorted();
}
