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

// The bottom table lists at most this many vectors of counts and this many starts of runs
// of quotients, few enough to stay in the nearest caches.
constexpr std::size_t kMostBottomVectors = std::size_t{1} << 14;
constexpr std::size_t kMostBottomStarts = std::size_t{1} << 18;
constexpr std::size_t kBottomStartsAVector = 32;
// Runs of quotients start at every 2^this quotient.
constexpr int kBottomQuotientShift = 2;
static_assert(kMostBottomVectors <= std::numeric_limits<std::uint16_t>::max(),
              "the starts of the bottom table's runs are 16-bit");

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
      // n's residue, followed as n grows by ai (every entry of a row has its own residue).
      std::int64_t r = n % a0;
      const std::int64_t step = ai % a0;
      for (std::int64_t k = 1; k < a0 / d; ++k) {
        n += ai;
        r += step;
        if (r >= a0) r -= a0;
        n = std::min(n, row[r]);
        row[r] = n;
      }
    }
  }
}

void TMassDecomposer::Fit(std::int64_t width, int firstLevel) const {
  const std::int64_t window = std::int64_t{1}
                              << (std::bit_width(static_cast<std::uint64_t>(width)) - 1);
  const std::int64_t a0 = Residues_;
  const int size = static_cast<int>(Order_.size());
  Minima_.resize(size);
  MinimaWindow_.resize(size, 0);
  // Each window's minimum from the minima within blocks of `window` residues up to its end
  // and from its start (van Herk, Gil and Werman): the window from j takes the rest of j's
  // block and the beginning of the next.
  const std::size_t count = static_cast<std::size_t>(2 * a0);
  const std::size_t w = static_cast<std::size_t>(window);
  std::vector<std::int32_t> upTo;
  // The levels below the top are asked about, from `firstLevel` up.
  for (int level = std::max(firstLevel, 1); level + 1 < size; ++level) {
    if (MinimaWindow_[level] == window) continue;
    upTo.resize(count);
    const std::int64_t* row = &Table_[static_cast<std::size_t>(level) * a0];
    // Residues 0 to 2 a0 − 1, the row read twice.
    for (std::int64_t r = 0; r < 2 * a0; ++r) {
      const std::int64_t value = row[r < a0 ? r : r - a0] - r;
      upTo[static_cast<std::size_t>(r)] =
          static_cast<std::int32_t>(std::min(value, std::int64_t{kFar}));
    }
    // The minima from each residue to the end of its block first, in place of the result.
    std::vector<std::int32_t>& minima = Minima_[level];
    minima.resize(count);
    for (std::size_t block = 0; block < count; block += w) {
      const std::size_t end = std::min(block + w, count);
      minima[end - 1] = upTo[end - 1];
      for (std::size_t j = end - 1; j > block; --j)
        minima[j - 1] = std::min(upTo[j - 1], minima[j]);
      for (std::size_t j = block + 1; j < end; ++j) upTo[j] = std::min(upTo[j], upTo[j - 1]);
    }
    for (std::size_t j = 0; j + w <= count; ++j) minima[j] = std::min(minima[j], upTo[j + w - 1]);
    minima.resize(count - w + 1);
    MinimaWindow_[level] = window;
  }
  Window_ = window;
}

bool TMassDecomposer::Reachable(int level, std::int64_t low, std::int64_t high) const {
  const std::int64_t a0 = Residues_;
  const std::int64_t length = high - low + 1;
  if (length >= a0) return true;
  // Wider than two table windows (or no table made): let it through.
  if (length >= 2 * Window_) return true;
  const std::int64_t r0 = low % a0;
  const std::vector<std::int32_t>& minima = Minima_[level];
  std::int64_t least = minima[r0];
  if (length > Window_) least = std::min<std::int64_t>(least, minima[r0 + length - Window_]);
  return least != kFar && least <= low - r0;
}

