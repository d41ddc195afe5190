#include "isotope/reference/isotope_distribution.h"

#include <algorithm>
#include <utility>

long double MemberProbability(const TPolynomMember& member) {
  return member.Value;
}

int CompareProbability(const TPolynomMember& a, const TPolynomMember& b) {
  if (b.Value > a.Value) return 1;
  if (a.Value > b.Value) return -1;
  return 0;
}

void CollectPeaks(const TIsotopeData& node, TPeakList& out, long double mass,
                  long double probability) {
  const long double m = mass + node.Mass;
  const long double p = probability * node.Probability;
  if (node.Children == nullptr) {
    out.push_back({m, p * 100.0L});
    return;
  }
  for (const TIsotopeData& child : *node.Children) CollectPeaks(child, out, m, p);
}

namespace {

// CollectPeaks from the root of a tree of `levels`, into room made for every leaf: the same
// sums and products, in the same order, without a call per node.
void CollectLeaves(const TIsotopeData& root, const std::vector<std::vector<TIsotopeData>>& levels,
                   TIsotopePeak* out) {
  const std::size_t depth = levels.size();
  // mass[d], probability[d]: accumulated down to the chosen node of level d - 1.
  std::vector<long double> mass(depth + 1), probability(depth + 1);
  std::vector<std::size_t> at(depth, 0);
  mass[0] = 0.0L + root.Mass;
  probability[0] = 1.0L * root.Probability;
  if (depth == 0) {
    *out = {mass[0], probability[0] * 100.0L};
    return;
  }
  const std::vector<TIsotopeData>& leaves = levels[depth - 1];
  std::size_t d = 0;  // the level whose node is chosen next
  for (;;) {
    if (d + 1 == depth) {
      const long double m = mass[d];
      const long double p = probability[d];
      for (const TIsotopeData& leaf : leaves)
        *out++ = {m + leaf.Mass, p * leaf.Probability * 100.0L};
      // On to the next node of the deepest level that has one left.
      for (;;) {
        if (d == 0) return;
        --d;
        if (++at[d] < levels[d].size()) break;
        at[d] = 0;
      }
    } else {
      const TIsotopeData& node = levels[d][at[d]];
      mass[d + 1] = mass[d] + node.Mass;
      probability[d + 1] = probability[d] * node.Probability;
      ++d;
    }
  }
}

}  // namespace

TIDistribution::TIDistribution(TLog& log) : Log_(&log) {}

void TIDistribution::AddElement(const std::vector<TIsotopeIni>& isotopes, int16_t count) {
  TPolynom base(*Log_, nullptr, MemberProbability, CompareProbability);
  for (std::size_t i = 0; i < isotopes.size(); ++i) {
    TPolynomMember& member = base.AddMember();
    TPMember& factor = member.AddFactor();
    factor.Index = static_cast<int32_t>(i);
    factor.Data = &isotopes[i];
    member.Value = member.Coefficient * static_cast<long double>(isotopes[i].Abundance);
  }

  // The expansion is widened until the number of peaks it gives settles.
  TPowerMemo memo;
  TPolynom expansion = base.Power(20, count, memo);
  expansion.Compact(Threshold);
  std::size_t peaks = ElementPeaks(expansion).size();
  // An expansion that was never cut is exact: widening gives it again, and the same peaks.
  for (int16_t keep = 30; !memo.Exact(); keep += 10) {
    expansion = base.Power(keep, count, memo);
    expansion.Compact(Threshold);
    const std::size_t widened = ElementPeaks(expansion).size();
    if (widened == peaks || keep == 90) break;
    peaks = widened;
  }
  Polynoms_.push_back(std::move(expansion));
}

TPeakList TIDistribution::ElementPeaks(const TPolynom& polynom) const {
  TPeakList peaks;
  peaks.reserve(polynom.Members.size());
  for (const TPolynomMember& member : polynom.Members) {
    TIsotopePeak peak{0.0L, 0.0L};
    for (const TPMember& factor : member.Factors) {
      const auto* isotope = static_cast<const TIsotopeIni*>(factor.Data);
      peak.Mass = peak.Mass + static_cast<long double>(factor.Exponent) *
                                  static_cast<long double>(isotope->Mass);
    }
    peak.Intensity = MemberProbability(member);
    peaks.push_back(peak);
  }
  CombinePeaks(peaks, 0.5);
  return peaks;
}

bool TIDistribution::Calculate(TPeakList& out) {
  std::vector<TPeakList> lists;
  for (;;) {
    lists.clear();
    for (const TPolynom& polynom : Polynoms_) lists.push_back(ElementPeaks(polynom));
    Combinations_ = 1.0L;
    for (const TPeakList& list : lists) Combinations_ *= static_cast<long double>(list.size());
    if (Combinations_ <= MaxCombinations || Threshold * 10 > 0.5) break;
    lists.clear();
    Threshold = Threshold * 10;
    for (TPolynom& polynom : Polynoms_)
      if (polynom.Members.size() > 1) polynom.Compact(Threshold);
  }
  if (Combinations_ > static_cast<long double>(CombinationCap)) return false;

  std::sort(lists.begin(), lists.end(),
            [](const TPeakList& a, const TPeakList& b) { return a.size() < b.size(); });
  Levels_.clear();
  Levels_.reserve(lists.size());
  for (TPeakList& list : lists) {
    std::vector<TIsotopeData>& level = Levels_.emplace_back();
    level.reserve(list.size());
    for (const TIsotopePeak& peak : list) level.push_back({nullptr, peak.Mass, peak.Intensity});
    FreePeaks(list);
  }
  // Every node of a level gets the next level as its children.
  Root_.Children = Levels_.empty() ? nullptr : &Levels_.front();
  for (std::size_t d = 0; d + 1 < Levels_.size(); ++d)
    for (TIsotopeData& node : Levels_[d]) node.Children = &Levels_[d + 1];

  const std::size_t first = out.size();
  out.resize(first + static_cast<std::size_t>(Combinations_));
  CollectLeaves(Root_, Levels_, out.data() + first);
  return true;
}
