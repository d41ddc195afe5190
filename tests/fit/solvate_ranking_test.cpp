#include "fit/solvate_ranking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Eleven solvents and three elements: the compound, one molecule (11 solvents and the
// residue), pairs (55), triples (165) and six formula changes, a fifth each.
TEST(PriorsFor, EqualMassPerKindSharedWithinIt) {
  const TKindPriors priors = PriorsFor(11, 3, 6);
  EXPECT_NEAR(priors.Compound, std::log(1.0 / 5), 1e-12);
  EXPECT_NEAR(priors.Sets[1], std::log(1.0 / 60), 1e-12);
  EXPECT_NEAR(priors.Residue, std::log(1.0 / 60), 1e-12);
  EXPECT_NEAR(priors.Sets[2], std::log(1.0 / 275), 1e-12);
  EXPECT_NEAR(priors.Sets[3], std::log(1.0 / 825), 1e-12);
  EXPECT_NEAR(priors.Formula, std::log(1.0 / 30), 1e-12);
  // Two elements fit no triple; without changes nor solvents three kinds and two are left.
  EXPECT_NEAR(PriorsFor(11, 2, 6).Compound, std::log(1.0 / 4), 1e-12);
  EXPECT_NEAR(PriorsFor(0, 3, 0).Compound, std::log(1.0 / 2), 1e-12);
  EXPECT_NEAR(PriorsFor(0, 3, 0).Residue, std::log(1.0 / 2), 1e-12);
  // 200 rows leave the compound its share.
  EXPECT_NEAR(PriorsFor(200, 3, 6).Compound, std::log(1.0 / 5), 1e-12);
}

TEST(RanksBefore, ConsistentThenExactFitsThenInconsistent) {
  TExplanation consistent, exact, inconsistent;
  consistent.ChiSquare = 9.0;
  consistent.Degrees = 2;
  Weigh(consistent, 2.0, std::log(1e-6));
  exact.Degrees = 0;
  Weigh(exact, 6.0, 0.0);
  inconsistent.ChiSquare = 30.0;
  inconsistent.Degrees = 3;
  Weigh(inconsistent, 0.0, 0.0);
  EXPECT_EQ(consistent.Evidence, TEvidence::Consistent);
  EXPECT_EQ(exact.Evidence, TEvidence::ExactFit);
  EXPECT_EQ(inconsistent.Evidence, TEvidence::Inconsistent);
  EXPECT_NEAR(consistent.LogWeight, std::log(1e-6) - 5.5, 1e-12);
  EXPECT_GT(exact.LogWeight, consistent.LogWeight);
  EXPECT_TRUE(RanksBefore(consistent, exact));
  EXPECT_TRUE(RanksBefore(exact, inconsistent));
  EXPECT_FALSE(RanksBefore(inconsistent, consistent));
}

// Two solvents along the axes of two elements: the single fits and the pair are the
// projections of the offsets, brute force in closed form.
TEST(EnumerateSolvates, FitsEverySetAndWeighsThemAll) {
  TFitCompound compound;
  compound.Elements = {"C", "H", "N"};
  compound.Mass = {60.0, 6.0, 14.0};
  compound.Weight = 100.0;
  compound.Own = {60.0, 6.0, 14.0};
  compound.Found = {59.0, 6.5, 14.0};
  compound.Offset = {-1.0, 0.5, 0.0};
  auto solvent = [](const char* name, double c, double h) {
    TFitSolvent s;
    s.Names = {name};
    s.Mass = {c * 0.5, h * 0.5, 0.0};
    s.Weight = 50.0;
    s.D = {c - 60.0, h - 6.0, -14.0};
    s.Penalty = kSolventPrice;
    return s;
  };
  const TSetModel model(compound, {solvent("A", 40, 10), solvent("B", 80, 8)}, 0.1, 0.4);
  TWeightSum weights;
  const std::vector<TExplanation> fits = EnumerateSolvates(model, PriorsFor(2, 3, 0), 10, weights);
  ASSERT_FALSE(fits.empty());
  double total = 0.0;
  for (const TExplanation& fit : fits) {
    EXPECT_EQ(fit.Kind, TAdviceKind::Solvate);
    EXPECT_EQ(fit.Degrees, 3 - fit.Set.Count);
    total += weights.Share(fit.LogWeight);
    // Each is the least-squares fit: its residual is the offsets' minus their projection.
    double residual = 0.0;
    for (int e = 0; e < 3; ++e) {
      double r = compound.Offset[static_cast<std::size_t>(e)];
      for (int i = 0; i < fit.Set.Count; ++i)
        r -= fit.Set.W[i] * model.Solvents()[static_cast<std::size_t>(fit.Set.Index[i])]
                                .D[static_cast<std::size_t>(e)];
      residual += r * r;
    }
    EXPECT_NEAR(fit.ChiSquare, residual / 0.01, 1e-9);
  }
  EXPECT_NEAR(total, 1.0, 1e-12);  // every fit tried is kept
  for (std::size_t i = 1; i < fits.size(); ++i) EXPECT_FALSE(RanksBefore(fits[i], fits[i - 1]));
}

}  // namespace
