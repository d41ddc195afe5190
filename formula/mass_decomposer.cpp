#include "formula/mass_decomposer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace {

constexpr std::int64_t kUnreachable = std::numeric_limits<std::int64_t>::max() / 4;
constexpr std::int32_t kFar = std::numeric_limits<std::int32_t>::max();

// The lightest element's units are chosen in this range: about 10^4 keeps the table small
// (a few megabytes) and the elements' rounding to a few ppm.
constexpr std::int64_t kFewestResidues = 8192;
constexpr std::int64_t kMostResidues = 12288;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}

// The largest relative rounding error of the alphabet's masses when the lightest is `units`.
double WorstRounding(const std::vector<double>& masses, double lightest, std::int64_t units) {
  const double unit = lightest / static_cast<double>(units);
  double worst = 0.0;
  for (const double mass : masses) {
    const double scaled = mass / unit;
    worst = std::max(worst, std::abs(std::round(scaled) - scaled) / scaled);
  }
  return worst;
}

}  // namespace

TMassDecomposer::TMassDecomposer(const std::vector<double>& masses, int anchor) : Masses_(masses) {
  const int size = static_cast<int>(masses.size());
  if (size == 0) return;
  for (const double mass : masses)
    if (!(mass > 0.0) || !std::isfinite(mass))
      throw std::invalid_argument("an element mass must be above 0");
  const int lightest =
      static_cast<int>(std::min_element(masses.begin(), masses.end()) - masses.begin());
  // The lightest element closes every branch; the anchor opens it, so that its count bounds
  // the others'; the rest go heaviest first, which keeps the counts tried few.
  std::vector<int> middle;
  for (int i = 0; i < size; ++i)
    if (i != lightest && i != anchor) middle.push_back(i);
  std::sort(middle.begin(), middle.end(), [&](int a, int b) { return masses[a] < masses[b]; });
  Order_.push_back(lightest);
  Order_.insert(Order_.end(), middle.begin(), middle.end());
  if (anchor >= 0 && anchor != lightest) {
    Order_.push_back(anchor);
    AnchorLevel_ = size - 1;
  }

  Residues_ = kFewestResidues;
  double best = WorstRounding(masses, masses[lightest], Residues_);
  for (std::int64_t units = kFewestResidues + 1; units <= kMostResidues; ++units) {
    const double worst = WorstRounding(masses, masses[lightest], units);
    if (worst < best) {
      best = worst;
      Residues_ = units;
    }
  }
  Unit_ = masses[lightest] / static_cast<double>(Residues_);
  for (const int i : Order_) {
    const std::int64_t units = i == lightest ? Residues_ : std::llround(masses[i] / Unit_);
    Units_.push_back(std::max<std::int64_t>(units, 1));
    LevelMasses_.push_back(masses[i]);
    const double relative = (static_cast<double>(Units_.back()) * Unit_ - masses[i]) / masses[i];
    RelativeLow_ = std::min(RelativeLow_, relative);
    RelativeHigh_ = std::max(RelativeHigh_, relative);
  }

  const std::int64_t a0 = Residues_;
  Table_.assign(static_cast<std::size_t>(size) * a0, kUnreachable);
  Table_[0] = 0;
  for (int level = 1; level < size; ++level) {
    std::int64_t* row = &Table_[static_cast<std::size_t>(level) * a0];
    const std::int64_t* previous = row - a0;
    std::copy(previous, previous + a0, row);
    const std::int64_t ai = Units_[level];
    const std::int64_t d = std::gcd(a0, ai);
    for (std::int64_t p = 0; p < d; ++p) {
      std::int64_t n = kUnreachable;
      for (std::int64_t r = p; r < a0; r += d) n = std::min(n, row[r]);
      if (n == kUnreachable) continue;
      for (std::int64_t step = 1; step < a0 / d; ++step) {
        n += ai;
        const std::int64_t r = n % a0;
        n = std::min(n, row[r]);
        row[r] = n;
      }
    }
  }

  Sparse_.resize(size);
  for (int level = 0; level < size; ++level) {
    const std::int64_t* row = &Table_[static_cast<std::size_t>(level) * a0];
    auto& sparse = Sparse_[level];
    sparse.emplace_back(2 * a0);
    for (std::int64_t j = 0; j < 2 * a0; ++j) {
      const std::int64_t value = row[j % a0] - j;
      sparse[0][j] = value >= kFar ? kFar : static_cast<std::int32_t>(value);
    }
  }
}

