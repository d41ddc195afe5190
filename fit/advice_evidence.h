#pragma once
// How well an explanation of found values is backed: the χ² test of its residual against the
// analyser's repeatability, and its share of the evidence among every explanation tried.

#include <cmath>

// The level below which a residual is more than the repeatability explains.
inline constexpr double kConsistentLevel = 0.01;

// The probability that a χ² variable with `degrees` degrees of freedom (1 or more) reaches
// `chiSquare` or more; 1 for chiSquare ≤ 0. From the closed forms for 1 and 2 degrees,
// erfc(√(x/2)) and e^(−x/2), and Q(x; k + 2) = Q(x; k) + (x/2)^(k/2) e^(−x/2) / Γ(k/2 + 1).
//   ChiSquareUpperTail(6.635, 1), (9.210, 2), (11.345, 3): 0.0100 each (the tables' 1 % points)
double ChiSquareUpperTail(double chiSquare, int degrees);

enum class TEvidence {
  Consistent,    // the residual is what the repeatability explains: p ≥ kConsistentLevel
  ExactFit,      // no degree of freedom left: it fits any values and proves nothing
  Inconsistent,  // p < kConsistentLevel
};

// The evidence of a residual χ² with `degrees` degrees of freedom left (0 or fewer: ExactFit).
TEvidence EvidenceOf(double chiSquare, int degrees);

// "consistent", "exact-fit", "inconsistent".
const char* EvidenceName(TEvidence evidence);

// A sum of weights e^(logWeight), kept relative to the largest weight added, so that weights
// far beyond a double's range add up without overflow: each one's share of the evidence.
class TWeightSum {
 public:
  void Add(double logWeight);
  // e^(logWeight) over the sum of those added, 0 when nothing was added.
  double Share(double logWeight) const;

 private:
  double Max_ = 0.0;
  double Sum_ = 0.0;  // Σ e^(logWeight − Max_)
};
