#pragma once
// The isotope distribution of a molecule binned by nucleon number: for every nucleon number,
// the total probability of the isotopic compositions that have it and their
// probability-weighted mean mass (the centroid a spectrometer shows at unit resolution).
// Exact up to rounding: no composition is cut for its count or its rank, only bins of less
// than 1e-15 of the whole are left out.
//
// Every element's atoms are summed as independent draws from its isotope abundances. For
// narrow distributions the bins are convolved directly; when the nucleon numbers spread over
// hundreds of values (thousands of atoms of a polyisotopic metal) the powers and products are
// taken on a discrete Fourier transform instead, which costs the same whatever the count.

#include <optional>
#include <string>
#include <vector>

#include "chem/element_table.h"

// One element of a formula: its symbol (for messages), its isotopes as the table holds them
// (masses in daltons, abundances as fractions; they need not add up to 1, only their ratios
// count) and its number of atoms, 1 to 32767.
struct TElementAtoms {
  std::string Symbol;
  const std::vector<TIsotopeIni>* Isotopes = nullptr;
  int Count = 0;
};

// An isotope that takes part in a pattern.
struct TUsableIsotope {
  long double Mass;  // daltons
  double Abundance;  // relative to the element's usable isotopes, which add up to 1
};

// The isotopes of `element` that take part in its pattern: of an abundance above 0, finite
// mass and abundance; lightest first. Or the refusal that names the element:
//   "The isotopes of X have no abundance: no isotope pattern can be calculated"
//   "The isotopes of X lie more than 1000 Da apart: no isotope pattern can be calculated"
std::optional<std::string> UsableIsotopes(const TElementAtoms& element,
                                          std::vector<TUsableIsotope>& out);

// One nucleon number's share of a distribution.
struct TNucleonBin {
  long double Mass = 0.0L;   // centroid of the compositions in the bin, daltons
  double Probability = 0.0;  // fraction of the whole distribution, 0..1
};

// Bins below this probability (of the whole) are left out.
inline constexpr double kBinFloor = 1e-15;

struct TNucleonDistribution {
  // Ascending nucleon number (so, for every real element, ascending mass). Bins below
  // kBinFloor are left out, and where the distribution had to be transformed, those below
  // 1e-11 of the most probable bin (rounding noise). Empty when refused.
  std::vector<TNucleonBin> Bins;
  // Set when the distribution cannot be calculated; it names the element and the reason:
  //   "The isotopes of X have no abundance: no isotope pattern can be calculated"
  //   "The isotopes of X lie more than 1000 Da apart: no isotope pattern can be calculated"
  //   kPatternTooWide
  std::optional<std::string> Refusal;
};

inline constexpr const char* kPatternTooWide =
    "The isotope pattern spreads over too many nucleon numbers to be calculated";

// The distribution of `elements` (none: one bin at mass 0 with probability 1).
//   C6H12O6 -> 180.0634 (0.9226), 181.0668 (0.0633), 182.0680 (0.0132), ...
TNucleonDistribution NucleonBins(const std::vector<TElementAtoms>& elements);
