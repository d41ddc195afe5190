#include "fit/solvate_advisor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "chem/numbers.h"
#include "fit/solvent_catalogue.h"
#include "fit/solvent_fit.h"
#include "fit_fixtures.h"

namespace {

using TEighths = std::map<std::string, long long>;

const TCHNInput kHemihydrate{"C8H9NO", "66.65", "6.99", "9.72"};

// The shipped masses with phosphorus, for triphenylphosphine oxide.
const char* const kTableWithP =
    "Symbol Mass Name\n"
    "H 1.008 Hydrogen\n"
    "C 12.011 Carbon\n"
    "N 14.007 Nitrogen\n"
    "O 15.999 Oxygen\n"
    "P 30.974 Phosphorus\n"
    "S 32.06 Sulfur\n"
    "Cl 35.45 Chlorine\n";

std::vector<TSolventRow> Only(const std::vector<std::string>& names) {
  std::vector<TSolventRow> rows = DefaultSolventRows();
  for (TSolventRow& row : rows)
    row.Checked = std::find(names.begin(), names.end(), row.Name) != names.end();
  return rows;
}

std::vector<std::string> Formulas(const TSolvateAdvice& advice) {
  std::vector<std::string> formulas;
  for (const TSuggestion& s : advice.Suggestions) formulas.push_back(s.Formula);
  return formulas;
}

// By hand, C8H9NO·0.5H2O: C 8 × 12.011 = 96.088, H 10 × 1.008 = 10.08, N 14.007, weight
// 135.166 + 9.0075 = 144.1735: C 66.647 %, H 6.9916 %, N 9.7154 %.
TEST(AdviseSolvates, HemihydrateFirstWithTheJournalSentence) {
  const TAtomTable atoms = TableFrom(kChemTable);
  for (const auto& rows : {Only({"Water"}), DefaultSolventRows()}) {
    SCOPED_TRACE(rows.size());
    const TSolvateAdvice advice = AdviseSolvates(atoms, kHemihydrate, rows);
    ASSERT_TRUE(advice.Advised);
    ASSERT_FALSE(advice.Suggestions.empty());
    const TSuggestion& best = advice.Suggestions[0];
    EXPECT_EQ(best.Journal,
              "Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; "
              "H, 6.99; N, 9.72.");
    EXPECT_EQ(best.Formula, "C8H9NO\u00B70.5H2O");
    ASSERT_EQ(best.Solvents.size(), 1u);
    EXPECT_EQ(best.Solvents[0].Name, "Water");
    EXPECT_EQ(best.Solvents[0].Formula, "H2O");
    EXPECT_EQ(best.Solvents[0].Amount, 0.5);
    EXPECT_NEAR(best.Calcd[0], 96.088 / 144.1735 * 100, 1e-9);
    EXPECT_NEAR(best.Calcd[1], 10.08 / 144.1735 * 100, 1e-9);
    EXPECT_NEAR(best.Calcd[2], 14.007 / 144.1735 * 100, 1e-9);
    EXPECT_NEAR(best.Delta[0], 66.65 - 96.088 / 144.1735 * 100, 1e-9);
    EXPECT_TRUE(best.WithinTolerance);
    EXPECT_FALSE(best.ExactlyDetermined);
    EXPECT_EQ(advice.Lines.back(), best.Journal);
    EXPECT_EQ(advice.Verdict.Kind, TVerdictKind::Solvate);
    EXPECT_EQ(advice.Verdict.Rows, std::vector<std::size_t>{0});
  }
}

// The fitted amount against brute force: the amount of water, in steps of 1e-6 from 0 to 1,
// that minimises the squared distance of the calculated from the found percentages.
TEST(AdviseSolvates, FittedAmountIsTheLeastSquaresAmount) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TSolvateAdvice advice = AdviseSolvates(atoms, kHemihydrate, Only({"Water"}));
  double bestX = 0.0, bestSum = 1e300;
  for (int i = 0; i <= 1000000; ++i) {
    const double x = i * 1e-6;
    const double weight = 135.166 + x * 18.015;
    const double c = 96.088 / weight * 100, h = (9.072 + x * 2.016) / weight * 100,
                 n = 14.007 / weight * 100;
    const double sum =
        (66.65 - c) * (66.65 - c) + (6.99 - h) * (6.99 - h) + (9.72 - n) * (9.72 - n);
    if (sum < bestSum) bestSum = sum, bestX = x;
  }
  ASSERT_EQ(advice.Suggestions[0].Solvents.size(), 1u);
  EXPECT_NEAR(advice.Suggestions[0].Solvents[0].FittedAmount, bestX, 2e-6);
  EXPECT_NEAR(advice.Suggestions[0].Criterion, bestSum / 0.01 + 1.0, 1e-6);
}

