#include "fit/solvate_set_fit.h"

#include <gtest/gtest.h>

#include "chem/numbers.h"

namespace {

// Systems whose solutions are known: G·w = h built from w.
TEST(SolveNormalEquations, SolvesOneToThreeAndRefusesSingularSystems) {
  const double g3[3][3] = {{4, 2, 0}, {2, 5, 1}, {0, 1, 3}};
  const double h3[3] = {8, 15, 11};  // w = (1, 2, 3)
  double w[3] = {0, 0, 0};
  ASSERT_TRUE(SolveNormalEquations(3, g3, h3, w));
  EXPECT_NEAR(w[0], 1, 1e-12);
  EXPECT_NEAR(w[1], 2, 1e-12);
  EXPECT_NEAR(w[2], 3, 1e-12);
  const double g2[3][3] = {{2, 1, 0}, {1, 3, 0}, {0, 0, 0}};
  const double h2[3] = {3, 5, 0};  // w = (0.8, 1.4)
  ASSERT_TRUE(SolveNormalEquations(2, g2, h2, w));
  EXPECT_NEAR(w[0], 0.8, 1e-12);
  EXPECT_NEAR(w[1], 1.4, 1e-12);
  const double g1[3][3] = {{4, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  ASSERT_TRUE(SolveNormalEquations(1, g1, h2, w));
  EXPECT_EQ(w[0], 0.75);
  // Two solvents of one composition, a third that is the sum of two, nothing at all.
  const double twins[3][3] = {{2, 2, 0}, {2, 2, 0}, {0, 0, 0}};
  EXPECT_FALSE(SolveNormalEquations(2, twins, h2, w));
  const double sum[3][3] = {{1, 0, 1}, {0, 1, 1}, {1, 1, 2}};
  EXPECT_FALSE(SolveNormalEquations(3, sum, h3, w));
  const double none[3][3] = {};
  EXPECT_FALSE(SolveNormalEquations(1, none, h2, w));
  EXPECT_FALSE(SolveNormalEquations(4, g3, h3, w));
}

TSetModel CarbonOnly(double found, double tolerance) {
  TFitCompound compound;
  compound.Elements = {"C"};
  compound.Found = {found};
  compound.Mass = {96.088};
  compound.Weight = 135.166;
  compound.Own = {96.088 / 135.166 * 100};
  compound.Offset = {found - compound.Own[0]};
  return TSetModel(compound, {}, 0.1, tolerance);
}

// The tolerance is checked on the printed values, as a referee reads them.
TEST(TSetModel, PassesComparesThePrintedValues) {
  const struct {
    double Found, Calculated;
    bool Passes;
  } cases[] = {
      {71.49, 71.09, true},     // |71.49 - 71.09| = 0.40
      {71.494, 71.0951, true},  // 71.49 against 71.10
      {71.50, 71.09, false},    // 0.41
      {70.69, 71.09, true},     // -0.40
      {71.485, 71.09, true},    // 71.485 prints 71.49, rounded half up
      {71.49, 71.085, true},    // against 71.09
      {71.49, 71.084, false},   // against 71.08
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Found);
    EXPECT_EQ(CarbonOnly(c.Found, 0.4).Passes({c.Calculated}), c.Passes);
  }
  EXPECT_EQ(PrintedValue(13.125), 13.13);
  EXPECT_EQ(PrintedValue(-0.004), 0.0);
}

// Half a water on C8H9NO: x = w·M(0) / (M(u)·(1 − w)), and back to the calculated values.
TEST(TSetModel, AmountsAndCalculatedValues) {
  TFitCompound compound;
  compound.Elements = {"C", "H"};
  compound.Found = {66.65, 6.99};
  compound.Mass = {96.088, 9.072};
  compound.Weight = 135.166;
  compound.Own = {96.088 / 135.166 * 100, 9.072 / 135.166 * 100};
  compound.Offset = {compound.Found[0] - compound.Own[0], compound.Found[1] - compound.Own[1]};
  TFitSolvent water;
  water.Names = {"Water"};
  water.Hill = "H2O";
  water.Mass = {0.0, 2.016};
  water.Weight = 18.015;
  const TSetModel model(compound, {water}, 0.1, 0.4);
  TSolventSet set;
  set.Count = 1;
  set.Index[0] = 0;
  set.W[0] = 9.0075 / 144.1735;
  double x[3];
  ASSERT_TRUE(model.Amounts(set, x));
  EXPECT_NEAR(x[0], 0.5, 1e-12);
  const std::vector<double> calcd = model.Calculated(set, x);
  EXPECT_NEAR(calcd[0], 96.088 / 144.1735 * 100, 1e-12);
  EXPECT_NEAR(calcd[1], 10.08 / 144.1735 * 100, 1e-12);
  double stated[3];
  model.State(set, x, stated);
  EXPECT_EQ(stated[0], 0.5);
  set.W[0] = 0.9;  // 27 waters
  EXPECT_FALSE(model.Amounts(set, x));
  set.W[0] = 0.001;  // 0.0075 waters
  EXPECT_FALSE(model.Amounts(set, x));
}

}  // namespace