void TMassDecomposer::Widen(int k) const {
  const std::int64_t a0 = Residues_;
  for (auto& sparse : Sparse_)
    while (static_cast<int>(sparse.size()) <= k) {
      const std::int64_t width = std::int64_t{1} << sparse.size();
      const std::vector<std::int32_t>& half = sparse.back();
      std::vector<std::int32_t> next(2 * a0 - width + 1);
      for (std::size_t j = 0; j < next.size(); ++j)
        next[j] = std::min(half[j], half[j + width / 2]);
      sparse.push_back(std::move(next));
    }
}

bool TMassDecomposer::Reachable(int level, std::int64_t low, std::int64_t high) const {
  const std::int64_t a0 = Residues_;
  const std::int64_t length = high - low + 1;
  if (length >= a0) return true;
  const std::int64_t r0 = low % a0;
  const int k = std::bit_width(static_cast<std::uint64_t>(length)) - 1;
  const auto& sparse = Sparse_[level][k];
  const std::int64_t least = std::min(sparse[r0], sparse[r0 + length - (std::int64_t{1} << k)]);
  return least != kFar && least <= low - r0;
}

// One run of Decompose: the bounds of the levels as the anchor's count sets them, and the
// counts chosen so far.
struct TDecompositionSearch {
  const TMassDecomposer& D;
  const TDecompositionQuery& Q;
  const std::function<void(const int*, double)>& Visit;
  int Levels = 0;
  std::vector<int> StaticLow{}, StaticHigh{};  // per level
  std::vector<int> Low{}, High{};              // per level, with the anchor's ratios applied
  std::vector<std::int64_t> FloorMass{};       // per level: Σ Low × units of levels 0..level
  std::vector<std::int64_t> CapMass{};         // per level: Σ High × units of levels 0..level
  std::vector<int> Valence{};                  // per level (empty: no RDBE bound)
  std::vector<int> Counts{};                   // per level
  std::vector<int> AlphabetCounts{};
  long TwiceRdbeMin = 0, TwiceRdbeMax = 0;
  // Every pair of counts of levels 1 and 2 with its residue (mod the lightest element's units),
  // sorted by residue: the last three levels are solved from them (SolveBottom) when the
  // window is narrower than one lightest atom.
  struct TBottomPair {
    std::int64_t Residue;  // Mass mod the lightest element's units
    std::int64_t Mass;     // C1 × units of level 1 + C2 × units of level 2
    int C1, C2;
  };
  std::vector<TBottomPair> BottomPairs{};
  // BucketStart[b]: the first pair whose residue is b × BucketWidth or more.
  std::vector<std::size_t> BucketStart{};
  std::int64_t BucketWidth = 1;
  bool UseBottom = false;

  void Sums() {
    std::int64_t floor = 0, cap = 0;
    for (int level = 0; level < Levels; ++level) {
      floor += static_cast<std::int64_t>(Low[level]) * D.Units_[level];
      cap += static_cast<std::int64_t>(High[level]) * D.Units_[level];
      FloorMass[level] = floor;
      CapMass[level] = cap;
    }
  }

  // Whether the levels below `level` can still bring 2 × RDBE into range, given what the
  // chosen counts give (`twice`) and at most `remaining` units of mass: an element of valence
  // above 2 raises it at most as far as its count allows and the mass holds, one below 2
  // lowers it as far.
  bool RdbeReachable(int level, long twice, std::int64_t remaining) const {
    long low = twice, high = twice;
    for (int j = 0; j < level; ++j) {
      const int v = Valence[j] - 2;
      if (v == 0) continue;
      const long most = std::min<std::int64_t>(High[j], remaining / D.Units_[j]);
      if (v > 0) {
        low += static_cast<long>(Low[j]) * v;
        high += most * v;
      } else {
        low += most * v;
        high += static_cast<long>(Low[j]) * v;
      }
    }
    return high >= TwiceRdbeMin && low <= TwiceRdbeMax;
  }