// Found values of an exact solvate (10 decimals) are fitted back to its amounts: one, two and
// three solvents, the amounts stated as they were made.
TEST(AdviseSolvates, ExactSolvatesComeBack) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const struct {
    const char* Name;
    std::map<std::string, double> Atoms;
    std::vector<std::string> Rows;
    std::string Formula;
    std::vector<double> Amounts;
  } cases[] = {
      {"water",
       {{"C", 8}, {"H", 10}, {"N", 1}, {"O", 1.5}},
       {"Water"},
       "C8H9NO\u00B70.5H2O",
       {0.5}},
      {"water and DCM",
       {{"C", 8.25}, {"H", 10.5}, {"N", 1}, {"O", 1.5}, {"Cl", 0.5}},
       {"DCM", "Water"},
       "C8H9NO\u00B70.25CH2Cl2\u00B70.5H2O",
       {0.25, 0.5}},
      {"a third of methanol",
       {{"C", 8 + 1 / 3.0}, {"H", 9 + 4 / 3.0}, {"N", 1}, {"O", 4 / 3.0}},
       {"Methanol"},
       "C8H9NO\u00B70.33CH4O",
       {1 / 3.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TObserved found = ObservedOf(c.Atoms);
    const TSolvateAdvice advice =
        AdviseSolvates(atoms, {"C8H9NO", found.C, found.H, found.N}, Only(c.Rows));
    ASSERT_FALSE(advice.Suggestions.empty());
    const TSuggestion& best = advice.Suggestions[0];
    EXPECT_EQ(best.Formula, c.Formula);
    ASSERT_EQ(best.Solvents.size(), c.Amounts.size());
    for (std::size_t i = 0; i < c.Amounts.size(); ++i) {
      EXPECT_NEAR(best.Solvents[i].FittedAmount, c.Amounts[i], 1e-6);
      EXPECT_DOUBLE_EQ(best.Solvents[i].Amount, c.Amounts[i]);
    }
    for (int e = 0; e < 3; ++e) EXPECT_NEAR(best.Delta[e], 0.0, 1e-6);
  }
}

// The stated amount is the nearest quarter, third or half when that solvate still passes,
// else the nearest multiple of 0.05 or a third; its calculated values are those of the stated
// amount. Found for C8H9NO·0.3H2O: C 96.088 / 140.5705 = 68.36 %, H 6.88 %, N 9.96 %; with a
// third of water, weight 141.171: C 68.06 %, H 6.90 %, N 9.92 %.
TEST(AdviseSolvates, StatedAmountsPreferQuartersThirdsAndHalvesThatPass) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TObserved found = ObservedOf({{"C", 8}, {"H", 9.6}, {"N", 1}, {"O", 1.3}});
  const struct {
    double Tolerance;
    double Amount;
    std::string Journal;
  } cases[] = {
      {0.4, 1 / 3.0,
       "Anal. Calcd for C8H9NO\u00B70.33H2O: C, 68.06; H, 6.90; N, 9.92. Found: C, 68.36; H, "
       "6.88; N, 9.96."},
      // A third of water moves C by 0.29 %: outside 0.1 %, so 0.3 is stated.
      {0.1, 0.3,
       "Anal. Calcd for C8H9NO\u00B70.3H2O: C, 68.36; H, 6.88; N, 9.96. Found: C, 68.36; H, "
       "6.88; N, 9.96."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tolerance);
    TAdviceOptions options;
    options.Tolerance = c.Tolerance;
    const TSolvateAdvice advice =
        AdviseSolvates(atoms, {"C8H9NO", found.C, found.H, found.N}, Only({"Water"}), options);
    const TSuggestion& best = advice.Suggestions[0];
    EXPECT_DOUBLE_EQ(best.Solvents[0].Amount, c.Amount);
    const double weight = 135.166 + c.Amount * 18.015;
    EXPECT_NEAR(best.Calcd[0], 96.088 / weight * 100, 1e-9);
    EXPECT_EQ(best.Journal, c.Journal);
    EXPECT_TRUE(best.WithinTolerance);
  }
}

