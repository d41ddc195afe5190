/*
 * Judges a residual by its χ² tail probability and weighs explanations against each other by their
 * logarithmic weights. EvidenceOf turns the probability into a verdict; a TWeightSum must have
 * received every weight before Share gives final fractions.
 */
#include "fit/advice_evidence.h"

double ChiSquareUpperTail(double chiSquare, int degrees) {
  // Written as a negation so that a NaN also returns 1.
  if (!(chiSquare > 0.0) || degrees < 1) return 1.0;
  const double half = chiSquare / 2.0;
  const double decay = std::exp(-half);
  double tail = 0.0;
  double term = 0.0;  // (x/2)^(k/2) e^(−x/2) / Γ(k/2 + 1) for the k reached
  int k = 0;
  if (degrees % 2 == 1) {
    k = 1;
    tail = std::erfc(std::sqrt(half));
    term = std::sqrt(half) * decay * 2.0 / std::sqrt(std::acos(-1.0));  // Γ(3/2) = √π / 2
  } else {
    k = 2;
    tail = decay;
    term = half * decay;  // Γ(2) = 1
  }
  for (; k < degrees; k += 2) {
    tail += term;
    // Γ(k/2 + 2) = (k/2 + 1) Γ(k/2 + 1) gives the next term without a gamma function. For χ² = 4
    // and 4 degrees: 0.1353 + 0.2707 = 0.4060.
    term *= half / ((k + 2) / 2.0);
  }
  return tail < 1.0 ? tail : 1.0;
}

TEvidence EvidenceOf(double chiSquare, int degrees) {
  // Must come first: the tail is 1 without degrees of freedom and would read as Consistent.
  if (degrees <= 0) return TEvidence::ExactFit;
  return ChiSquareUpperTail(chiSquare, degrees) >= kConsistentLevel ? TEvidence::Consistent
                                                                    : TEvidence::Inconsistent;
}

const char* EvidenceName(TEvidence evidence) {
  switch (evidence) {
    case TEvidence::Consistent:
      return "consistent";
    case TEvidence::ExactFit:
      return "exact-fit";
    case TEvidence::Inconsistent:
      break;
  }
  return "inconsistent";
}

void TWeightSum::Add(double logWeight) {
  if (Sum_ == 0.0) {
    Max_ = logWeight;
    Sum_ = 1.0;
  } else if (logWeight > Max_) {
    // Rescales the old sum to the new maximum. Weights 0 and ln 3 give 1/3 + 1, hence shares of
    // 0.25 and 0.75.
    Sum_ = Sum_ * std::exp(Max_ - logWeight) + 1.0;
    Max_ = logWeight;
  } else {
    Sum_ += std::exp(logWeight - Max_);
  }
}

double TWeightSum::Share(double logWeight) const {
  if (Sum_ == 0.0) return 0.0;
  const double share = std::exp(logWeight - Max_) / Sum_;
  return share < 1.0 ? share : 1.0;
}