  // Levels 0, 1 and 2 take [low, high] units (high − low below the lightest element's units).
  // The lightest element closes the window only when the other two leave a remainder whose
  // residue lies in the window's residues, so the pairs of counts of levels 1 and 2 that do
  // are looked up among the pairs sorted by residue instead of being tried one by one.
  void SolveBottom(std::int64_t low, std::int64_t high, long twice) {
    const std::int64_t a0 = D.Units_[0];
    const int v1 = Valence.empty() ? 0 : Valence[1] - 2;
    const int v2 = Valence.empty() ? 0 : Valence[2] - 2;
    auto take = [&](std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k) {
        const TBottomPair& pair = BottomPairs[k];
        if (pair.Mass > high || pair.C1 < Low[1] || pair.C1 > High[1] || pair.C2 < Low[2] ||
            pair.C2 > High[2])
          continue;
        Counts[1] = pair.C1;
        Counts[2] = pair.C2;
        Leaf(low - pair.Mass, high - pair.Mass,
             twice + static_cast<long>(pair.C1) * v1 + static_cast<long>(pair.C2) * v2);
      }
    };
    // The first pair of residue `residue` or more: its bucket says where to start looking.
    auto at = [&](std::int64_t residue) {
      if (residue >= a0) return BottomPairs.size();
      std::size_t k = BucketStart[static_cast<std::size_t>(residue / BucketWidth)];
      while (k < BottomPairs.size() && BottomPairs[k].Residue < residue) ++k;
      return k;
    };
    // No formula has a negative mass: a window that reaches below 0 starts at 0.
    if (high < 0) return;
    const std::int64_t from = std::max<std::int64_t>(low, 0);
    const std::int64_t start = from % a0;
    const std::int64_t end = start + (high - from);
    take(at(start), at(std::min(end, a0 - 1) + 1));
    if (end >= a0) take(0, at(end - a0 + 1));
  }

  // The lightest element takes what is left: [low, high] units.
  void Leaf(std::int64_t low, std::int64_t high, long twice) {
    const std::int64_t a0 = D.Units_[0];
    const std::int64_t first = std::max<std::int64_t>(Low[0], CeilDiv(low, a0));
    const std::int64_t last = std::min<std::int64_t>(High[0], FloorDiv(high, a0));
    for (std::int64_t c0 = first; c0 <= last; ++c0) {
      Counts[0] = static_cast<int>(c0);
      if (!Valence.empty()) {
        const long total = twice + static_cast<long>(c0) * (Valence[0] - 2);
        if (total < TwiceRdbeMin || total > TwiceRdbeMax) continue;
      }
      double mass = 0.0;
      for (int level = 0; level < Levels; ++level) mass += Counts[level] * D.LevelMasses_[level];
      if (mass < Q.Low || mass > Q.High) continue;
      for (int level = 0; level < Levels; ++level) AlphabetCounts[D.Order_[level]] = Counts[level];
      Visit(AlphabetCounts.data(), mass);
    }
  }

  // Chooses the count of `level`, [low, high] units of mass being left for levels 0..level.
  void Level(int level, std::int64_t low, std::int64_t high, long twice) {
    if (level == 2 && UseBottom && high - low < D.Units_[0]) return SolveBottom(low, high, twice);
    const std::int64_t units = D.Units_[level];
    const bool anchor = level == D.AnchorLevel_;
    const std::int64_t first =
        std::max<std::int64_t>(Low[level], CeilDiv(low - CapMass[level - 1], units));
    const std::int64_t last =
        std::min<std::int64_t>(High[level], FloorDiv(high - FloorMass[level - 1], units));
    const int v = Valence.empty() ? 0 : Valence[level] - 2;
    for (std::int64_t c = first; c <= last; ++c) {
      // The anchor's count bounds the levels below it: their floor and cap change with it.
      if (anchor && !ApplyRatios(static_cast<int>(c))) continue;
      const std::int64_t restLow = low - c * units;
      const std::int64_t restHigh = high - c * units;
      const std::int64_t floor = FloorMass[level - 1];
      if (restHigh < floor || restLow > CapMass[level - 1]) continue;
      // Above the lightest element the table decides; the lightest's count is found in Leaf.
      if (level > 1 &&
          !D.Reachable(level - 1, std::max<std::int64_t>(restLow - floor, 0), restHigh - floor))
        continue;
      Counts[level] = static_cast<int>(c);
      const long nextTwice = twice + static_cast<long>(c) * v;
      if (!Valence.empty() && !RdbeReachable(level, nextTwice, restHigh)) continue;
      if (level == 1)
        Leaf(restLow, restHigh, nextTwice);
      else
        Level(level - 1, restLow, restHigh, nextTwice);
    }
    if (anchor) {
      Low = StaticLow;
      High = StaticHigh;
      Sums();
    }
  }

  // Bounds every level by its ratio to the anchor's count; false when a level has none left.
  bool ApplyRatios(int anchorCount) {
    for (int level = 0; level < Levels; ++level) {
      Low[level] = StaticLow[level];
      High[level] = StaticHigh[level];
      if (level == D.AnchorLevel_ || Q.RatioTenths.empty()) continue;
      const auto& ratio = Q.RatioTenths[D.Order_[level]];
      if (!ratio) continue;
      const long low = (static_cast<long>(ratio->first) * anchorCount + 9) / 10;
      const long high = static_cast<long>(ratio->second) * anchorCount / 10;
      Low[level] = static_cast<int>(std::max<long>(Low[level], low));
      High[level] = static_cast<int>(std::min<long>(High[level], high));
      if (Low[level] > High[level]) return false;
    }
    Sums();
    return true;
  }
};

