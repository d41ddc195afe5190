#include "formula/formula_rules.h"

#include <gtest/gtest.h>

#include "chem/composition.h"

namespace {

TComposition Of(std::initializer_list<std::pair<const char*, int>> items) {
  TComposition composition;
  for (const auto& [symbol, count] : items) composition.Add(symbol, count);
  return composition;
}

// Each row worked by hand: RDBE = C − (H + X)/2 + (N + P)/2 + 1 (+ Si, + B/2 ...), the Lewis
// rule as an even valence sum, Senior as sum >= 2 × largest valence and >= 2 × (atoms − 1),
// and the ratios to carbon.
TEST(FormulaRules, EachRuleRefusesWhatItShouldAndNothingElse) {
  const struct {
    const char* Name;
    TComposition Molecule;
    double Rdbe;
    bool Valence;  // passes RDBE 0..40 and the valence rules
    bool Golden;
    const char* GoldenFailure;  // the start of the reason, "" when it passes
  } cases[] = {
      {"paracetamol C8H9NO2", Of({{"C", 8}, {"H", 9}, {"N", 1}, {"O", 2}}), 5, true, true, ""},
      {"benzene C6H6", Of({{"C", 6}, {"H", 6}}), 4, true, true, ""},
      {"methane CH4 (H/C 4)", Of({{"C", 1}, {"H", 4}}), 0, true, false, "the H/C ratio 4"},
      {"odd hydrogens C6H7", Of({{"C", 6}, {"H", 7}}), 3.5, false, false,
       "the sum of valences is odd"},
      {"C2H7: too many hydrogens", Of({{"C", 2}, {"H", 7}}), -0.5, false, false, "RDBE -0.5"},
      {"H2 alone", Of({{"H", 2}}), 0, true, false, "the Golden Rules' element ratios need carbon"},
      {"chloroform CHCl3 (Cl/C 3)", Of({{"C", 1}, {"H", 1}, {"Cl", 3}}), 0, true, false,
       "the Cl/C ratio 3"},
      {"triphenylphosphine oxide", Of({{"C", 18}, {"H", 15}, {"O", 1}, {"P", 1}}), 12, true, true,
       ""},
      {"NOPS all above 1, S 3", Of({{"C", 20}, {"H", 30}, {"N", 2}, {"O", 4}, {"P", 2}, {"S", 3}}),
       8, true, false, "with NOPS all above 1, S must stay below 3"},
      {"NOS all above 6, O 14", Of({{"C", 30}, {"H", 40}, {"N", 7}, {"O", 14}, {"S", 7}}), 14.5,
       false, false, "the sum of valences is odd"},
      {"NOS all above 6, O 14, even", Of({{"C", 30}, {"H", 41}, {"N", 7}, {"O", 14}, {"S", 7}}), 14,
       true, false, "with NOS all above 6, O must stay below 14"},
      {"silane tetramethyl Si(CH3)4", Of({{"C", 4}, {"H", 12}, {"Si", 1}}), 0, true, true, ""},
      {"sodium acetate C2H3NaO2", Of({{"C", 2}, {"H", 3}, {"Na", 1}, {"O", 2}}), 1, true, true, ""},
      {"boronic acid C6H7BO2", Of({{"C", 6}, {"H", 7}, {"B", 1}, {"O", 2}}), 4, true, true, ""},
      {"RDBE 41", Of({{"C", 80}, {"H", 80}}), 41, false, false, "RDBE 41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> alphabet;
    std::vector<int> counts;
    for (const TElementCount& item : c.Molecule.Items()) {
      alphabet.push_back(item.Symbol);
      counts.push_back(static_cast<int>(item.Count));
    }
    const TFormulaRules none(alphabet, TRuleSet::None, -100, 100);
    EXPECT_DOUBLE_EQ(none.Rdbe(counts.data()), c.Rdbe);
    EXPECT_TRUE(none.Passes(counts.data()));
    EXPECT_EQ(TFormulaRules(alphabet, TRuleSet::Valence, 0, 40).Passes(counts.data()), c.Valence);
    const TFormulaRules golden(alphabet, TRuleSet::Golden, 0, 40);
    EXPECT_EQ(golden.Passes(counts.data()), c.Golden);
    const auto failure = RuleFailure(c.Molecule, TRuleSet::Golden, 0, 40);
    EXPECT_EQ(failure.has_value(), !c.Golden);
    if (failure) {
      EXPECT_EQ(failure->rfind(c.GoldenFailure, 0), 0u) << *failure;
    }
  }
}

TEST(FormulaRules, SeniorRefusesAtomsThatCannotBeJoined) {
  // Valence sum 2 × 4 = 8 for C2 (needs 2 × (2 − 1) = 2: fine) but CCl4H4: sum 12 for 9 atoms,
  // less than 2 × 8 = 16, though it is even.
  const std::vector<std::string> alphabet = {"C", "H", "Cl"};
  const int counts[] = {1, 4, 4};
  const TFormulaRules rules(alphabet, TRuleSet::Valence, -100, 100);
  const auto failure = rules.Failure(counts);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("Senior"), std::string::npos) << *failure;
  // A single atom of valence 4 alone: sum 4 is less than twice its valence.
  const int carbon[] = {1, 0, 0};
  EXPECT_FALSE(rules.Passes(carbon));
}

TEST(FormulaRules, LowestValencesOfTheTable) {
  const struct {
    const char* Symbol;
    int Valence;
  } cases[] = {{"C", 4},  {"H", 1},  {"N", 3},  {"O", 2},  {"S", 2}, {"P", 3},  {"F", 1},
               {"Cl", 1}, {"Br", 1}, {"I", 1},  {"Si", 4}, {"B", 3}, {"Na", 1}, {"K", 1},
               {"Li", 1}, {"Mg", 2}, {"Fe", 2}, {"Se", 2}, {"As", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    EXPECT_EQ(LowestValence(c.Symbol), c.Valence);
  }
}

}  // namespace
