#pragma once
// The isotope distribution: turns the elements of a formula (isotope lists and atom counts)
// into the isotope pattern, the masses at which the molecule occurs and their abundances.
//
// Per element, the polynomial x0 + x1 + ... (one variable per isotope) is raised to the atom
// count with pruning; each member becomes a peak (mass: the sum of its isotope masses;
// probability: multinomial count × product of abundances), and peaks closer than 0.5 Da are
// merged. Across elements every combination of one peak per element becomes a peak of the
// pattern; their number is held down by raising the pruning threshold tenfold at a time.

#include <cstdint>
#include <vector>

#include "chem/element_table.h"
#include "isotope/isotope_peak.h"
#include "isotope/reference/mass_polynom.h"
#include "log/log.h"

// The most combinations a pattern may have. The pattern's peaks and what combining and
// sorting them take come to about 50 bytes a combination (1.4 million: 68 MB), the plain
// version's tree of nodes to about 175: at the cap a run stays well below 1 GB.
inline constexpr int64_t kMaxPatternCombinations = 2000000;

// The hooks of every element polynomial. A member's probability is its multinomial count ×
// the product of its isotopes' abundances, which its Value carries (the owner of a member
// built by hand sets Value to Coefficient × Π Abundance^Exponent).
long double MemberProbability(const TPolynomMember& member);
// 1 when b is the more probable, -1 when a is, 0 when equal: the most probable sorts first.
int CompareProbability(const TPolynomMember& a, const TPolynomMember& b);

// A node of the combination tree: one peak of one element, under a peak of the element
// before it. The tree has one level per element, and every node of a level has the same
// children, the peaks of the next element; so each level is stored once, as a list of nodes,
// and every node of the level above points at it. Walking the tree visits every combination.
struct TIsotopeData {
  const std::vector<TIsotopeData>* Children = nullptr;  // the next level; none for a leaf
  long double Mass = 0.0L;                              // daltons
  long double Probability = 1.0L;                       // 0..1
};

// Appends to `out` one peak per leaf below `node`: mass the sum of the masses on the way
// (starting from `mass`), intensity 100 × the product of the probabilities (starting from
// `probability`). Depth first, children in order.
void CollectPeaks(const TIsotopeData& node, TPeakList& out, long double mass,
                  long double probability);

class TIDistribution {
 public:
  // No elements, Threshold 0.00001, MaxCombinations 25000. Internal failures of the
  // polynomials go to `log`.
  explicit TIDistribution(TLog& log);

  // Expands one element: its isotopes (table order, at least one; the records must outlive
  // the distribution) and its atom count (1 or more). Raises through the log for an empty
  // isotope list ("Cannot compact the polynom!"), a count below 1, ... (see TPolynom).
  // A count so large that a multinomial coefficient overflows sets the overflow fault flag.
  void AddElement(const std::vector<TIsotopeIni>& isotopes, int16_t count);

  // The element's peaks: one per member, probabilities as Intensity, merged within 0.5 Da
  // (CombinePeaks), heaviest first.
  TPeakList ElementPeaks(const TPolynom& polynom) const;

  // Appends the pattern to `out`: one peak per combination of one peak per element, mass the
  // sum and intensity 100 × the product (percent of the whole), in depth-first order (the
  // element with the fewest peaks varies slowest, each element's peaks heaviest first). When
  // the combinations exceed MaxCombinations, Threshold is raised tenfold (0.0001, 0.001, ...,
  // at most 0.1) and the polynomials are pruned again; at 0.1 the pattern is built whatever
  // the count. Without elements: one peak, mass 0 and intensity 100.
  // Returns false, with `out` untouched, when even then the combinations exceed
  // CombinationCap. To be called once.
  //   A (1.0 Da, 0.9) and B (2.0 Da, 0.1), count 2 -> 4.0 (1), 3.0 (18), 2.0 (81).
  bool Calculate(TPeakList& out);

  // The number of combinations of the last Calculate (the product of the peak counts).
  long double Combinations() const { return Combinations_; }

  const std::vector<TPolynom>& Polynoms() const { return Polynoms_; }
  const TIsotopeData& Root() const { return Root_; }

  // Relative pruning threshold, a fraction of the best member's probability.
  double Threshold = 0.00001;
  int32_t MaxCombinations = 25000;
  int64_t CombinationCap = kMaxPatternCombinations;

 private:
  TLog* Log_;
  std::vector<TPolynom> Polynoms_;
  TIsotopeData Root_;
  std::vector<std::vector<TIsotopeData>> Levels_;  // below Root_, one per element
  long double Combinations_ = 1.0L;
};
