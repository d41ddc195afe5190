#include "isotope/nucleon_bins.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace {

// Isotopes of one element further apart than this are not one element's isotopes.
constexpr long double kMaxIsotopeSpan = 1000.0L;
// The longest transform: 2^21 nucleon numbers (about 200 MB of work arrays).
constexpr std::size_t kMaxTransform = std::size_t{1} << 21;
// Inside the convolutions, bins at the ends below this fraction of the best are dropped: what
// they carry is far below anything a pattern shows.
constexpr double kTrim = 1e-15;
// Above this standard deviation of the nucleon number the transform is cheaper than
// convolving.
constexpr double kDirectSigma = 30.0;

// A bin while it is built: probability and probability × defect, where the defect is the
// mass beyond Base + nucleon offset × Slope.
struct TMoments {
  double P = 0.0;
  double D = 0.0;
};

TMoments Single(double p, double defect) {
  return {p, p * defect};
}

// A run of bins from nucleon offset First on.
struct TSeries {
  int64_t First = 0;
  std::vector<TMoments> Bins;
};

struct TPrepared {
  const TElementAtoms* Source = nullptr;
  long double Lightest = 0.0L;    // daltons
  std::vector<int64_t> Offset;    // nucleon numbers above the lightest isotope
  std::vector<long double> Rise;  // mass above the lightest isotope
  std::vector<double> Abundance;  // normalized to 1
  std::vector<double> Defect;     // Rise - Offset × Slope
  int64_t Span = 0;               // the largest offset
  double Mean = 0.0;              // mean offset of one atom
  double Variance = 0.0;          // variance of the offset of one atom
};

std::optional<std::string> Prepare(const TElementAtoms& element, TPrepared& out) {
  out.Source = &element;
  std::vector<TUsableIsotope> isotopes;
  if (auto refusal = UsableIsotopes(element, isotopes)) return refusal;
  out.Lightest = isotopes.front().Mass;
  double mean = 0.0, square = 0.0;
  out.Offset.reserve(isotopes.size());
  out.Rise.reserve(isotopes.size());
  out.Abundance.reserve(isotopes.size());
  out.Defect.reserve(isotopes.size());
  for (const TUsableIsotope& isotope : isotopes) {
    const long double rise = isotope.Mass - out.Lightest;
    const int64_t offset = std::llround(static_cast<double>(rise));
    const double a = isotope.Abundance;
    out.Offset.push_back(offset);
    out.Rise.push_back(rise);
    out.Abundance.push_back(a);
    out.Span = std::max(out.Span, offset);
    mean += a * static_cast<double>(offset);
    square += a * static_cast<double>(offset) * static_cast<double>(offset);
  }
  out.Mean = mean;
  out.Variance = std::max(0.0, square - mean * mean);
  return std::nullopt;
}

// Drops the ends below kTrim of the best bin, and scales the rest to a sum of 1 so that
// probabilities stay those of the whole and no power of many atoms underflows.
void Trim(TSeries& series) {
  double best = 0.0, sum = 0.0;
  for (const TMoments& m : series.Bins) {
    best = std::max(best, m.P);
    sum += m.P;
  }
  const double cut = best * kTrim;
  std::size_t begin = 0, end = series.Bins.size();
  while (end > begin + 1 && series.Bins[end - 1].P <= cut) --end;
  while (begin + 1 < end && series.Bins[begin].P <= cut) ++begin;
  series.Bins.erase(series.Bins.begin() + static_cast<std::ptrdiff_t>(end), series.Bins.end());
  series.Bins.erase(series.Bins.begin(), series.Bins.begin() + static_cast<std::ptrdiff_t>(begin));
  series.First += static_cast<int64_t>(begin);
  if (sum > 0.0) {
    const double scale = 1.0 / sum;
    for (TMoments& m : series.Bins) {
      m.P *= scale;
      m.D *= scale;
    }
  }
}