// A compound without nitrogen: with N not given, C and H are fitted and N is left out of the
// values and the sentence; with N typed as 0 the 0 is a measurement, fitted and printed. No
// solvent with nitrogen is offered either way. C18H15OP·0.25H2O by hand: C 216.198, H 15.624,
// weight 282.79475: C 76.45 %, H 5.52 %.
TEST(AdviseSolvates, WithoutNitrogenATypedZeroIsAMeasurement) {
  const TAtomTable atoms = TableFrom(kTableWithP);
  const struct {
    const char* N;
    std::vector<std::string> Elements;
    std::string Journal;
  } cases[] = {
      {"",
       {"C", "H"},
       "Anal. Calcd for C18H15OP\u00B70.25H2O: C, 76.45; H, 5.52. Found: C, 76.45; H, 5.52."},
      {"0",
       {"C", "H", "N"},
       "Anal. Calcd for C18H15OP\u00B70.25H2O: C, 76.45; H, 5.52; N, 0.00. Found: C, 76.45; H, "
       "5.52; N, 0.00."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.N);
    const TSolvateAdvice advice =
        AdviseSolvates(atoms, {"C18H15OP", "76.45", "5.52", c.N}, DefaultSolventRows());
    ASSERT_TRUE(advice.Advised);
    EXPECT_EQ(advice.Elements, c.Elements);
    ASSERT_FALSE(advice.Suggestions.empty());
    EXPECT_EQ(advice.Suggestions[0].Journal, c.Journal);
    for (const TSuggestion& s : advice.Suggestions) {
      SCOPED_TRACE(s.Formula);
      EXPECT_EQ(s.Calcd.size(), c.Elements.size());
      EXPECT_EQ(s.ExactlyDetermined, s.Solvents.size() == c.Elements.size());
      for (const TAdvisedSolvent& solvent : s.Solvents)
        EXPECT_EQ(solvent.Formula.find('N'), std::string::npos);
    }
  }
  // A carbon-free complex with C typed as 0: C is measured, and so is the advice.
  const TSolvateAdvice carbonFree = AdviseSolvates(atoms, {"H2SO4", "0", "2.06", ""}, {});
  EXPECT_TRUE(carbonFree.Advised);
  EXPECT_EQ(carbonFree.Elements, (std::vector<std::string>{"C", "H"}));
}