const TMassDecomposer::TBottomTable& TMassDecomposer::BottomTable(
    const std::vector<int>& max, const std::vector<int>& valence, std::int64_t heaviest) const {
  if (Bottom_.Max == max && Bottom_.Valence == valence && Bottom_.Heaviest >= heaviest)
    return Bottom_;
  TBottomTable table;
  table.Max = max;
  table.Valence = valence;
  // Twice as heavy as asked, so that a batch of growing masses makes few tables.
  table.Heaviest = heaviest > std::numeric_limits<std::int64_t>::max() / 2
                       ? std::numeric_limits<std::int64_t>::max()
                       : 2 * heaviest;
  const int levels = static_cast<int>(max.size());
  const std::int64_t a0 = Residues_;
  std::size_t size = 1;
  for (const int m : max) size *= static_cast<std::size_t>(m) + 1;
  // Every vector of counts up to the heaviest mass, in the order of an odometer whose first
  // level turns fastest.
  std::vector<TBottomVector> all;
  all.reserve(size);
  std::vector<int> counts(levels, 0);
  for (std::size_t k = 0; k < size; ++k) {
    std::int64_t mass = 0;
    TBottomVector vector;
    for (int level = 0; level < levels; ++level) {
      mass += counts[level] * Units_[level + 1];
      if (!valence.empty()) vector.Twice += counts[level] * (valence[level + 1] - 2);
      vector.Counts[level] = static_cast<std::uint16_t>(counts[level]);
    }
    vector.Quotient = static_cast<std::int32_t>(mass / a0);
    vector.Residue = static_cast<std::uint16_t>(mass % a0);
    if (mass <= table.Heaviest) all.push_back(vector);
    for (int level = 0; level < levels; ++level) {
      if (counts[level] < max[level]) {
        ++counts[level];
        break;
      }
      counts[level] = 0;
    }
  }
  // Sorted by bucket, parity and quotient (a counting sort), the buckets as narrow as the
  // starts of their runs allow in a few hundred kilobytes.
  std::int32_t largest = 0;
  for (const TBottomVector& v : all) {
    largest = std::max(largest, v.Quotient);
    table.TwiceLeast = std::min(table.TwiceLeast, v.Twice);
    table.TwiceMost = std::max(table.TwiceMost, v.Twice);
  }
  table.Quotients = largest + 1;
  const int v0 = valence.empty() ? 0 : valence[0] - 2;
  table.Parities = valence.empty() ? 1 : 2;
  table.QuotientShift = kBottomQuotientShift;
  const std::size_t row = static_cast<std::size_t>(largest >> table.QuotientShift) + 2;
  auto buckets = [&] { return static_cast<std::size_t>((a0 - 1) >> table.Shift) + 1; };
  // A few dozen starts a vector at most: a small table is made quickly.
  const std::size_t starts = std::min(kMostBottomStarts, kBottomStartsAVector * all.size());
  while (buckets() * table.Parities * row > starts && (a0 - 1) >> table.Shift > 0)
    ++table.Shift;
  auto key = [&](const TBottomVector& v) {
    const std::size_t parity = table.Parities == 1 ? 0 : (v.Twice + v.Quotient * v0) & 1;
    return ((v.Residue >> table.Shift) * table.Parities + parity) * row +
           static_cast<std::size_t>(v.Quotient >> table.QuotientShift);
  };
  table.Start.assign(buckets() * table.Parities * row + 1, 0);
  for (const TBottomVector& v : all) ++table.Start[key(v) + 1];
  std::partial_sum(table.Start.begin(), table.Start.end(), table.Start.begin());
  // Each vector put at its key's start, which then moves on to the next key's start; the
  // starts are moved back by one place at the end.
  table.Vectors.resize(all.size());
  for (const TBottomVector& v : all) table.Vectors[table.Start[key(v)]++] = v;
  std::copy_backward(table.Start.begin(), table.Start.end() - 1, table.Start.end());
  table.Start[0] = 0;
  Bottom_ = std::move(table);
  return Bottom_;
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
  // How many levels at the bottom are read from the decomposer's bottom table (0: none, the
  // lightest's count found in Leaf).
  int Bottom = 0;
  const TMassDecomposer::TBottomTable* Table = nullptr;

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

  // Levels 0..Bottom take [low, high] units, fewer than the lightest's units apart: the
  // vectors of levels 1..Bottom whose residue lies among the window's residues are read off
  // the table (the residues may wrap past the lightest's units), and the lightest's count
  // of each follows from the quotients.
  void Lookup(std::int64_t low, std::int64_t high, long twice) {
    // No formula has a negative mass: a window that reaches below 0 starts at 0.
    const std::int64_t from = std::max<std::int64_t>(low, 0);
    if (high < from) return;
    const std::int64_t a0 = D.Residues_;
    const std::int64_t start = from % a0;
    const std::int64_t end = start + (high - from);
    const long quotient = static_cast<long>(from / a0);
    // The lightest's count within its bounds and where some vector can still bring 2 × RDBE
    // = twice + vector's + count × (valence − 2) into range.
    long fewest = Low[0], most = High[0];
    const long v0 = Valence.empty() ? 0 : Valence[0] - 2;
    if (v0 != 0) {
      const long low = TwiceRdbeMin - twice - Table->TwiceMost;    // count × v0 at least
      const long high = TwiceRdbeMax - twice - Table->TwiceLeast;  // count × v0 at most
      if (v0 > 0) {
        fewest = std::max<long>(fewest, CeilDiv(low, v0));
        most = std::min<long>(most, FloorDiv(high, v0));
      } else {
        fewest = std::max<long>(fewest, CeilDiv(-high, -v0));
        most = std::min<long>(most, FloorDiv(-low, -v0));
      }
    }
    if (fewest > most) return;
    Run(start, std::min(end, a0 - 1), quotient, twice, fewest, most);
    if (end >= a0) Run(0, end - a0, quotient + 1, twice, fewest, most);
  }

  // The vectors of residues first..last, whose lightest count is `quotient` less their own,
  // from `fewest` to `most`.
  void Run(std::int64_t first, std::int64_t last, long quotient, long twice, long fewest,
           long most) {
    const long lowest = std::max<long>(quotient - most, 0);
    const long highest = std::min<long>(quotient - fewest, Table->Quotients - 1);
    if (lowest > highest) return;
    const int shift = Table->QuotientShift;
    const std::size_t row = static_cast<std::size_t>((Table->Quotients - 1) >> shift) + 2;
    const long v0 = Valence.empty() ? 0 : Valence[0] - 2;
    // A whole RDBE asks for the vectors whose parity evens out what the rest gives.
    int parity = 0, parities = Table->Parities;
    if (parities == 2 && Q.WholeRdbe) {
      parity = static_cast<int>((twice + quotient * v0) & 1);
      parities = 1;
    }
    for (std::int64_t bucket = first >> Table->Shift; bucket <= last >> Table->Shift; ++bucket)
      for (int p = parity; p < parity + parities; ++p) {
        const std::uint16_t* start =
            &Table->Start[(static_cast<std::size_t>(bucket) * Table->Parities + p) * row];
        for (std::size_t k = start[lowest >> shift], end = start[(highest >> shift) + 1]; k < end;
             ++k) {
          const TMassDecomposer::TBottomVector& vector = Table->Vectors[k];
          if (vector.Residue < first || vector.Residue > last) continue;
          const long c0 = quotient - vector.Quotient;
          if (c0 < fewest || c0 > most) continue;
          bool inside = true;
          for (int level = 1; level <= Bottom && inside; ++level) {
            const int c = vector.Counts[level - 1];
            inside = c >= Low[level] && c <= High[level];
            Counts[level] = c;
          }
          if (!inside || !RdbeFits(twice + vector.Twice + c0 * v0)) continue;
          Counts[0] = static_cast<int>(c0);
          Emit();
        }
      }
  }

  // Whether 2 × RDBE of a whole formula is in range (and even, when asked).
  bool RdbeFits(long twice) const {
    if (Valence.empty()) return true;
    if (twice < TwiceRdbeMin || twice > TwiceRdbeMax) return false;
    return !Q.WholeRdbe || twice % 2 == 0;
  }

  // The counts chosen make a formula: checked on its exact mass and given out.
  void Emit() {
    double mass = 0.0;
    for (int level = 0; level < Levels; ++level) mass += Counts[level] * D.LevelMasses_[level];
    if (mass < Q.Low || mass > Q.High) return;
    for (int level = 0; level < Levels; ++level) AlphabetCounts[D.Order_[level]] = Counts[level];
    Visit(AlphabetCounts.data(), mass);
  }

  // The lightest element takes what is left: [low, high] units.
  void Leaf(std::int64_t low, std::int64_t high, long twice) {
    const std::int64_t a0 = D.Units_[0];
    const std::int64_t first = std::max<std::int64_t>(Low[0], CeilDiv(low, a0));
    const std::int64_t last = std::min<std::int64_t>(High[0], FloorDiv(high, a0));
    for (std::int64_t c0 = first; c0 <= last; ++c0) {
      Counts[0] = static_cast<int>(c0);
      const long total = Valence.empty() ? twice : twice + static_cast<long>(c0) * (Valence[0] - 2);
      if (RdbeFits(total)) Emit();
    }
  }

  // Chooses the count of `level`, [low, high] units of mass being left for levels 0..level.
  void Level(int level, std::int64_t low, std::int64_t high, long twice) {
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
      Counts[level] = static_cast<int>(c);
      const long nextTwice = twice + static_cast<long>(c) * v;
      // The bottom table lists exactly what the levels below can make.
      if (Bottom > 0 && level == Bottom + 1 && restHigh - restLow < D.Residues_) {
        if (Valence.empty() || RdbeReachable(level, nextTwice, restHigh))
          Lookup(restLow, restHigh, nextTwice);
        continue;
      }
      // Above the lightest element the residue table decides; the lightest's count is found
      // in Leaf.
      if (level > 1 &&
          !D.Reachable(level - 1, std::max<std::int64_t>(restLow - floor, 0), restHigh - floor))
        continue;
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
  // Σ count × units lies within [mass (1 + RelativeLow), mass (1 + RelativeHigh)] / Unit for
  // every formula of exact mass `mass`; a unit either side covers the rounding of the bounds.
  const double low = std::max(0.0, query.Low) / Unit_ * (1.0 + RelativeLow_);
  const double high = query.High / Unit_ * (1.0 + RelativeHigh_);
  const std::int64_t first =
      std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(low)) - 1, 0);
  const std::int64_t last = static_cast<std::int64_t>(std::ceil(high)) + 1;
  // The levels above the lightest are read from the table when none of them is the anchor,
  // at least one level stays above them and the vectors of their counts are few enough to
  // list.
  std::vector<int> bottomMax, bottomValence;
  if (!search.Valence.empty()) bottomValence.push_back(search.Valence[0]);
  std::size_t size = 1;
  std::int64_t most = 0;
  const int reach =
      std::min({kBottomLevels, levels - 2, (AnchorLevel_ < 0 ? levels : AnchorLevel_) - 1});
  for (int level = 1; level <= reach; ++level) {
    const int max = search.StaticHigh[level];
    size *= static_cast<std::size_t>(max) + 1;
    most += static_cast<std::int64_t>(max) * Units_[level];
    if (size > kMostBottomVectors || most > std::numeric_limits<std::int32_t>::max()) break;
    bottomMax.push_back(max);
    if (!search.Valence.empty()) bottomValence.push_back(search.Valence[level]);
  }
  if (bottomMax.size() >= 2) {
    search.Bottom = static_cast<int>(bottomMax.size());
    // No vector heavier than the whole window can close it.
    search.Table = &BottomTable(bottomMax, bottomValence, std::min(last, most));
  }

  // The windows the search asks about are as wide as this one, or narrower where clipped.
  const std::int64_t width = last - first + 1;
  if (width < Residues_) Fit(width, search.Bottom);
  if (levels == 1)
    search.Leaf(first, last, 2);
  else
    search.Level(levels - 1, first, last, 2);
}