// The distribution of the sum of two independent parts: probabilities multiply, defects add.
TSeries Convolve(const TSeries& a, const TSeries& b) {
  TSeries out;
  out.First = a.First + b.First;
  out.Bins.assign(a.Bins.size() + b.Bins.size() - 1, TMoments{});
  for (std::size_t i = 0; i < a.Bins.size(); ++i) {
    const TMoments x = a.Bins[i];
    if (x.P == 0.0) continue;
    TMoments* target = out.Bins.data() + i;
    for (std::size_t j = 0; j < b.Bins.size(); ++j) {
      const TMoments& y = b.Bins[j];
      target[j].P += x.P * y.P;
      target[j].D += x.P * y.D + x.D * y.P;
    }
  }
  Trim(out);
  return out;
}

// n atoms of two isotopes: one composition per bin, the binomial probabilities built outward
// from the most probable count so that none underflows before it is negligible.
TSeries Binomial(const TPrepared& e, int n) {
  const double a = e.Abundance[1];
  const double b = e.Abundance[0];
  const double defect = e.Defect[1];
  const int64_t step = e.Offset[1];
  const int mode = std::min(n, static_cast<int>(std::floor((n + 1) * a)));
  std::vector<double> up{1.0}, down;
  up.reserve(64);
  down.reserve(64);
  for (int k = mode; k < n; ++k) {
    const double next = up.back() * (static_cast<double>(n - k) / (k + 1)) * (a / b);
    if (next < kTrim) break;
    up.push_back(next);
  }
  double p = 1.0;
  for (int k = mode; k > 0; --k) {
    p = p * (static_cast<double>(k) / (n - k + 1)) * (b / a);
    if (p < kTrim) break;
    down.push_back(p);
  }
  const int lowest = mode - static_cast<int>(down.size());
  const std::size_t count = down.size() + up.size();
  TSeries out;
  out.First = static_cast<int64_t>(lowest) * step;
  out.Bins.assign((count - 1) * static_cast<std::size_t>(step) + 1, TMoments{});
  for (std::size_t i = 0; i < count; ++i) {
    const double probability = i < down.size() ? down[down.size() - 1 - i] : up[i - down.size()];
    const double d = static_cast<double>(lowest + static_cast<int>(i)) * defect;
    out.Bins[i * static_cast<std::size_t>(step)] = Single(probability, d);
  }
  Trim(out);
  return out;
}

// One isotope's share of a one-atom bin.
void Add(TMoments& m, double p, double defect) {
  m.P += p;
  m.D += p * defect;
}

// The distribution of n atoms drawn from `atom`, by repeated squaring.
TSeries Raised(TSeries atom, int n) {
  TSeries result{0, {Single(1.0, 0.0)}};
  for (int bit = n; bit > 0; bit >>= 1) {
    if (bit & 1) result = Convolve(result, atom);
    if (bit > 1) atom = Convolve(atom, atom);
  }
  return result;
}

// n atoms of one element.
TSeries ElementSeries(const TPrepared& e, int n) {
  if (e.Offset.size() == 1 || e.Span == 0) {
    // Every composition has the same nucleon number.
    TMoments one;
    for (std::size_t i = 0; i < e.Offset.size(); ++i) Add(one, e.Abundance[i], e.Defect[i]);
    return Raised(TSeries{0, {one}}, n);
  }
  if (e.Offset.size() == 2 && e.Offset[1] > 0) return Binomial(e, n);
  TSeries atom;
  atom.Bins.assign(static_cast<std::size_t>(e.Span) + 1, TMoments{});
  for (std::size_t i = 0; i < e.Offset.size(); ++i)
    Add(atom.Bins[static_cast<std::size_t>(e.Offset[i])], e.Abundance[i], e.Defect[i]);
  return Raised(std::move(atom), n);
}

// The iterative radix-2 inverse transform of `data` (length a power of two), with
// e^(-2πi m / L) in `roots` for m < L, whose conjugates it takes; no scaling. (The forward
// transforms are formed directly from the isotopes.)
void InverseTransform(std::vector<std::complex<double>>& data,
                      const std::vector<std::complex<double>>& roots) {
  const std::size_t n = data.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::size_t stride = n / length;
    const std::size_t half = length / 2;
    for (std::size_t start = 0; start < n; start += length) {
      for (std::size_t k = 0; k < half; ++k) {
        const std::complex<double> w = std::conj(roots[k * stride]);
        const std::complex<double> u = data[start + k];
        const std::complex<double> v = data[start + k + half] * w;
        data[start + k] = u + v;
        data[start + k + half] = u - v;
      }
    }
  }
}

