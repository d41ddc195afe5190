#pragma once
// The profile of an isotope pattern as a spectrometer of a given resolving power records it:
// every peak broadened into a Gaussian whose full width at half height is m/R, and the
// Gaussians summed. At a high R the fine structure stays apart (13C against 15N against 2H);
// at a low one it melts into one peak per nucleon number.

#include <optional>
#include <vector>

#include "isotope/isotope_peak.h"

// Resolving powers the profile accepts: from a low-resolution quadrupole to an FT-ICR.
inline constexpr double kMinResolvingPower = 100.0;
inline constexpr double kMaxResolvingPower = 10000000.0;
inline constexpr double kDefaultResolvingPower = 10000.0;

// The most samples a profile may have, and the most additions of a Gaussian to a sample it may
// take (peaks that overlap add to the same samples): a pattern whose peaks need more at the
// resolving power asked for (a molecule of millions of daltons, isotopes of a made-up table
// close to 0 Da beside heavy ones) is refused with kProfileTooLarge. Real molecules need
// thousands of samples, and a protein's million peaks some fifty million additions.
inline constexpr std::size_t kMaxProfileSamples = 4000000;
inline constexpr double kMaxProfileWork = 1e8;
inline constexpr const char* kProfileTooLarge =
    "The profile is too large to draw at this resolving power: choose a lower one";

// One sample of a profile.
struct TProfilePoint {
  double Mass = 0.0;       // daltons, or m/z for an ion
  double Intensity = 0.0;  // percent of the tallest sample (100)
};

// The sum over `peaks` (mass in daltons or m/z, more than 0; intensity in any unit, more than
// 0; other peaks are left out) of Gaussians of height Intensity and full width at half height
// Mass / resolvingPower (kMinResolvingPower..kMaxResolvingPower), sampled on one grid whose step
// is a tenth of the narrowest width, at every grid point within six standard deviations of a
// peak (beyond them a Gaussian is below 2e-8 of its height). Samples in ascending mass; where
// peaks lie more than twelve standard deviations apart the grid has a gap, at whose edges the
// profile is already zero for a chart. Intensities relative to the tallest sample (100). Empty
// for no peak; nullopt when the samples would be more than kMaxProfileSamples or the additions
// more than kMaxProfileWork.
//   one peak at 135.0684, R 10000 -> the tallest sample within 0.0007 of 135.0684, and half
//   height 0.0135 Da wide
std::optional<std::vector<TProfilePoint>> Profile(const TPeakList& peaks, double resolvingPower);
