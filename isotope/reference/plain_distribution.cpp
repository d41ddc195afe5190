/*
 * Raises each element's isotope sum to its atom count, turns the surviving members into peaks and
 * combines the elements through an explicit tree. AddElement leaves one pruned polynomial per
 * element in Polynoms_; Calculate makes peak lists of them, prunes harder while the combinations
 * are too many, then hangs the tree on Root_, which CollectPeaks reads out. Add the elements first
 * and call Calculate once, since nothing clears the tree under Root_.
 */
#include "isotope/reference/plain_distribution.h"

#include <algorithm>
#include <cmath>

namespace plain {

namespace {

// Data must point to a TIsotopeIni, as AddElement sets it; the cast cannot check this.
const TIsotopeIni& Isotope(const TPMember& factor) {
  return *static_cast<const TIsotopeIni*>(factor.Data);
}

// Starting from `start`, one multiplication by the abundance per unit of exponent.
long double TimesAbundances(long double start, const TPolynomMember& member) {
  long double product = start;
  for (const TPMember& factor : member.Factors)
    for (int32_t k = 0; k < factor.Exponent; ++k)
      product = product * static_cast<long double>(Isotope(factor).Abundance);
  return product;
}

}  // namespace

long double MemberProbability(const TPolynomMember& member) {
  return TimesAbundances(1.0L, member) * member.Coefficient;
}

int CompareProbability(const TPolynomMember& a, const TPolynomMember& b) {
  const long double pa = TimesAbundances(a.Coefficient, a);
  const long double pb = TimesAbundances(b.Coefficient, b);
  if (pb > pa) return 1;
  if (pa > pb) return -1;
  return 0;
}

// Distances run from the group's heaviest peak, not from the neighbour, so a chain of close peaks
// cannot stretch a group. With threshold 0.5, masses 3.0 (0.1), 2.8 (0.3) and 2.4 form two groups,
// as 2.4 lies 0.6 below 3.0; the first ends at 3.0 + 0.3 × (-0.2) / 0.4 = 2.85.
void CombinePeaks(TPeakList& peaks, double threshold) {
  std::sort(peaks.begin(), peaks.end(), [](const TIsotopePeak& a, const TIsotopePeak& b) {
    const int order = b.Mass > a.Mass ? 1 : (a.Mass > b.Mass ? -1 : 0);
    return order < 0;
  });
  std::vector<bool> emptied(peaks.size(), false);
  std::size_t i = 0;
  while (i < peaks.size()) {
    const std::size_t anchor = i;
    const long double anchorMass = peaks[anchor].Mass;
    long double moment = 0.0L;
    i = i + 1;
    while (i < peaks.size() &&
           std::fabs(static_cast<double>(anchorMass - peaks[i].Mass)) < threshold) {
      peaks[anchor].Intensity = peaks[anchor].Intensity + peaks[i].Intensity;
      moment = moment + peaks[i].Intensity * (peaks[i].Mass - anchorMass);
      emptied[i] = true;
      i = i + 1;
    }
    // The group's intensity-weighted mean mass.
    if (peaks[anchor].Intensity != 0.0L)
      peaks[anchor].Mass = anchorMass + moment / peaks[anchor].Intensity;
  }
  TPeakList kept;
  for (std::size_t k = 0; k < peaks.size(); ++k)
    if (!emptied[k]) kept.push_back(peaks[k]);
  peaks = kept;
}

void CollectPeaks(const TIsotopeData& node, TPeakList& out, long double mass,
                  long double probability) {
  const long double m = mass + node.Mass;
  const long double p = probability * node.Probability;
  // Without elements the root is itself a leaf and gives the single peak.
  if (!node.Children.empty()) {
    for (const auto& child : node.Children) CollectPeaks(*child, out, m, p);
  } else {
    // Peaks hold fractions until here, so the factor 100 enters once per combination.
    out.push_back({m, p * 100.0L});
  }
}

void TIDistribution::AddElement(const std::vector<TIsotopeIni>& isotopes, int16_t count) {
  TPolynom p(*Log_, nullptr, MemberProbability, CompareProbability);
  for (std::size_t i = 0; i < isotopes.size(); ++i) {
    TPMember& factor = p.AddMember().AddFactor();
    factor.Index = static_cast<int32_t>(i);
    factor.Exponent = 1;
    // Only the address is stored, so the caller's isotope list must outlive the polynomials.
    factor.Data = &isotopes[i];
  }
  TPolynom q = p.Power(20, count);
  q.Compact(Threshold);
  TPeakList l = ElementPeaks(q);
  int16_t keep = 30;
  // Widens the cut until two successive keeps give equally many peaks: 5 at 20, 6 at 30 and 6 at
  // 40 stores the polynomial of 40. At 90 it is stored even if the count still changes.
  for (;;) {
    q = p.Power(keep, count);
    q.Compact(Threshold);
    TPeakList l2 = ElementPeaks(q);
    if (l2.size() == l.size() || keep == 90) {
      Polynoms_.push_back(q);
      break;
    }
    l = l2;
    keep = static_cast<int16_t>(keep + 10);
  }
}

TPeakList TIDistribution::ElementPeaks(const TPolynom& polynom) const {
  TPeakList peaks;
  for (const TPolynomMember& member : polynom.Members) {
    TIsotopePeak peak{0.0L, 1.0L};
    peak.Intensity = member.Coefficient * peak.Intensity;
    for (const TPMember& factor : member.Factors) {
      peak.Mass = peak.Mass + static_cast<long double>(factor.Exponent) *
                                  static_cast<long double>(Isotope(factor).Mass);
      for (int32_t k = 0; k < factor.Exponent; ++k)
        peak.Intensity = peak.Intensity * static_cast<long double>(Isotope(factor).Abundance);
    }
    peaks.push_back(peak);
  }
  plain::CombinePeaks(peaks, 0.5);
  return peaks;
}

bool TIDistribution::Calculate(TPeakList& out) {
  std::vector<TIsotopeData*> leaves{&Root_};
  std::vector<TPeakList> lists;
  for (;;) {
    lists.clear();
    for (const TPolynom& polynom : Polynoms_) lists.push_back(ElementPeaks(polynom));
    long double x = 1.0L;
    for (const TPeakList& list : lists) x = x * static_cast<long double>(list.size());
    // Starting from 0.00001 the threshold can reach 0.1; the next step, 1.0, exceeds 0.5, so the
    // loop ends whatever the count.
    if (x <= MaxCombinations || Threshold * 10 > 0.5) {
      // Leaves before the tree or `out` is touched, though Threshold and the polynomials may
      // already have changed.
      if (x > static_cast<long double>(CombinationCap)) return false;
      break;
    }
    lists.clear();
    Threshold = Threshold * 10;
    for (TPolynom& polynom : Polynoms_)
      if (polynom.Members.size() > 1) polynom.Compact(Threshold);
  }
  // Short lists first keep the upper levels narrow: sizes 2 then 3 take 2 + 6 nodes, 3 then 2 take
  // 3 + 6.
  std::sort(lists.begin(), lists.end(), [](const TPeakList& a, const TPeakList& b) {
    return static_cast<long>(a.size()) - static_cast<long>(b.size()) < 0;
  });
  for (TPeakList& list : lists) {
    // Fixed beforehand, because the loop appends the next level's leaves to the same vector.
    const std::size_t n = leaves.size();
    for (std::size_t i = 0; i < n; ++i) {
      for (const TIsotopePeak& peak : list) {
        auto node = std::make_unique<TIsotopeData>();
        node->Mass = peak.Mass;
        node->Probability = peak.Intensity;
        leaves.push_back(node.get());
        // The parent owns the node; the raw pointer in `leaves` stays valid because moving the
        // unique_ptr leaves the node in place.
        leaves[i]->Children.push_back(std::move(node));
      }
      leaves[i] = nullptr;
    }
    leaves.erase(std::remove(leaves.begin(), leaves.end(), nullptr), leaves.end());
    list.clear();
  }
  leaves.clear();
  CollectPeaks(Root_, out, 0.0L, 1.0L);
  return true;
}

}  // namespace plain