// Rows of one composition (dioxane and ethyl acetate, DCM under a second name) and a row
// without atoms stop nothing: the hemihydrate comes first, the repeated composition is one
// suggestion, and Calculate CHN goes on to its table.
TEST(AdviseSolvates, RepeatedAndEmptyCompositionsStopNothing) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const struct {
    const char* Name;
    std::vector<TSolventRow> Added;
  } cases[] = {
      {"dioxane and ethyl acetate",
       {{"Dioxane", "C4H8O2", true}, {"Ethyl acetate", "C4H8O2", true}}},
      {"DCM twice", {{"Dichloromethane", "CH2Cl2", true}}},
      {"no atoms", {{"Nothing", "", true}, {"Blanks", "  ", true}, {"Zero", "C0", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TSolventRow> rows = DefaultSolventRows();
    for (const TSolventRow& row : c.Added) AddSolventRow(rows, row);
    TSolvateAdvice advice;
    std::vector<TCHN> candidates;
    const TCHNResult result =
        CalculateCHNWithAdvice(atoms, kHemihydrate, rows, {}, &advice, &candidates);
    EXPECT_FALSE(result.Fault);
    ASSERT_FALSE(advice.Suggestions.empty());
    EXPECT_EQ(advice.Suggestions[0].Formula, "C8H9NO\u00B70.5H2O");
    EXPECT_FALSE(candidates.empty());
    const std::vector<std::string> formulas = Formulas(advice);
    for (std::size_t i = 0; i < formulas.size(); ++i)
      for (std::size_t j = i + 1; j < formulas.size(); ++j) EXPECT_NE(formulas[i], formulas[j]);
    for (const TSuggestion& s : advice.Suggestions)
      for (const TAdvisedSolvent& solvent : s.Solvents) EXPECT_FALSE(solvent.Formula.empty());
  }
}

// Methanol and ½ water + ½ ethanol add the same atoms: one suggestion, the methanol (one
// solvent is cheaper than two), with the pair as its equivalent.
TEST(AdviseSolvates, CompositionallyEquivalentSetsAreGrouped) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TObserved found = ObservedOf({{"C", 9}, {"H", 13}, {"N", 1}, {"O", 2}});
  const TSolvateAdvice advice = AdviseSolvates(atoms, {"C8H9NO", found.C, found.H, found.N},
                                               Only({"Ethanol", "Methanol", "Water"}));
  ASSERT_FALSE(advice.Suggestions.empty());
  EXPECT_EQ(advice.Suggestions[0].Formula, "C8H9NO\u00B7CH4O");
  ASSERT_EQ(advice.Suggestions[0].Equivalents.size(), 1u);
  EXPECT_EQ(advice.Suggestions[0].Equivalents[0].Formula, "C8H9NO\u00B70.5C2H6O\u00B70.5H2O");
  EXPECT_EQ(advice.Suggestions[0].Equivalents[0].Names, "0.5 Ethanol + 0.5 Water");
  for (const std::string& formula : Formulas(advice))
    EXPECT_NE(formula, "C8H9NO\u00B70.5C2H6O\u00B70.5H2O");
}

// The compound alone, and the sentence in a locale with a decimal comma: journals print a
// point, the memo the user's separator.
TEST(AdviseSolvates, CompoundAloneAndDecimalPointWhateverTheLocale) {
  const TAtomTable atoms = TableFrom(kChemTable);
  SetDecimalSeparator(',');
  const TSolvateAdvice advice =
      AdviseSolvates(atoms, {"C8H9NO", "71.09", "6.71", "10.36"}, DefaultSolventRows());
  SetDecimalSeparator('.');
  ASSERT_FALSE(advice.Suggestions.empty());
  EXPECT_TRUE(advice.Suggestions[0].Solvents.empty());
  EXPECT_EQ(advice.Suggestions[0].Journal,
            "Anal. Calcd for C8H9NO: C, 71.09; H, 6.71; N, 10.36. Found: C, 71.09; H, 6.71; N, "
            "10.36.");
  ASSERT_GE(advice.Lines.size(), 5u);
  EXPECT_EQ(advice.Lines[0], "");
  EXPECT_EQ(advice.Lines[1], "C8H9NO passes as it is: C +0,00, H +0,00, N +0,00");
  const std::string& first = advice.Lines[advice.SuggestionLines];
  EXPECT_EQ(first.rfind(" 1. ok  1,00  ", 0), 0u) << first;
  EXPECT_NE(
      first.find("consistent    71,09   6,71  10,36   +0,00  +0,00  +0,00   C8H9NO (as it is)"),
      std::string::npos)
      << first;
}

TEST(AdviseSolvates, NothingToAdviseOn) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TCHNInput cases[] = {
      {"C8H9NO", "66.65", "", ""},            // one element found
      {"C8H9NO", "", "", ""},                 // none
      {"C8H9NO(", "66.65", "6.99", "9.72"},   // does not parse
      {"C8H9NOXx", "66.65", "6.99", "9.72"},  // an undefined atom
  };
  for (const TCHNInput& input : cases) {
    SCOPED_TRACE(input.Formula + " " + input.C);
    const TSolvateAdvice advice = AdviseSolvates(atoms, input, DefaultSolventRows());
    EXPECT_FALSE(advice.Advised);
    EXPECT_TRUE(advice.Suggestions.empty());
    EXPECT_TRUE(advice.Lines.empty());
  }
}

// Calculate CHN with the advice: the report and delta lines, the advice, then the exhaustive
// table line for line as without it. With C and H only there is advice and no table.
TEST(CalculateCHNWithAdvice, AdviceStandsBetweenTheDeltaLinesAndTheTable) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const std::vector<TSolventRow> rows = DefaultSolventRows();
  TSolvateAdvice advice;
  const TCHNResult result = CalculateCHNWithAdvice(atoms, kHemihydrate, rows, {}, &advice);
  std::vector<std::string> expected = CalculateCHN(atoms, kHemihydrate).Lines;
  const std::size_t head = expected.size();
  expected.insert(expected.end(), advice.Lines.begin(), advice.Lines.end());
  const std::vector<std::string> table = CalculateCHNWithSolvents(atoms, kHemihydrate, rows).Lines;
  expected.insert(expected.end(), table.begin() + static_cast<std::ptrdiff_t>(head), table.end());
  EXPECT_EQ(result.Lines, expected);
  EXPECT_EQ(advice.Lines.size(), advice.Suggestions.size() + 5);
  // Each suggestion is found from its own line, and no other line names one.
  EXPECT_EQ(advice.FirstLine, head);
  for (std::size_t line = 0; line < result.Lines.size(); ++line) {
    SCOPED_TRACE(result.Lines[line]);
    const TSuggestion* on = SuggestionOnLine(advice, line);
    const std::size_t rows = head + advice.SuggestionLines;
    const bool numbered = line >= rows && line < rows + advice.Suggestions.size();
    EXPECT_EQ(on != nullptr, numbered);
    if (on != nullptr) {
      EXPECT_NE(result.Lines[line].find(on->Formula), std::string::npos);
    }
  }

  const TCHNInput carbonAndHydrogen{"C8H9NO", "66.65", "6.99", ""};
  const TCHNResult partial = CalculateCHNWithAdvice(atoms, carbonAndHydrogen, rows, {}, &advice);
  std::vector<std::string> partialExpected = CalculateCHN(atoms, carbonAndHydrogen).Lines;
  partialExpected.insert(partialExpected.end(), advice.Lines.begin(), advice.Lines.end());
  EXPECT_TRUE(advice.Advised);
  EXPECT_EQ(partial.Lines, partialExpected);
}

