#include "isotope/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// FWHM = 2 √(2 ln 2) σ.
const double kFwhmPerSigma = 2.0 * std::sqrt(2.0 * std::log(2.0));
constexpr double kReachSigmas = 6.0;
constexpr double kStepsPerFwhm = 10.0;
constexpr int kLanes = 4;

struct TGaussian {
  double Centre;
  double Height;
  double Sigma;
  int64_t First;  // the grid points First..Last lie within reach
  int64_t Last;
};

// A run of consecutive grid points, stored from Offset on in the sample values.
struct TSegment {
  int64_t First;
  int64_t Last;
  std::size_t Offset;
};

// Adds the Gaussian to its samples, out[0] being grid point g.First. exp(-(x - c)² / 2σ²) on
// x = k·step by recurrence: the ratio r of two neighbouring samples is itself a Gaussian
// factor, which shrinks by s = exp(-step² / σ²) from one sample to the next. kLanes chains,
// each kLanes samples apart, keep the multiplications independent of each other; a chain's
// ratio is the product of kLanes neighbour ratios and shrinks by s^(kLanes²).
void AddGaussian(const TGaussian& g, double step, double* out) {
  const double twoVar = 2.0 * g.Sigma * g.Sigma;
  const double d0 = static_cast<double>(g.First) * step - g.Centre;
  const double shrink = std::exp(-2.0 * step * step / twoVar);
  double neighbour = std::exp(-(2.0 * d0 * step + step * step) / twoVar);
  double ratios[2 * kLanes];
  for (double& r : ratios) {
    r = neighbour;
    neighbour *= shrink;
  }
  double value[kLanes];
  double ratio[kLanes];
  value[0] = g.Height * std::exp(-d0 * d0 / twoVar);
  for (int lane = 0; lane < kLanes; ++lane) {
    if (lane > 0) value[lane] = value[lane - 1] * ratios[lane - 1];
    ratio[lane] = 1.0;
    for (int i = lane; i < lane + kLanes; ++i) ratio[lane] *= ratios[i];
  }
  double laneShrink = 1.0;
  for (int i = 0; i < kLanes * kLanes; ++i) laneShrink *= shrink;
  const int64_t count = g.Last - g.First + 1;
  int64_t k = 0;
  for (; k + kLanes <= count; k += kLanes)
    for (int lane = 0; lane < kLanes; ++lane) {
      out[k + lane] += value[lane];
      value[lane] *= ratio[lane];
      ratio[lane] *= laneShrink;
    }
  for (int lane = 0; k < count; ++k, ++lane) out[k] += value[lane];
}

}  // namespace

std::optional<std::vector<TProfilePoint>> Profile(const TPeakList& peaks, double resolvingPower) {
  std::vector<TGaussian> gaussians;
  gaussians.reserve(peaks.size());
  double lightest = 0.0;
  for (const TIsotopePeak& peak : peaks) {
    if (!(peak.Mass > 0 && peak.Intensity > 0)) continue;
    const double centre = static_cast<double>(peak.Mass);
    gaussians.push_back({centre, static_cast<double>(peak.Intensity),
                         centre / resolvingPower / kFwhmPerSigma, 0, 0});
    if (gaussians.size() == 1 || centre < lightest) lightest = centre;
  }
  if (gaussians.empty()) return std::vector<TProfilePoint>{};

  // The lightest peak is the narrowest. A peak m times heavier reaches about 51·m grid points:
  // one that would reach more than the samples allowed refuses the profile, before its grid
  // indices (which then stay far below 2^53) are made integers.
  const double step = lightest / resolvingPower / kStepsPerFwhm;
  const auto maxSamples = static_cast<double>(kMaxProfileSamples);
  int64_t low = 0;
  int64_t high = 0;
  std::size_t reached = 0;
  double work = 0.0;
  for (TGaussian& g : gaussians) {
    const double first = std::ceil((g.Centre - kReachSigmas * g.Sigma) / step);
    const double last = std::floor((g.Centre + kReachSigmas * g.Sigma) / step);
    if (!(last - first < maxSamples)) return std::nullopt;
    work += last - first + 1.0;
    if (work > kMaxProfileWork) return std::nullopt;
    g.First = static_cast<int64_t>(first);
    g.Last = static_cast<int64_t>(last);
    if (&g == &gaussians.front() || g.First < low) low = g.First;
    if (&g == &gaussians.front() || g.Last > high) high = g.Last;
    reached += static_cast<std::size_t>(g.Last - g.First + 1);
  }

  std::vector<TSegment> segments;
  std::vector<double> values;
  const auto range = static_cast<std::size_t>(high - low + 1);
  if (range <= 2 * reached + 65536 && range <= kMaxProfileSamples) {
    // A pattern's peaks lie close together: one array over the whole range, the peaks added
    // in any order, and the runs that some peak reaches found afterwards.
    values.assign(range, 0.0);
    std::vector<int32_t> opened(range + 1, 0);
    for (const TGaussian& g : gaussians) {
      AddGaussian(g, step, values.data() + (g.First - low));
      ++opened[static_cast<std::size_t>(g.First - low)];
      --opened[static_cast<std::size_t>(g.Last - low + 1)];
    }
    int32_t reaching = 0;
    for (std::size_t i = 0; i < range; ++i) {
      const bool wasReached = reaching > 0;
      reaching += opened[i];
      const int64_t k = low + static_cast<int64_t>(i);
      if (reaching > 0 && wasReached) {
        segments.back().Last = k;
      } else if (reaching > 0) {
        segments.push_back({k, k, i});
      }
    }
  } else {
    // Clusters far apart (or a resolving power so high that the range holds far more grid
    // points than the peaks reach): only the runs that peaks reach, found in mass order. Both
    // ends of a run grow with the centre (the width is proportional to it), so in mass order a
    // peak either extends the last run or starts a new one.
    std::sort(gaussians.begin(), gaussians.end(),
              [](const TGaussian& a, const TGaussian& b) { return a.Centre < b.Centre; });
    std::size_t samples = 0;
    for (const TGaussian& g : gaussians) {
      if (!segments.empty() && g.First <= segments.back().Last + 1) {
        TSegment& last = segments.back();
        if (g.Last > last.Last) {
          samples += static_cast<std::size_t>(g.Last - last.Last);
          last.Last = g.Last;
        }
      } else {
        segments.push_back({g.First, g.Last, samples});
        samples += static_cast<std::size_t>(g.Last - g.First + 1);
      }
      if (samples > kMaxProfileSamples) return std::nullopt;
    }
    values.assign(samples, 0.0);
    std::size_t s = 0;
    for (const TGaussian& g : gaussians) {
      while (g.First > segments[s].Last) ++s;
      AddGaussian(g, step, values.data() + segments[s].Offset + (g.First - segments[s].First));
    }
  }

  double top = 0.0;
  std::size_t samples = 0;
  for (const TSegment& segment : segments) {
    samples += static_cast<std::size_t>(segment.Last - segment.First + 1);
    for (int64_t k = segment.First; k <= segment.Last; ++k)
      top = std::max(top, values[segment.Offset + static_cast<std::size_t>(k - segment.First)]);
  }
  std::vector<TProfilePoint> profile;
  profile.reserve(samples);
  for (const TSegment& segment : segments)
    for (int64_t k = segment.First; k <= segment.Last; ++k)
      profile.push_back(
          {static_cast<double>(k) * step,
           values[segment.Offset + static_cast<std::size_t>(k - segment.First)] / top * 100.0});
  return profile;
}