std::complex<double> Power(std::complex<double> base, int n) {
  std::complex<double> result(1.0, 0.0);
  for (; n > 0; n >>= 1) {
    if (n & 1) result *= base;
    if (n > 1) base *= base;
  }
  return result;
}

// The whole molecule on an L-point transform covering nucleon offsets start .. start + L - 1
// (offsets beyond wrap around, which the caller makes sure carries nothing that counts).
TSeries TransformedSeries(const std::vector<TPrepared>& elements, std::size_t length,
                          int64_t start) {
  const std::size_t mask = length - 1;
  std::vector<std::complex<double>> roots(length);
  for (std::size_t m = 0; m < length; ++m)
    roots[m] = std::polar(
        1.0, -2.0 * std::numbers::pi * static_cast<double>(m) / static_cast<double>(length));
  std::vector<std::complex<double>> pd(length);
  // The transforms of real sequences: frequency L - j is the conjugate of j, so only half of
  // them are computed.
  for (std::size_t j = 0; j <= length / 2; ++j) {
    std::complex<double> P(1.0, 0.0), D(0.0, 0.0);
    for (const TPrepared& e : elements) {
      std::complex<double> a(0.0, 0.0), d1(0.0, 0.0);
      for (std::size_t i = 0; i < e.Offset.size(); ++i) {
        const std::complex<double> w =
            roots[(j * static_cast<std::size_t>(e.Offset[i])) & mask] * e.Abundance[i];
        a += w;
        d1 += w * e.Defect[i];
      }
      const int n = e.Source->Count;
      std::complex<double> pn = a, dn = d1;
      if (n >= 2) {
        const std::complex<double> below1 = Power(a, n - 1);
        pn = below1 * a;
        dn = static_cast<double>(n) * below1 * d1;
      }
      const std::complex<double> p0 = P, d0 = D;
      P = p0 * pn;
      D = p0 * dn + d0 * pn;
    }
    // Shifted so that position t holds offset start + t.
    const std::complex<double> shift =
        std::conj(roots[(j * static_cast<std::size_t>(start)) & mask]);
    // Both outputs are real: one inverse transform carries P and D as real and imaginary part.
    const std::complex<double> i(0.0, 1.0);
    pd[j] = (P + i * D) * shift;
    if (j > 0 && j < length - j)
      pd[length - j] = (std::conj(P) + i * std::conj(D)) * std::conj(shift);
  }
  InverseTransform(pd, roots);
  TSeries out;
  out.First = start;
  out.Bins.resize(length);
  const double scale = 1.0 / static_cast<double>(length);
  for (std::size_t t = 0; t < length; ++t)
    out.Bins[t] = {pd[t].real() * scale, pd[t].imag() * scale};
  return out;
}

std::size_t PowerOfTwoAtLeast(double n) {
  std::size_t length = 1;
  while (static_cast<double>(length) < n) length <<= 1;
  return length;
}

}  // namespace

std::optional<std::string> UsableIsotopes(const TElementAtoms& element,
                                          std::vector<TUsableIsotope>& out) {
  out.clear();
  out.reserve(element.Isotopes->size());
  long double total = 0.0L;
  for (const TIsotopeIni& isotope : *element.Isotopes) {
    if (!(isotope.Abundance > 0.0) || !std::isfinite(isotope.Abundance) ||
        !std::isfinite(isotope.Mass))
      continue;
    out.push_back({static_cast<long double>(isotope.Mass), isotope.Abundance});
    total += isotope.Abundance;
  }
  if (out.empty() || !std::isfinite(static_cast<double>(total)))
    return "The isotopes of " + element.Symbol +
           " have no abundance: no isotope pattern can be calculated";
  std::sort(out.begin(), out.end(),
            [](const TUsableIsotope& a, const TUsableIsotope& b) { return a.Mass < b.Mass; });
  if (out.back().Mass - out.front().Mass > kMaxIsotopeSpan)
    return "The isotopes of " + element.Symbol +
           " lie more than 1000 Da apart: no isotope pattern can be calculated";
  for (TUsableIsotope& isotope : out)
    isotope.Abundance = static_cast<double>(isotope.Abundance / total);
  return std::nullopt;
}

