/*
 * Checks how a misfit is judged: ChiSquareUpperTail turns a chi-square and its degrees of freedom
 * into a probability, and EvidenceOf sorts the same pair into a class with a printable name.
 * TWeightSum works apart from these, taking logarithms of weights and returning the fraction each
 * one has of the total.
 */
#include "fit/advice_evidence.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The 1 % and 5 % points of the χ² tables, and the closed form e^(−x/2) of two degrees.
TEST(ChiSquareUpperTail, MatchesTheTablesPoints) {
  const struct {
    double ChiSquare;
    int Degrees;
    double Tail;
  } cases[] = {
      {6.635, 1, 0.01},  {9.210, 2, 0.01},  {11.345, 3, 0.01}, {13.277, 4, 0.01},
      {15.086, 5, 0.01}, {16.812, 6, 0.01}, {3.841, 1, 0.05},  {5.991, 2, 0.05},
      {7.815, 3, 0.05},  {9.488, 4, 0.05},  {0.0, 3, 1.0},     {-1.0, 1, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ChiSquare) + " " + std::to_string(c.Degrees));
    EXPECT_NEAR(ChiSquareUpperTail(c.ChiSquare, c.Degrees), c.Tail, 5e-5);
  }
  for (const double x : {0.5, 3.0, 40.0})
    EXPECT_NEAR(ChiSquareUpperTail(x, 2), std::exp(-x / 2), 1e-15);
  EXPECT_EQ(ChiSquareUpperTail(1e6, 3), 0.0);
}

TEST(EvidenceOf, ExactFitsConsistentAndInconsistentResiduals) {
  EXPECT_EQ(EvidenceOf(0.0, 0), TEvidence::ExactFit);
  // Without a degree of freedom the chi-square is not consulted: even 50.0 is an exact fit.
  EXPECT_EQ(EvidenceOf(50.0, -1), TEvidence::ExactFit);
  // 11.3 and 11.4 lie on either side of 11.345, the 1 % point of three degrees, and so bracket the
  // limit.
  EXPECT_EQ(EvidenceOf(11.3, 3), TEvidence::Consistent);
  EXPECT_EQ(EvidenceOf(11.4, 3), TEvidence::Inconsistent);
  EXPECT_EQ(EvidenceOf(6.58, 3), TEvidence::Consistent);  // p = 0.087
  EXPECT_STREQ(EvidenceName(TEvidence::ExactFit), "exact-fit");
  EXPECT_STREQ(EvidenceName(TEvidence::Consistent), "consistent");
  EXPECT_STREQ(EvidenceName(TEvidence::Inconsistent), "inconsistent");
}

// Weights beyond a double's range share the evidence as their ratios say.
TEST(TWeightSum, SharesOfWeightsBeyondADouble) {
  TWeightSum weights;
  // An empty sum gives 0, not 0/0.
  EXPECT_EQ(weights.Share(0.0), 0.0);
  weights.Add(-2000.0);
  weights.Add(1000.0);
  // Adding log 3 triples the weight, so the shares are 1/4 and 3/4.
  weights.Add(1000.0 + std::log(3.0));
  EXPECT_NEAR(weights.Share(1000.0), 0.25, 1e-12);
  EXPECT_NEAR(weights.Share(1000.0 + std::log(3.0)), 0.75, 1e-12);
  EXPECT_EQ(weights.Share(-2000.0), 0.0);
}

}  // namespace
