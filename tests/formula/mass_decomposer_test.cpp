#include "formula/mass_decomposer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "brute_force.h"

namespace {

using TCounts = std::vector<int>;

std::set<TCounts> Decomposed(const TMassDecomposer& decomposer, const TDecompositionQuery& query) {
  std::set<TCounts> found;
  decomposer.Decompose(query, [&](const int* counts, double) {
    const bool fresh = found.insert(TCounts(counts, counts + decomposer.Size())).second;
    EXPECT_TRUE(fresh) << "a formula was given twice";
  });
  return found;
}

std::set<TCounts> Brute(const std::vector<TBruteElement>& elements, double low, double high) {
  std::set<TCounts> out;
  for (const TBruteFormula& formula : BruteForceFormulas(ShippedAtoms(), elements, low, high)) {
    TCounts counts;
    for (const TBruteElement& e : elements)
      counts.push_back(formula.count(e.Symbol) ? formula.at(e.Symbol) : 0);
    out.insert(counts);
  }
  return out;
}

// A decomposer of the elements' monoisotopic masses (`anchor` the index of carbon, or -1).
TMassDecomposer DecomposerOf(const std::vector<TBruteElement>& elements, int anchor) {
  std::vector<double> masses;
  for (const TBruteElement& e : elements) masses.push_back(IsotopeMass(ShippedAtoms(), e.Symbol));
  return TMassDecomposer(masses, anchor);
}

// A query with the elements' bounds, and no window yet.
TDecompositionQuery BoundsQuery(const std::vector<TBruteElement>& elements) {
  TDecompositionQuery query;
  for (const TBruteElement& e : elements) {
    query.Min.push_back(e.Min);
    query.Max.push_back(e.Max);
  }
  return query;
}

struct TAlphabetCase {
  const char* Name;
  std::vector<TBruteElement> Elements;
  int Anchor;  // index of carbon, or -1
};

// Alphabets with hydrogen as the lightest, without hydrogen (carbon, then nitrogen the
// lightest), with metals and with lower bounds above 0.
const std::vector<TAlphabetCase>& Alphabets() {
  static const std::vector<TAlphabetCase> cases = {
      {"CHNOS", {{"C", 0, 40}, {"H", 0, 80}, {"N", 0, 6}, {"O", 0, 12}, {"S", 0, 3}}, 0},
      {"CHNOPSClBr",
       {{"C", 0, 25},
        {"H", 0, 50},
        {"N", 0, 4},
        {"O", 0, 8},
        {"P", 0, 2},
        {"S", 0, 2},
        {"Cl", 0, 3},
        {"Br", 0, 2}},
       0},
      {"no hydrogen", {{"C", 0, 30}, {"N", 0, 8}, {"O", 0, 10}, {"F", 0, 10}}, 0},
      {"no carbon", {{"N", 0, 10}, {"O", 0, 12}, {"S", 0, 4}, {"Cl", 0, 4}}, -1},
      {"metals",
       {{"C", 0, 30}, {"H", 0, 60}, {"O", 0, 8}, {"Na", 0, 2}, {"Si", 0, 3}, {"B", 0, 2}},
       0},
      {"lower bounds", {{"C", 6, 30}, {"H", 2, 50}, {"N", 1, 5}, {"O", 0, 6}}, 0},
      {"one element", {{"C", 0, 60}}, 0},
  };
  return cases;
}

TEST(MassDecomposer, FindsExactlyTheBruteForceFormulasOfEveryWindow) {
  std::size_t total = 0;
  for (const TAlphabetCase& alphabet : Alphabets()) {
    SCOPED_TRACE(alphabet.Name);
    const TMassDecomposer decomposer = DecomposerOf(alphabet.Elements, alphabet.Anchor);
    TDecompositionQuery query = BoundsQuery(alphabet.Elements);
    // Windows from 1 ppm to two daltons (wider than a hydrogen atom, where the last levels are
    // not solved from their residues), at masses from 12 to 450.
    const struct {
      double Mass, Width;
    } windows[] = {{12.0, 0.001},
                   {96.0, 1e-4},
                   {180.0634, 0.002},
                   {250.1, 0.01},
                   {301.2, 0.5},
                   {399.9, 0.004},
                   {450.05, 0.0005},
                   {201.0, 2.0},
                   // C3 exactly, in a window that reaches below 0 for the last elements.
                   {36.0, 0.05}};
    // Each window also with every upper bound lowered, from the same decomposer, so that
    // what it keeps of one query's bounds cannot leak into the next.
    std::vector<TBruteElement> narrow = alphabet.Elements;
    for (TBruteElement& e : narrow) e.Max = std::max(e.Min, e.Max * 2 / 3);
    const std::vector<TBruteElement>* bounds[] = {&narrow, &alphabet.Elements};
    for (const auto& window : windows) {
      SCOPED_TRACE(window.Mass);
      for (const auto* elements : bounds) {
        SCOPED_TRACE(elements == &narrow ? "narrow" : "full");
        query.Max.clear();
        for (const TBruteElement& e : *elements) query.Max.push_back(e.Max);
        query.Low = window.Mass - window.Width / 2;
        query.High = window.Mass + window.Width / 2;
        const std::set<TCounts> expected = Brute(*elements, query.Low, query.High);
        total += expected.size();
        EXPECT_EQ(Decomposed(decomposer, query), expected);
      }
    }
  }
  EXPECT_GT(total, 10000u);
}

TEST(MassDecomposer, RatioAndRdbeBoundsKeepExactlyTheFormulasThatMeetThem) {
  const std::vector<TBruteElement> elements = {
      {"C", 0, 30}, {"H", 0, 70}, {"N", 0, 6}, {"O", 0, 10}, {"Cl", 0, 3}};
  const TMassDecomposer decomposer = DecomposerOf(elements, 0);
  TDecompositionQuery query = BoundsQuery(elements);
  query.Low = 350.0;
  query.High = 350.2;
  // H/C 0.2 to 3.1, N/C at most 1.3, O/C at most 1.2, Cl/C at most 0.8; RDBE 0 to 12.
  query.RatioTenths = {std::nullopt, std::make_pair(2, 31), std::make_pair(0, 13),
                       std::make_pair(0, 12), std::make_pair(0, 8)};
  query.Valences = {4, 1, 3, 2, 1};
  query.RdbeMin = 0;
  query.RdbeMax = 12;
  std::set<TCounts> expected;
  for (const TCounts& c : Brute(elements, query.Low, query.High)) {
    const int carbon = c[0];
    const double rdbe = carbon - (c[1] + c[4]) / 2.0 + c[2] / 2.0 + 1;
    if (rdbe < 0 || rdbe > 12) continue;
    if (10 * c[1] < 2 * carbon || 10 * c[1] > 31 * carbon || 10 * c[2] > 13 * carbon ||
        10 * c[3] > 12 * carbon || 10 * c[4] > 8 * carbon)
      continue;
    expected.insert(c);
  }
  EXPECT_GT(expected.size(), 100u);
  EXPECT_EQ(Decomposed(decomposer, query), expected);
  // A whole RDBE: an even sum of the valences.
  query.WholeRdbe = true;
  std::erase_if(expected, [](const TCounts& c) { return (c[1] + c[2] + c[4]) % 2 != 0; });
  EXPECT_GT(expected.size(), 50u);
  EXPECT_EQ(Decomposed(decomposer, query), expected);
}

// Without hydrogen carbon is the lightest element, whose count raises the RDBE (valence 4)
// where hydrogen's lowers it; the fluorines lower it. RDBE 1 + C + N/2 − F/2 from 2 to 6,
// whole or not, in windows of 2 Da (a sixth of a carbon atom) from 150 to 450.
TEST(MassDecomposer, RdbeBoundsHoldWhenTheLightestElementRaisesTheRdbe) {
  const std::vector<TBruteElement> elements = {
      {"C", 0, 30}, {"N", 0, 8}, {"O", 0, 10}, {"F", 0, 10}, {"S", 0, 2}};
  const TMassDecomposer decomposer = DecomposerOf(elements, 0);
  TDecompositionQuery query = BoundsQuery(elements);
  query.Valences = {4, 3, 2, 1, 2};
  query.RdbeMin = 2;
  query.RdbeMax = 6;
  std::size_t total = 0;
  for (double mass = 150.0; mass < 450.0; mass += 7.3) {
    SCOPED_TRACE(mass);
    query.Low = mass - 1.0;
    query.High = mass + 1.0;
    const std::set<TCounts> all = Brute(elements, query.Low, query.High);
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(whole ? "whole" : "halves too");
      query.WholeRdbe = whole;
      std::set<TCounts> expected;
      for (const TCounts& c : all) {
        const double rdbe = 1 + c[0] + c[1] / 2.0 - c[3] / 2.0;
        if (rdbe < 2 || rdbe > 6 || (whole && rdbe != std::floor(rdbe))) continue;
        expected.insert(c);
      }
      total += expected.size();
      EXPECT_EQ(Decomposed(decomposer, query), expected);
    }
  }
  EXPECT_GT(total, 1000u);
}

TEST(MassDecomposer, GivesNothingForAnEmptyOrNegativeWindowOrEmptyBounds) {
  const TMassDecomposer decomposer({12.0, 1.00782503223}, 0);
  TDecompositionQuery query;
  query.Min = {0, 0};
  query.Max = {10, 10};
  query.Low = 20.0;
  query.High = 19.0;
  EXPECT_TRUE(Decomposed(decomposer, query).empty());
  query.Low = -5.0;
  query.High = -1.0;
  EXPECT_TRUE(Decomposed(decomposer, query).empty());
  query.Low = 0.0;
  query.High = 1e-9;
  // The empty formula alone has mass 0.
  EXPECT_EQ(Decomposed(decomposer, query), (std::set<TCounts>{{0, 0}}));
  query.Min = {3, 0};
  query.Max = {2, 10};
  query.Low = 0.0;
  query.High = 100.0;
  EXPECT_TRUE(Decomposed(decomposer, query).empty());
}

}  // namespace