// Every formula in Hill order, counts of 0 dropping out; a row of HCl's composition is a salt
// former, written as journals write it: C8H9NO·HCl.
TEST(AdviseSolvates, FormulasInHillOrder) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TObserved found = ObservedOf({{"C", 8}, {"H", 10}, {"N", 1}, {"O", 1}, {"Cl", 1}});
  const TSolvateAdvice advice = AdviseSolvates(atoms, {"CH3C0ONHC6H5C", found.C, found.H, found.N},
                                               {{"Hydrogen chloride", "HCl", true}});
  ASSERT_FALSE(advice.Suggestions.empty());
  EXPECT_EQ(advice.Suggestions[0].Formula, "C8H9NO\u00B7HCl");
  ASSERT_EQ(advice.Suggestions[0].Solvents.size(), 1u);
  EXPECT_EQ(advice.Suggestions[0].Solvents[0].Formula, "ClH");
}

// The verdicts on cases built here, their found values worked in exact rational arithmetic
// (ExactFound, counts in eighths of an atom), with the default solvent list unless a case
// says otherwise.
TEST(AdviseSolvates, VerdictsOfConstructedCases) {
  const TAtomTable atoms = TableFrom(kChemTable);
  using TEighths = std::map<std::string, long long>;
  const TEighths c14h23no = {{"C", 112}, {"H", 184}, {"N", 8}, {"O", 8}};
  const struct {
    const char* Name;
    std::string Formula;
    TEighths Sample;
    long long Scale;  // percent of the sample that burns
    std::vector<std::string> Rows;
    bool WithN;
    TVerdictKind Kind;
    std::string Line;  // the verdict's line, or its start
    std::vector<std::string> Named;
  } cases[] = {
      // Found 75.88, 10.23, 6.32 against 75.97, 10.47, 6.33 (168.154 / 221.344 and so on):
      // χ² 0.81 + 5.76 + 0.01 with three degrees of freedom, p = 0.087.
      {"the compound passes",
       "C14H23NO",
       {},
       100,
       {},
       true,
       TVerdictKind::Passes,
       "C14H23NO passes as it is: C -0.09, H -0.24, N -0.01",
       {"C14H23NO"}},
      {"a 5 % residue in adenosine",
       "C10H13N5O4",
       {{"C", 80}, {"H", 104}, {"N", 40}, {"O", 32}},
       95,
       {},
       true,
       TVerdictKind::Residue,
       "The sample may hold 5.0 % of a non-combustible residue, probability",
       {"C10H13N5O4"}},
      {"a methylene more",
       "C14H23NO",
       {{"C", 120}, {"H", 200}, {"N", 8}, {"O", 8}},
       100,
       {},
       true,
       TVerdictKind::Formula,
       "The formula may be C15H25NO (+CH2), probability",
       {"C15H25NO"}},
      {"pentane, which the list lacks",
       "C8H9NO",
       {{"C", 84}, {"H", 120}, {"N", 8}, {"O", 8}},
       100,
       {},
       true,
       TVerdictKind::Unexplained,
       "No listed solvent, residue or formula change explains the found values within the "
       "analyser's repeatability: check the formula and the sample",
       {}},
      // ¼ water and ¼ methanol in ursolic acid, C and H found: half a water or half a methanol.
      {"water or methanol",
       "C30H48O3",
       {{"C", 242}, {"H", 396}, {"O", 28}},
       100,
       {"Water", "Methanol"},
       false,
       TVerdictKind::Ambiguous,
       "Ambiguous: C30H48O3\u00B70.5H2O (0.5 Water, probability",
       {"C30H48O3\u00B70.5H2O", "C30H48O3\u00B70.5CH4O"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TEighths& sample = c.Sample.empty() ? c14h23no : c.Sample;
    TCHNInput input{c.Formula, ExactFound(sample, "C", c.Scale, 100),
                    ExactFound(sample, "H", c.Scale, 100),
                    c.WithN ? ExactFound(sample, "N", c.Scale, 100) : ""};
    if (c.Kind == TVerdictKind::Passes) input = {"C14H23NO", "75.88", "10.23", "6.32"};
    const TSolvateAdvice advice =
        AdviseSolvates(atoms, input, c.Rows.empty() ? DefaultSolventRows() : Only(c.Rows));
    ASSERT_TRUE(advice.Advised);
    EXPECT_EQ(advice.Verdict.Kind, c.Kind) << advice.Verdict.Line;
    EXPECT_EQ(advice.Verdict.Line.rfind(c.Line, 0), 0u) << advice.Verdict.Line;
    EXPECT_EQ(advice.Lines[1], advice.Verdict.Line);
    ASSERT_EQ(advice.Verdict.Rows.size(), c.Named.size());
    for (std::size_t i = 0; i < c.Named.size(); ++i)
      EXPECT_EQ(advice.Suggestions[advice.Verdict.Rows[i]].Formula, c.Named[i]);
    // The compound alone is always shown, and no exact fit stands above a consistent row.
    bool compound = false, exactSeen = false;
    for (const TSuggestion& s : advice.Suggestions) {
      compound = compound || s.Kind == TAdviceKind::Compound;
      if (s.Evidence == TEvidence::ExactFit) exactSeen = true;
      if (s.Evidence == TEvidence::Consistent) {
        EXPECT_FALSE(exactSeen) << s.Formula;
      }
    }
    EXPECT_TRUE(compound);
    double total = 0.0;
    for (const TSuggestion& s : advice.Suggestions) total += s.Probability;
    EXPECT_LE(total, 1.0 + 1e-9);
  }
}

// Ursolic acid with ¼ water and ¼ methanol, C and H found: half a water or half a methanol,
// which the oxygen cannot tell apart (11.57 against 11.43 %) but their ¹H NMR signals can.
TEST(AdviseSolvates, AnAmbiguityNamesTheMeasurementThatSettlesIt) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TEighths sample = {{"C", 242}, {"H", 396}, {"O", 28}};
  const TSolvateAdvice advice =
      AdviseSolvates(atoms, {"C30H48O3", ExactFound(sample, "C"), ExactFound(sample, "H"), ""},
                     Only({"Water", "Methanol"}));
  ASSERT_EQ(advice.Verdict.Kind, TVerdictKind::Ambiguous);
  ASSERT_TRUE(advice.Settle);
  EXPECT_EQ(advice.Settle->Element, "");
  EXPECT_EQ(advice.Settle->Nmr,
            (std::vector<std::string>{"0.5 H2O: 1 H at 1.56 ppm in CDCl3, 3.33 in DMSO-d6",
                                      "0.5 CH4O: 1.5 H at 3.49 ppm in CDCl3, 3.16 in DMSO-d6"}));
  EXPECT_EQ(advice.Lines[2], "\u00B9H NMR: " + advice.Settle->Nmr[0]);

  // C8H9NO with 0.1 chloroform: C, H and N take it for chloroform or DCM; the chlorine found
  // settles it. Cl by hand: 1.0635 / 147.1039 = 7.23 %.
  // Counts times 80: C 8.1, H 9.1, N 1, O 1, Cl 0.3.
  const TEighths tenth = {{"C", 648}, {"H", 728}, {"N", 80}, {"O", 80}, {"Cl", 24}};
  const TCHNInput input{"C8H9NO", ExactFound(tenth, "C"), ExactFound(tenth, "H"),
                        ExactFound(tenth, "N")};
  const TSolvateAdvice unsettled = AdviseSolvates(atoms, input, DefaultSolventRows());
  EXPECT_EQ(unsettled.Verdict.Kind, TVerdictKind::Ambiguous) << unsettled.Verdict.Line;
  TAdviceOptions options;
  options.OtherFound = {{"Cl", ReadNumber(ExactFound(tenth, "Cl"))}};
  EXPECT_EQ(ExactFound(tenth, "Cl"), "7.23");
  const TSolvateAdvice settled = AdviseSolvates(atoms, input, DefaultSolventRows(), options);
  EXPECT_EQ(settled.Verdict.Kind, TVerdictKind::Solvate) << settled.Verdict.Line;
  EXPECT_EQ(settled.Elements, (std::vector<std::string>{"C", "H", "N", "Cl"}));
  ASSERT_EQ(settled.Verdict.Rows.size(), 1u);
  EXPECT_EQ(settled.Suggestions[settled.Verdict.Rows[0]].Formula, "C8H9NO\u00B70.1CHCl3");
}

// Other found values print after C, H and N by symbol; an amount fixed by NMR is held in every
// set and stated as any other.
TEST(AdviseSolvates, OtherElementsAndFixedAmounts) {
  const TAtomTable atoms = TableFrom(kChemTable);
  // C15H14N2O2S by hand: C 180.165, H 14.112, N 28.014, O 31.998, S 32.06; weight 286.349.
  TAdviceOptions sulfur;
  sulfur.OtherFound = {{"S", 11.2}, {"Xx", 1.0}, {"C", 50.0}};  // unknown and repeated: passed over
  const TSolvateAdvice withS =
      AdviseSolvates(atoms, {"C15H14N2O2S", "62.92", "4.93", "9.78"}, Only({"Water"}), sulfur);
  EXPECT_EQ(withS.Elements, (std::vector<std::string>{"C", "H", "N", "S"}));
  EXPECT_EQ(withS.Journal,
            "Anal. Calcd for C15H14N2O2S: C, 62.92; H, 4.93; N, 9.78; S, 11.20. Found: C, 62.92; "
            "H, 4.93; N, 9.78; S, 11.20.");

  // C8H9NO·0.25CH2Cl2·0.5H2O with DCM fixed at 0.25: water is fitted beside it.
  const TEighths sample = {{"C", 66}, {"H", 84}, {"N", 8}, {"O", 12}, {"Cl", 4}};
  TAdviceOptions fixed;
  fixed.Fixed = {{"CH2Cl2", 0.25}};
  const TSolvateAdvice advice = AdviseSolvates(
      atoms, {"C8H9NO", ExactFound(sample, "C"), ExactFound(sample, "H"), ExactFound(sample, "N")},
      DefaultSolventRows(), fixed);
  ASSERT_FALSE(advice.Suggestions.empty());
  EXPECT_EQ(advice.Suggestions[0].Formula, "C8H9NO\u00B70.25CH2Cl2\u00B70.5H2O");
  EXPECT_EQ(advice.Suggestions[0].Names, "0.25 DCM (fixed) + 0.5 Water");
  for (const TSuggestion& s : advice.Suggestions) {
    SCOPED_TRACE(s.Formula);
    bool held = false;
    for (const TAdvisedSolvent& solvent : s.Solvents)
      if (solvent.Name == "DCM") {
        held = true;
        EXPECT_TRUE(solvent.Fixed);
        EXPECT_EQ(solvent.Amount, 0.25);
        EXPECT_EQ(solvent.FittedAmount, 0.25);
      }
    if (s.Kind != TAdviceKind::Formula || !s.Solvents.empty()) {
      EXPECT_TRUE(held);
    }
  }
  EXPECT_EQ(FixedRow(DefaultSolventRows(), "dcm", atoms), std::optional<std::size_t>(3));
  EXPECT_EQ(FixedRow(DefaultSolventRows(), "ClCH2Cl", atoms), std::optional<std::size_t>(3));
  EXPECT_EQ(FixedRow(DefaultSolventRows(), "Pentane", atoms), std::nullopt);
}

// A salt former is written as journals write it and held at a half, one, one and a half, two
// or three equivalents: morphine hydrochloride hemihydrate is C17H19NO3·HCl·0.5H2O.
TEST(AdviseSolvates, SaltFormersAsJournalsWriteThem) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TEighths sample = {{"C", 136}, {"H", 168}, {"N", 8}, {"O", 28}, {"Cl", 8}};
  for (const char* formula : {"HCl", "ClH"}) {
    SCOPED_TRACE(formula);
    std::vector<TSolventRow> rows = DefaultSolventRows();
    AddSolventRow(rows, {"Hydrogen chloride", formula, true});
    const TSolvateAdvice advice = AdviseSolvates(
        atoms,
        {"C17H19NO3", ExactFound(sample, "C"), ExactFound(sample, "H"), ExactFound(sample, "N")},
        rows);
    ASSERT_FALSE(advice.Suggestions.empty());
    EXPECT_EQ(advice.Suggestions[0].Formula, "C17H19NO3\u00B7HCl\u00B70.5H2O");
    for (const TSuggestion& s : advice.Suggestions)
      for (const TAdvisedSolvent& solvent : s.Solvents)
        if (solvent.SaltFormer) {
          SCOPED_TRACE(s.Formula);
          EXPECT_NE(std::find(std::begin(kSaltAmounts), std::end(kSaltAmounts), solvent.Amount),
                    std::end(kSaltAmounts));
          EXPECT_EQ(solvent.Amount, solvent.FittedAmount);
        }
  }
}