void TMassDecomposer::Decompose(
    const TDecompositionQuery& query,
    const std::function<void(const int* counts, double mass)>& visit) const {
  const int levels = static_cast<int>(Order_.size());
  if (levels == 0 || !(query.High >= query.Low) || query.High < 0.0) return;
  TDecompositionSearch search{*this, query, visit};
  search.Levels = levels;
  for (const int i : Order_) {
    search.StaticLow.push_back(std::max(0, query.Min[i]));
    search.StaticHigh.push_back(query.Max[i]);
    if (!query.Valences.empty()) search.Valence.push_back(query.Valences[i]);
  }
  for (int level = 0; level < levels; ++level)
    if (search.StaticLow[level] > search.StaticHigh[level]) return;
  search.Low = search.StaticLow;
  search.High = search.StaticHigh;
  search.FloorMass.resize(levels);
  search.CapMass.resize(levels);
  search.Counts.assign(levels, 0);
  search.AlphabetCounts.assign(levels, 0);
  search.TwiceRdbeMin = static_cast<long>(std::ceil(2.0 * query.RdbeMin));
  search.TwiceRdbeMax = static_cast<long>(std::floor(2.0 * query.RdbeMax));
  search.Sums();
  // The last three levels are solved from the pairs of levels 1 and 2 when none of them is
  // the anchor and the pairs are few enough to list.
  const long pairs = levels >= 3 ? (search.StaticHigh[1] + 1L) * (search.StaticHigh[2] + 1L) : 0;
  search.UseBottom = levels >= 3 && (AnchorLevel_ < 0 || AnchorLevel_ > 2) && pairs <= 100000;
  if (search.UseBottom) {
    search.BottomPairs.reserve(static_cast<std::size_t>(pairs));
    for (int c1 = 0; c1 <= search.StaticHigh[1]; ++c1)
      for (int c2 = 0; c2 <= search.StaticHigh[2]; ++c2) {
        const std::int64_t mass = c1 * Units_[1] + c2 * Units_[2];
        search.BottomPairs.push_back({mass % Units_[0], mass, c1, c2});
      }
    std::sort(search.BottomPairs.begin(), search.BottomPairs.end(),
              [](const auto& a, const auto& b) { return a.Residue < b.Residue; });
    // About one pair a bucket, so that finding a residue's first pair takes a step or two.
    const std::int64_t buckets =
        std::max<std::int64_t>(1, std::min<std::int64_t>(pairs, Units_[0]));
    search.BucketWidth = (Units_[0] + buckets - 1) / buckets;
    search.BucketStart.resize(static_cast<std::size_t>(Units_[0] / search.BucketWidth + 2));
    std::size_t k = 0;
    for (std::size_t b = 0; b < search.BucketStart.size(); ++b) {
      while (k < search.BottomPairs.size() &&
             search.BottomPairs[k].Residue < static_cast<std::int64_t>(b) * search.BucketWidth)
        ++k;
      search.BucketStart[b] = k;
    }
  }

  // Σ count × units lies within [mass (1 + RelativeLow), mass (1 + RelativeHigh)] / Unit for
  // every formula of exact mass `mass`; a unit either side covers the rounding of the bounds.
  const double low = std::max(0.0, query.Low) / Unit_ * (1.0 + RelativeLow_);
  const double high = query.High / Unit_ * (1.0 + RelativeHigh_);
  const std::int64_t first =
      std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(low)) - 1, 0);
  const std::int64_t last = static_cast<std::int64_t>(std::ceil(high)) + 1;
  // The windows the search asks about are as wide as this one, or narrower where clipped.
  const std::int64_t width = last - first + 1;
  if (width < Residues_) Widen(std::bit_width(static_cast<std::uint64_t>(width)) - 1);
  if (levels == 1)
    search.Leaf(first, last, 2);
  else
    search.Level(levels - 1, first, last, 2);
}
