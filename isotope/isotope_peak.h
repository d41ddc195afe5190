#pragma once
// Peaks of an isotope pattern and the merging of close peaks.

#include <vector>

// One peak: a mass at which the molecule (or one element's share of it) occurs. A plain
// record: TIsotopePeak{} is mass 0, intensity 0.
struct TIsotopePeak {
  long double Mass;  // daltons
  // A probability (0..1) in an element's peak list; percent of the whole distribution
  // (0..100) in a pattern; relative to the most intense peak (100) once the command has
  // scaled it. Merging adds intensities.
  long double Intensity;
};

using TPeakList = std::vector<TIsotopePeak>;

// One isotopic composition of the fine structure, in double precision as it is enumerated: a
// composition's mass and probability need no more digits, and a protein has a million of them.
struct TFinePeak {
  double Mass;       // daltons
  double Intensity;  // probability, a fraction of the whole (0..1)
};

using TFinePeakList = std::vector<TFinePeak>;

// The same peaks in extended precision, in the same order (widening is exact).
TPeakList WidenedPeaks(const TFinePeakList& peaks);

// Sort the peaks in place, heaviest (most intense) first. The order of equal values is not
// defined.
void SortPeaksByMass(TPeakList& peaks);
void SortPeaksByIntensity(TPeakList& peaks);

// Sorts the peaks by mass, heaviest first, then merges each group of peaks that lie less than
// `threshold` daltons (strictly; the difference taken as a double) below its heaviest peak,
// the anchor, into one peak: intensities are added, and the mass is the intensity-weighted
// mean of the group (what a spectrometer that cannot resolve them shows; the anchor's mass
// when the intensities add up to 0). Each group is measured from its anchor, not from its
// last member:
//   10.0 (1), 9.7 (1), 9.4 (1) with 0.5 -> 9.85 (2), 9.4 (1).
// The list ends in descending order of mass. The order of equal masses is not defined.
void CombinePeaks(TPeakList& peaks, double threshold);

// Empties the list and gives its memory back.
inline void FreePeaks(TPeakList& peaks) {
  TPeakList().swap(peaks);
}
inline void FreePeaks(TFinePeakList& peaks) {
  TFinePeakList().swap(peaks);
}