TNucleonDistribution NucleonBins(const std::vector<TElementAtoms>& elements) {
  TNucleonDistribution result;
  std::vector<TPrepared> prepared(elements.size());
  for (std::size_t e = 0; e < elements.size(); ++e)
    if (auto refusal = Prepare(elements[e], prepared[e])) {
      result.Refusal = std::move(refusal);
      return result;
    }

  // One mass per nucleon for the whole molecule, so that the defects that the bins carry stay
  // small (they are what is left after it): the abundance-weighted rise per nucleon.
  long double base = 0.0L;
  long double rise = 0.0L, nucleons = 0.0L;
  double mean = 0.0, variance = 0.0;
  int64_t full = 1;
  for (const TPrepared& e : prepared) {
    const long double n = e.Source->Count;
    base += n * e.Lightest;
    for (std::size_t i = 0; i < e.Offset.size(); ++i) {
      rise += n * e.Abundance[i] * e.Rise[i];
      nucleons += n * e.Abundance[i] * static_cast<long double>(e.Offset[i]);
    }
    mean += static_cast<double>(n) * e.Mean;
    variance += static_cast<double>(n) * e.Variance;
    full += e.Source->Count * e.Span;
  }
  const long double slope = nucleons > 0.0L ? rise / nucleons : 1.0L;
  for (TPrepared& e : prepared)
    for (std::size_t i = 0; i < e.Offset.size(); ++i)
      e.Defect.push_back(
          static_cast<double>(e.Rise[i] - static_cast<long double>(e.Offset[i]) * slope));

  const double sigma = std::sqrt(variance);
  TSeries series;
  const bool transformed = sigma > kDirectSigma;
  if (!transformed) {
    std::vector<TSeries> parts;
    for (const TPrepared& e : prepared) parts.push_back(ElementSeries(e, e.Source->Count));
    std::sort(parts.begin(), parts.end(),
              [](const TSeries& a, const TSeries& b) { return a.Bins.size() < b.Bins.size(); });
    series = {0, {Single(1.0, 0.0)}};
    // A composition of the molecule is one composition of each element.
    for (const TSeries& part : parts) series = Convolve(series, part);
  } else {
    // Wide: a window of nucleon numbers around the mean, widened until what lies beyond its
    // ends is negligible.
    std::size_t length =
        PowerOfTwoAtLeast(std::min(static_cast<double>(full), 2.0 * (8.0 * sigma + 32.0)));
    for (;;) {
      if (length > kMaxTransform) {
        result.Refusal = kPatternTooWide;
        return result;
      }
      const bool whole = static_cast<int64_t>(length) >= full;
      int64_t start = 0;
      if (!whole)
        start = std::clamp<int64_t>(std::llround(mean) - static_cast<int64_t>(length / 2), 0,
                                    full - static_cast<int64_t>(length));
      series = TransformedSeries(prepared, length, start);
      if (whole) break;
      double best = 0.0;
      for (const TMoments& m : series.Bins) best = std::max(best, m.P);
      const std::size_t edge = std::max<std::size_t>(1, length / 32);
      double below = 0.0, above = 0.0;
      for (std::size_t t = 0; t < edge; ++t) {
        below = std::max(below, std::fabs(series.Bins[t].P));
        above = std::max(above, std::fabs(series.Bins[length - 1 - t].P));
      }
      const bool lowCut = start > 0;
      const bool highCut = start + static_cast<int64_t>(length) < full;
      if ((!lowCut || below <= 1e-11 * best) && (!highCut || above <= 1e-11 * best)) break;
      length <<= 1;
    }
  }

  double best = 0.0;
  double total = 0.0;
  for (const TMoments& m : series.Bins) {
    best = std::max(best, m.P);
    if (m.P > 0.0) total += m.P;
  }
  // A transform carries rounding noise of about 1e-13 of the best bin.
  result.Bins.reserve(series.Bins.size());
  const double cut = (transformed ? std::max(kBinFloor, 1e-11 * best) : kBinFloor) * total;
  for (std::size_t i = 0; i < series.Bins.size(); ++i) {
    const TMoments& m = series.Bins[i];
    if (!(m.P > cut)) continue;
    const long double offset = static_cast<long double>(series.First + static_cast<int64_t>(i));
    const long double at = base + offset * slope;
    result.Bins.push_back({at + m.D / m.P, m.P / total});
  }
  return result;
}
