#include "isotope/isotope_peak.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// A pattern has tens of thousands of peaks, too many for a comparison sort to be cheap. Their
// positions are put in order by a radix sort on a 32-bit key that never orders two values
// the wrong way round (a monotone function of the value), and runs of equal keys are then
// ordered by the exact values. Keys and positions take 8 bytes a peak.
constexpr std::size_t kRadixFrom = 1024;
constexpr int kDigitBits = 11;
constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
constexpr int kPasses = (32 + kDigitBits - 1) / kDigitBits;

__extension__ typedef unsigned __int128 TBits;
constexpr bool kExtended = std::numeric_limits<long double>::digits == 64;

// The 80 bits of an x87 extended value as an integer that orders like the values: the
// magnitude (exponent above mantissa) with the sign bit set for positive values, and all bits
// flipped for negative ones.
// Read from memory, not through the FPU, which would store it again first.
TBits OrderedBits(const long double& value) {
  uint64_t mantissa;
  uint16_t signExponent;
  std::memcpy(&mantissa, &value, sizeof mantissa);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signExponent);
  const TBits magnitude = (static_cast<TBits>(signExponent & 0x7fffu) << 64) | mantissa;
  constexpr TBits kTop = static_cast<TBits>(1) << 79;
  // -0 and +0 are one value.
  return (signExponent & 0x8000u) != 0 && magnitude != 0 ? (kTop - 1) - magnitude
                                                         : kTop | magnitude;
}

struct TKeyed {
  uint32_t Key;  // ascending key = descending value
  uint32_t At;
};

// Places each value between the largest (key 0) and the smallest, keeping the 32 leading
// bits of its distance from the largest: fine steps for masses in a narrow range, steps of a
// fixed fraction of each power of two for intensities that span decades.
void DescendingKeys(const TPeakList& peaks, long double TIsotopePeak::*field,
                    std::vector<TKeyed>& keyed) {
  TBits least = OrderedBits(peaks[0].*field);
  TBits most = least;
  for (const TIsotopePeak& peak : peaks) {
    const TBits bits = OrderedBits(peak.*field);
    least = std::min(least, bits);
    most = std::max(most, bits);
  }
  int shift = 0;
  while (((most - least) >> shift) > 0xffffffffu) ++shift;
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const TBits below = (most - OrderedBits(peaks[i].*field)) >> shift;
    keyed[i] = {static_cast<uint32_t>(below), static_cast<uint32_t>(i)};
  }
}

// The positions of the peaks in descending order of `field`.
std::vector<TKeyed> DescendingOrder(const TPeakList& peaks, long double TIsotopePeak::*field) {
  const std::size_t n = peaks.size();
  std::vector<TKeyed> keyed(n);
  auto before = [&peaks, field](const TKeyed& a, const TKeyed& b) {
    return peaks[a.At].*field > peaks[b.At].*field;
  };
  if (n < kRadixFrom || !kExtended) {
    // Sorted by the value rounded to a double (which never orders two values the wrong way
    // round), kept beside the position; runs of equal doubles then by the exact values.
    struct TValued {
      double Value;
      uint32_t At;
    };
    std::vector<TValued> valued(n);
    for (std::size_t i = 0; i < n; ++i)
      valued[i] = {static_cast<double>(peaks[i].*field), static_cast<uint32_t>(i)};
    std::sort(valued.begin(), valued.end(),
              [](const TValued& a, const TValued& b) { return a.Value > b.Value; });
    for (std::size_t i = 0; i < n; ++i) keyed[i] = {0, valued[i].At};
    for (std::size_t i = 0; i < n;) {
      std::size_t end = i + 1;
      while (end < n && valued[end].Value == valued[i].Value) ++end;
      if (end - i > 1) std::sort(keyed.begin() + i, keyed.begin() + end, before);
      i = end;
    }
    return keyed;
  }
  DescendingKeys(peaks, field, keyed);

  std::vector<uint32_t> counts(kPasses * kDigits, 0);
  for (const TKeyed& k : keyed)
    for (int pass = 0; pass < kPasses; ++pass)
      ++counts[pass * kDigits + ((k.Key >> (pass * kDigitBits)) & (kDigits - 1))];
  std::vector<TKeyed> scratch(n);
  for (int pass = 0; pass < kPasses; ++pass) {
    const int shift = pass * kDigitBits;
    uint32_t* count = &counts[pass * kDigits];
    if (count[(keyed[0].Key >> shift) & (kDigits - 1)] == n) continue;  // one digit for all
    uint32_t start = 0;
    for (std::size_t d = 0; d < kDigits; ++d) start += std::exchange(count[d], start);
    for (const TKeyed& k : keyed) scratch[count[(k.Key >> shift) & (kDigits - 1)]++] = k;
    keyed.swap(scratch);
  }
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i + 1;
    while (end < n && keyed[end].Key == keyed[i].Key) ++end;
    if (end - i > 1) std::sort(keyed.begin() + i, keyed.begin() + end, before);
    i = end;
  }
  return keyed;
}

