#include "isotope/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// FWHM = 2 √(2 ln 2) σ.
const double kFwhmPerSigma = 2.0 * std::sqrt(2.0 * std::log(2.0));
constexpr double kReachSigmas = 6.0;
constexpr double kStepsPerFwhm = 10.0;

struct TGaussian {
  double Centre;
  double Height;
  double Sigma;
  int64_t First;  // the grid points First..Last lie within reach
  int64_t Last;
};

// A run of consecutive grid points, stored at Offset of the sample values.
struct TSegment {
  int64_t First;
  int64_t Last;
  std::size_t Offset;
};

}  // namespace

std::vector<TProfilePoint> Profile(const TPeakList& peaks, double resolvingPower) {
  std::vector<TGaussian> gaussians;
  gaussians.reserve(peaks.size());
  for (const TIsotopePeak& peak : peaks)
    if (peak.Mass > 0 && peak.Intensity > 0)
      gaussians.push_back({static_cast<double>(peak.Mass), static_cast<double>(peak.Intensity),
                           static_cast<double>(peak.Mass) / resolvingPower / kFwhmPerSigma, 0, 0});
  if (gaussians.empty()) return {};
  std::sort(gaussians.begin(), gaussians.end(),
            [](const TGaussian& a, const TGaussian& b) { return a.Centre < b.Centre; });

  // The lightest peak is the narrowest.
  const double step = gaussians.front().Centre / resolvingPower / kStepsPerFwhm;
  std::vector<TSegment> segments;
  std::size_t samples = 0;
  for (TGaussian& g : gaussians) {
    g.First = static_cast<int64_t>(std::ceil((g.Centre - kReachSigmas * g.Sigma) / step));
    g.Last = static_cast<int64_t>(std::floor((g.Centre + kReachSigmas * g.Sigma) / step));
    // Both ends grow with the centre (the width is proportional to it), so in mass order a
    // peak either extends the last run or starts a new one.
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
  }

  std::vector<double> values(samples, 0.0);
  std::size_t s = 0;
  for (const TGaussian& g : gaussians) {
    while (g.First > segments[s].Last) ++s;
    double* out = values.data() + segments[s].Offset + (g.First - segments[s].First);
    // exp(-(x - c)² / 2σ²) on x = k·step by recurrence: the ratio of two neighbours is itself
    // a Gaussian factor that shrinks by exp(-step² / σ²) at every step.
    const double twoVar = 2.0 * g.Sigma * g.Sigma;
    const double d0 = g.First * step - g.Centre;
    double value = g.Height * std::exp(-d0 * d0 / twoVar);
    double ratio = std::exp(-(2.0 * d0 * step + step * step) / twoVar);
    const double shrink = std::exp(-2.0 * step * step / twoVar);
    for (int64_t k = g.First; k <= g.Last; ++k) {
      *out++ += value;
      value *= ratio;
      ratio *= shrink;
    }
  }

  const double top = *std::max_element(values.begin(), values.end());
  std::vector<TProfilePoint> profile;
  profile.reserve(samples);
  for (const TSegment& segment : segments)
    for (int64_t k = segment.First; k <= segment.Last; ++k)
      profile.push_back(
          {static_cast<double>(k) * step,
           values[segment.Offset + static_cast<std::size_t>(k - segment.First)] / top * 100.0});
  return profile;
}
