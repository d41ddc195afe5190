#pragma once
// How well a candidate formula's isotope pattern explains the isotope peaks a spectrum shows
// beside its monoisotopic peak M: per peak the found and the calculated intensity (percent of
// M) and their difference, and one score.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/composition.h"
#include "chem/element_table.h"
#include "isotope/isotope_peak.h"

// One found isotope peak beside M.
struct TFoundIsotope {
  // The nucleon number above M: 1 for M+1, 2 for M+2.
  int Offset = 0;
  // Its m/z when a peak list gave it; none when only the offset was named ("M+1=9.2").
  std::optional<double> Mz;
  double Intensity = 0.0;  // percent of M's intensity
};

struct TFoundIsotopes {
  std::vector<TFoundIsotope> Peaks;  // without M itself
};

// Reads "M+1=9.2;M+2=0.6": peaks named M+k (k from 1 to 20) with their intensity in percent of
// M, separated by ';' (a decimal comma or point in the numbers). None, with `error` set, when
// the text is not of that form or a peak is named twice.
std::optional<TFoundIsotopes> ParseIsotopeText(std::string_view text, std::string& error);

// Reads a peak list, one "m/z intensity" per line (blanks, tabs or a ';' between; lines that
// are empty or start with '#' skipped): M is the peak nearest `foundMz`, and every other peak
// from 0.5 below up to 20.5 above it (in m/z × |charge|) becomes an isotope beside it, its
// intensity relative to M's. None, with `error` set, when a line is not two numbers, an
// intensity is not above 0, or no peak lies within 0.5 of `foundMz`.
std::optional<TFoundIsotopes> ParsePeakList(std::string_view text, double foundMz, int charge,
                                            std::string& error);

// One peak compared.
struct TIsotopeDelta {
  std::string Label;        // "M+1"
  double Found = 0.0;       // percent of M
  double Calculated = 0.0;  // percent of M
  double Delta = 0.0;       // Found − Calculated, percentage points
};

struct TIsotopeFit {
  std::vector<TIsotopeDelta> Deltas;
  // Σ ((found − calculated) / σ)², σ = 5 % of the found intensity + 0.1 percentage points: the
  // spread of intensities an instrument of the field measures.
  double ChiSquare = 0.0;
  // 100 × exp(−ChiSquare / (2 × number of peaks)): 100 for a perfect fit, about 60 when each
  // peak is off by one σ.
  double Score = 0.0;
};

// The isotope pattern of an ion's composition as m/z, grouped at 0.5 Da, or, when
// `resolvingPower` is given, at the peak width m/R. Heaviest first, intensities as fractions.
// None when the pattern cannot be calculated.
std::optional<TPeakList> IonPattern(const TComposition& ion, int charge, const TAtomTable& atoms,
                                    std::optional<double> resolvingPower);

// Compares found isotopes with a candidate's pattern (IonPattern), whose monoisotopic peak
// stands at `monoMz`. A peak given by its offset is compared with the calculated group nearest
// monoMz + offset × 1.00336 / |charge|; one given by its m/z with the calculated groups within
// half a nucleon (0.5 / |charge|), or within the peak width m/R when a resolving power is given.
TIsotopeFit FitIsotopes(const TFoundIsotopes& found, const TPeakList& pattern, double monoMz,
                        int charge, std::optional<double> resolvingPower);
