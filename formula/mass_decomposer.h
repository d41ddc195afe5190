#pragma once
// Exact mass decomposition: every vector of whole atom counts whose mass falls in a window,
// without trying the combinations that cannot reach it. Masses are scaled to integers (the
// lightest element's mass is about 10000 units, the number chosen so that the other elements
// round the least) and an extended residue table over the lightest element's residues gives,
// for each residue and each prefix of the alphabet, the smallest integer mass that the prefix
// can make (round-robin construction). A branch of the enumeration is followed only when some
// integer mass of its remaining window is one that the rest of the alphabet can make (a range
// minimum over the table, answered from a sparse table), so the work grows with the number of
// formulas found, not with the number of combinations. The rounding of the integer masses is
// bounded from the elements' relative rounding errors, and every formula is checked against
// its exact mass at the end: none is missed and none outside the window is given.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What one decomposition asks for; vectors are in the decomposer's alphabet order.
struct TDecompositionQuery {
  // The window of exact masses, daltons.
  double Low = 0.0;
  double High = 0.0;
  // The fewest and the most atoms of each element.
  std::vector<int> Min;
  std::vector<int> Max;
  // Bounds of each element's count to the anchor's count (the decomposer's anchor, carbon),
  // in tenths: LowTenths × anchor <= 10 × count <= HighTenths × anchor. Empty: none.
  std::vector<std::optional<std::pair<int, int>>> RatioTenths;
  // The RDBE range, 1 + Σ n (v − 2) / 2 with these valences, that every formula must reach.
  // Empty valences: no RDBE bound.
  std::vector<int> Valences;
  double RdbeMin = 0.0;
  double RdbeMax = 0.0;
  // Only formulas whose RDBE is a whole number, that is whose sum of valences is even (the
  // Lewis rule); needs the valences.
  bool WholeRdbe = false;
};

class TMassDecomposer {
 public:
  // `masses` (daltons, above 0) of the alphabet's elements; `anchor` the index of the element
  // whose count the ratio bounds refer to (-1 for none), which is chosen first.
  explicit TMassDecomposer(const std::vector<double>& masses, int anchor = -1);

  // Calls `visit` once for every vector of counts within the query's bounds whose exact mass
  // Σ count × mass lies in [Low, High]; `counts` in alphabet order, `mass` that exact mass.
  void Decompose(const TDecompositionQuery& query,
                 const std::function<void(const int* counts, double mass)>& visit) const;

  std::size_t Size() const { return Masses_.size(); }

 private:
  friend struct TDecompositionSearch;
  std::vector<double> Masses_;       // alphabet order
  std::vector<int> Order_;           // level -> alphabet index; level 0 the lightest
  std::vector<std::int64_t> Units_;  // per level, integer mass
  std::vector<double> LevelMasses_;  // per level, exact mass
  std::int64_t Residues_ = 0;        // units of the lightest element
  double Unit_ = 0.0;                // daltons per integer unit
  double RelativeLow_ = 0.0;         // smallest (units × Unit − mass) / mass, at most 0
  double RelativeHigh_ = 0.0;        // largest, at least 0
  // Residue table, level by level: Table_[level × Residues_ + r] is the smallest integer mass
  // of residue r (mod the lightest element's units) that levels 0..level make.
  std::vector<std::int64_t> Table_;
  // Per level, the minima of Table[r mod Residues] − r over r in [j, j + Window_), j from 0 to
  // 2 Residues − Window_: the one row of a sparse table that windows of the width last asked
  // need (Window_ the largest power of two not above it), made by Fit for the levels that
  // search asks about, which makes Decompose unsafe to call from two threads at once. A
  // window of masses holds one the levels can make when the minimum over its residues is at
  // most its first mass less its first residue; a narrower window is answered for Window_
  // residues from its first, which can only let through a branch that could have been cut.
  mutable std::vector<std::vector<std::int32_t>> Minima_;
  mutable std::vector<std::int64_t> MinimaWindow_;  // per level, the window made; 0: none
  mutable std::int64_t Window_ = 0;                 // 0 until Fit
  // Makes the minima for windows of `width` residues, of the levels from `firstLevel` (at
  // least 1) to the one below the top.
  void Fit(std::int64_t width, int firstLevel) const;
  // Whether levels 0..level can make some mass in [low, high] (0 <= low <= high).
  bool Reachable(int level, std::int64_t low, std::int64_t high) const;
  int AnchorLevel_ = -1;
  // The levels just above the lightest, listed once: every vector of counts of levels 1..n
  // within 0..Max and up to a mass, with its mass as a quotient and a residue (mod the lightest element's
  // units) and its share of 2 × RDBE. A window of the bottom levels narrower than one
  // lightest atom holds the lightest's count of a vector only when the vector's residue lies
  // among the window's residues, and then that count is the window's quotient less the
  // vector's. So the vectors are sorted by residue, in buckets of 2^Shift residues, then by
  // the parity they give 2 × RDBE, then by quotient: the lightest's bounds give a run of
  // quotients, a whole RDBE one parity, and the vectors that close a window are read off a
  // run or two.
  // The table of the last bounds asked is kept (BottomTable), which again makes Decompose
  // unsafe to call from two threads at once.
  static constexpr int kBottomLevels = 4;  // at most, above the lightest
  struct TBottomVector {
    std::int32_t Quotient = 0;  // Σ count × units, over the lightest's units
    std::int32_t Twice = 0;     // Σ count × (valence − 2)
    std::uint16_t Residue = 0;  // Σ count × units, mod the lightest's units
    std::uint16_t Counts[kBottomLevels] = {};
  };
  struct TBottomTable {
    std::vector<int> Max;      // per level from 1
    std::vector<int> Valence;  // per level from 0; empty: no RDBE
    std::int64_t Heaviest = 0;  // the vectors listed are those of this many units or fewer
    int Shift = 0;             // a bucket holds 2^Shift residues
    int Quotients = 0;         // the largest quotient, plus 1
    int QuotientShift = 0;     // runs start at every 2^QuotientShift quotients
    // 2 when the vectors are parted by Twice + Quotient × (the lightest's valence − 2) mod 2,
    // the parity of 2 × RDBE that they leave with the lightest's count; 1 when not.
    int Parities = 1;
    std::int32_t TwiceLeast = 0, TwiceMost = 0;  // the vectors' least and most Twice
    // Start[((bucket × Parities + parity) × row + (q >> QuotientShift)]: the first vector of
    // the bucket and parity whose quotient is q or more (q a multiple of 2^QuotientShift),
    // a row holding (Quotients − 1 >> QuotientShift) + 2 starts.
    std::vector<std::uint16_t> Start;
    std::vector<TBottomVector> Vectors;  // by bucket, parity and quotient
  };
  mutable TBottomTable Bottom_;
  const TBottomTable& BottomTable(const std::vector<int>& max, const std::vector<int>& valence,
                                  std::int64_t heaviest) const;
};
