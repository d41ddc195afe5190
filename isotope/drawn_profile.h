#pragma once
// A profile as a chart draws it: no more samples than the plot's pixel columns can show, yet
// every column keeps its tallest sample, so that a peak stands at its true height at every zoom
// and in pictures of any size.

#include <vector>

#include "isotope/profile.h"

// The samples of `profile` (ascending in mass) to draw between `from` and `to` (m/z or daltons,
// from < to) across `columns` pixel columns (at least 1): where more than four samples fall into
// one column, only its first, lowest, tallest and last are kept, in mass order (so the curve
// joins its neighbours where it did, across a gap between peaks too); where fewer, every sample.
// The last sample before `from` and the first after `to` are kept too, so the curve leaves the
// plot where it should. Empty for an empty profile or no column.
//   a Gaussian of 20 000 samples drawn across 400 columns -> at most 1600 + 2 samples, the
//   tallest of them the Gaussian's tallest sample
std::vector<TProfilePoint> DrawnProfile(const std::vector<TProfilePoint>& profile, double from,
                                        double to, int columns);