// A double written into an x87 extended value bit by bit, as two words: through the FPU every
// value would be stored and loaded again, which takes longer than finding the composition.
// Zero, subnormal and non-finite values go the FPU's way.
[[gnu::always_inline]] inline void Widen(double value, long double& out) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t exponent = (bits >> 52) & 0x7ffu;
  if (!kExtended || sizeof(long double) != 16 || exponent == 0 || exponent == 0x7ffu) {
    out = value;
    return;
  }
  const uint64_t words[2] = {(bits << 11) | (uint64_t{1} << 63),
                             ((bits >> 63) << 15) | (exponent - 1023u + 16383u)};
  std::memcpy(&out, words, sizeof words);
}

void SortDescending(TPeakList& peaks, long double TIsotopePeak::*field) {
  const std::vector<TKeyed> order = DescendingOrder(peaks, field);
  TPeakList sorted(peaks.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = peaks[order[i].At];
  peaks.swap(sorted);
}

}  // namespace

TPeakList WidenedPeaks(const TFinePeakList& peaks) {
  TPeakList widened(peaks.size());
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    Widen(peaks[i].Mass, widened[i].Mass);
    Widen(peaks[i].Intensity, widened[i].Intensity);
  }
  return widened;
}

void SortPeaksByMass(TPeakList& peaks) {
  SortDescending(peaks, &TIsotopePeak::Mass);
}

void SortPeaksByIntensity(TPeakList& peaks) {
  SortDescending(peaks, &TIsotopePeak::Intensity);
}

void CombinePeaks(TPeakList& peaks, double threshold) {
  // Nucleon bins at 0.5 Da come heaviest first and further apart than the threshold: every
  // peak is a group of its own.
  bool apart = true;
  for (std::size_t i = 1; i < peaks.size() && apart; ++i)
    apart = peaks[i - 1].Mass > peaks[i].Mass &&
            !(std::fabs(static_cast<double>(peaks[i - 1].Mass - peaks[i].Mass)) < threshold);
  if (apart) return;
  // Put in order of mass first (unless they are): walked through their positions, every
  // peak is a load from a random place, each waiting on the one before.
  if (!std::is_sorted(peaks.begin(), peaks.end(),
                      [](const TIsotopePeak& a, const TIsotopePeak& b) { return a.Mass > b.Mass; }))
    SortDescending(peaks, &TIsotopePeak::Mass);
  TPeakList combined;
  std::size_t i = 0;
  while (i < peaks.size()) {
    const TIsotopePeak& anchor = peaks[i++];
    // The centroid is summed as offsets from the anchor, which keeps its digits for a heavy
    // molecule.
    long double intensity = anchor.Intensity;
    long double moment = 0.0L;
    while (i < peaks.size()) {
      const TIsotopePeak& peak = peaks[i];
      if (!(std::fabs(static_cast<double>(anchor.Mass - peak.Mass)) < threshold)) break;
      intensity = intensity + peak.Intensity;
      moment = moment + peak.Intensity * (peak.Mass - anchor.Mass);
      ++i;
    }
    const long double mass = intensity != 0.0L ? anchor.Mass + moment / intensity : anchor.Mass;
    combined.push_back({mass, intensity});
  }
  peaks.swap(combined);
}