// The compound that passes leads its own advice, and the sentence to copy is its own.
TEST(AdviseSolvates, APassingCompoundLeadsAndIsCopied) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TSolvateAdvice advice =
      AdviseSolvates(atoms, {"C14H23NO", "75.88", "10.23", "6.32"}, DefaultSolventRows());
  ASSERT_FALSE(advice.Suggestions.empty());
  EXPECT_EQ(advice.Suggestions[0].Kind, TAdviceKind::Compound);
  EXPECT_EQ(advice.Suggestions[0].Evidence, TEvidence::Consistent);
  EXPECT_EQ(advice.Journal,
            "Anal. Calcd for C14H23NO: C, 75.97; H, 10.47; N, 6.33. Found: C, 75.88; H, 10.23; "
            "N, 6.32.");
  EXPECT_EQ(advice.Lines.back(), advice.Journal);
}

// Rows of one composition are one solvent under both names.
TEST(AdviseSolvates, TwinsAreOneSuggestionWithBothNames) {
  const TAtomTable atoms = TableFrom(kChemTable);
  std::vector<TSolventRow> rows = Only({"Water"});
  AddSolventRow(rows, {"Ethyl acetate", "CH3COOC2H5", true});
  AddSolventRow(rows, {"1,4-Dioxane", "C4H8O2", true});
  const TEighths sample = {{"C", 80}, {"H", 104}, {"N", 8}, {"O", 16}};  // ·0.5C4H8O2
  const TSolvateAdvice advice = AdviseSolvates(
      atoms, {"C8H9NO", ExactFound(sample, "C"), ExactFound(sample, "H"), ExactFound(sample, "N")},
      rows);
  ASSERT_FALSE(advice.Suggestions.empty());
  const TSuggestion& best = advice.Suggestions[0];
  EXPECT_EQ(best.Formula, "C8H9NO\u00B70.5C4H8O2");
  EXPECT_EQ(best.Names, "0.5 1,4-Dioxane or Ethyl acetate");
  ASSERT_EQ(best.Solvents.size(), 1u);
  EXPECT_EQ(best.Solvents[0].Names, (std::vector<std::string>{"1,4-Dioxane", "Ethyl acetate"}));
  for (const TSuggestion& s : advice.Suggestions) EXPECT_EQ(s.Solvents.size() <= 1, true);
}

// Found values that add up to more than the whole sample get a note; σ and tolerances at the
// ends of what a double holds stop nothing with a floating-point fault.
TEST(AdviseSolvates, OddFoundValuesAndExtremeOptions) {
  const TAtomTable atoms = TableFrom(kChemTable);
  const TSolvateAdvice over =
      AdviseSolvates(atoms, {"C8H9NO", "90.25", "10.5", "0.3"}, DefaultSolventRows());
  EXPECT_EQ(over.Notes,
            std::vector<std::string>{
                "The found values add up to 101.05 %: more than the whole sample; check them."});
  EXPECT_EQ(over.Lines[2], over.Notes[0]);
  EXPECT_TRUE(AdviseSolvates(atoms, kHemihydrate, DefaultSolventRows()).Notes.empty());
  for (const double sigma : {1e-300, 1e-9, 1e9, 1e300}) {
    for (const double tolerance : {0.0, 1e-300, 1e300}) {
      SCOPED_TRACE(std::to_string(sigma) + " " + std::to_string(tolerance));
      TAdviceOptions options;
      options.Sigma = sigma;
      options.Tolerance = tolerance;
      const TCHNResult result =
          CalculateCHNWithAdvice(atoms, kHemihydrate, DefaultSolventRows(), options);
      EXPECT_FALSE(result.Fault) << *result.Fault;
    }
  }
}

}  // namespace
