/*
 * Checks the path from a parsed formula to its sums and texts: atoms merged over nested groups,
 * the formula written back, the weight, the masses of C, H and N, and the percentage report. Most
 * tests go through the Parse helper and a fixture table, so expected weights can be worked out by
 * hand. The written formula has to parse again to the same text and charge. One test switches the
 * shared decimal separator and restores it at its end.
 */
#include "chem/composition.h"

#include <gtest/gtest.h>

#include "chem/numbers.h"
#include "fixture_table.h"

namespace {

TCHNExp Parse(const std::string& formula, const TAtomTable& atoms) {
  TCHNExp exp;
  std::string error;
  // An ASSERT cannot be used in a function that returns a value, so a failed parse is reported and
  // the test goes on with whatever exp holds.
  EXPECT_TRUE(ParseFormula(exp, formula, error, atoms)) << formula;
  return exp;
}

TEST(SumAtoms, MergesOccurrencesInFirstOccurrenceOrder) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    const char* Formula;
    const char* Text;  // FormulaText with an empty separator
  } cases[] = {
      {"", ""},
      {"CH3CH2OH", "C2H6O"},
      {"C2(H2O)3N", "C2NH6O3"},
      {"((H)2)3", "H6"},
      {"cC", "cC"},
      {"CH3CN", "C2H3N"},
      {"CH3COCH3", "C3H6O"},
      {"C1.5", "C1.5"},
      {"(H2O).5", "HO0.5"},
      {"C(H(O)2)3H", "CH4O6"},
      {"Xx2", "Xx2"},  // no Xx in the table: X, then x with 2
  };
  // Counts multiply down through the groups and then add up: in C(H(O)2)3H, H is 3 + 1 = 4 and O
  // is 2 × 3 = 6. Atoms outside a bracket come before those inside it, which is why C2(H2O)3N
  // lists N ahead of H.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    EXPECT_EQ(FormulaText(Parse(c.Formula, atoms), ""), c.Text);
  }
  const TComposition composition = SumAtoms(Parse("C2(H2O)3N", atoms));
  // The loop below indexes four items, so a shorter composition must stop the test first.
  ASSERT_EQ(composition.Count(), 4u);
  const std::pair<const char*, double> expected[] = {{"C", 2}, {"N", 1}, {"H", 6}, {"O", 3}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(composition.Items()[i].Symbol, expected[i].first);
    EXPECT_EQ(composition.Items()[i].Count, expected[i].second);
  }
}

TEST(FormulaText, UsesTheSeparatorAndKeepsThePointWhateverTheUsersSeparator) {
  const TAtomTable atoms = FixtureTable();
  // The separator follows each element, the last one too, and a count of 1 is left out.
  EXPECT_EQ(FormulaText(Parse("C2H5OH", atoms), " "), "C2 H6 O ");
  // The text is stored as a solvent row and parsed again, where ',' would end the formula.
  SetDecimalSeparator(',');
  for (const char* formula : {"CH1.5", "(H2O)0.5"}) {
    SCOPED_TRACE(formula);
    const std::string text = FormulaText(Parse(formula, atoms), "");
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    // Writing must be stable: (H2O)0.5 becomes HO0.5, and parsing that and writing it again may
    // change nothing. A comma in the text would cut the second parse short.
    EXPECT_EQ(FormulaText(Parse(text, atoms), ""), text);
  }
  EXPECT_EQ(FormulaText(Parse("(H2O)0.5", atoms), ""), "HO0.5");
  // Later tests expect the point, so the shared setting is put back.
  SetDecimalSeparator('.');
}

TEST(FormulaText, KeepsLabelsAndTheChargeAndReadsBackAsTheSameFormula) {
  TAtomTable atoms;
  LoadAtomsFromText(std::string(kFixtureTable) + "Ac 227 Actinium\nPd 106.42 Palladium\n",
                    "fixture", atoms);
  const struct {
    const char* Formula;
    const char* Text;
  } cases[] = {
      {"[13C]6H12O6", "[13C]6H12O6"},
      {"SO4^2-", "SO4^2-"},
      {"[Cu(H2O)6]2+", "CuH12O6^2+"},
      {"NH4+", "NH4^+"},
      {"Pd(OAc)2", "PdC4H6O4"},
      // Ac without carbon is actinium; left as O Ac2 the text would read as acetate twice.
      {"O(Ac)2", "O1Ac2"},
      {"Ac(O)(H)(Cl)", "Ac1OHCl"},  // and AcOH as acetic acid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TCHNExp exp = Parse(c.Formula, atoms);
    EXPECT_EQ(FormulaText(exp, ""), c.Text);
    // Parses the expected text, not the one just written, so the charge check also shows that the
    // stored form, such as ^2+ for a typed 2+, is read as the same charge.
    const TCHNExp again = Parse(c.Text, atoms);
    EXPECT_EQ(FormulaText(again, ""), c.Text);
    EXPECT_EQ(again.Charge, exp.Charge);
  }
}

TEST(MolecularWeight, SumsMassesAndNamesUndefinedAtoms) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    const char* Formula;
    double Weight;  // by hand from the fixture's masses
    const char* Notes;
  } cases[] = {
      {"C6H6", 6 * 12.011 + 6 * 1.008, ""},
      {"C8H9NO", 8 * 12.011 + 9 * 1.008 + 14.007 + 15.999, ""},
      {"", 0.0, ""},
      {"C0", 0.0, ""},
      {"CH3X", 12.011 + 3 * 1.008, "Undefined atom: X"},
      {"XQ", 0.0, "Undefined atom: X\nUndefined atom: Q"},
      {"CQJ", 12.011, "Undefined atom: Q\nUndefined atom: J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    std::string notes;
    // Undefined atoms add nothing to the weight: CH3X weighs as CH3. The small tolerance allows
    // for sums rounded in another order.
    EXPECT_NEAR(MolecularWeight(Parse(c.Formula, atoms), notes, atoms), c.Weight, 1e-12);
    EXPECT_EQ(notes, c.Notes);
  }
  std::string notes = "kept ";
  MolecularWeight(Parse("X", atoms), notes, atoms);
  // Notes are appended to what the caller already has. A line break goes in front only when the
  // text is not empty, so the cases above start without one.
  EXPECT_EQ(notes, "kept \nUndefined atom: X");
}

TEST(CHNMasses, GivesElementMassesAndANonZeroWeight) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    const char* Formula;
    double C, H, N, Weight;
  } cases[] = {
      {"C8H9NO", 96.088, 9.072, 14.007, 135.166},
      {"C6H6", 72.066, 6.048, 0.0, 78.114},
      {"", 0.0, 0.0, 0.0, 1.0},
      {"C0", 0.0, 0.0, 0.0, 1.0},
      {"CH3X", 12.011, 3.024, 0.0, 15.035},  // undefined atoms skipped
      {"(CH)2H", 24.022, 3.024, 0.0, 27.046},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    // Unlike MolecularWeight, which gives 0 for an empty formula or C0, this gives a weight of 1,
    // so that dividing by it stays possible. A caller that shows the weight has to catch a formula
    // without atoms itself.
    const TCHNMasses m = CHNMasses(Parse(c.Formula, atoms), atoms);
    EXPECT_NEAR(m.C, c.C, 1e-12);
    EXPECT_NEAR(m.H, c.H, 1e-12);
    EXPECT_NEAR(m.N, c.N, 1e-12);
    EXPECT_NEAR(m.MolecularWeight, c.Weight, 1e-12);
  }
  // Without nitrogen the mass must be exactly 0, which the tolerance above would not prove: any
  // residue would be magnified when divided by a small found fraction.
  EXPECT_EQ(CHNMasses(Parse("C6H6", atoms), atoms).N, 0.0);
}

TEST(CompositionReport, ListsCountsAndMassPercent) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    const char* Formula;
    const char* Report;
  } cases[] = {
      // 72.066 / 78.114 = 92.257 %, 6.048 / 78.114 = 7.743 %
      {"C6H6", "Calculated (C6 H6 ): \r\n  C: 92.26; H: 7.74; "},
      {"", "Calculated (): \r\n  "},
      {"C0", "Calculated (C0 ): \r\n  C: 0.00; "},
      // 96.088, 9.072, 14.007, 15.999 of 135.166
      {"C8H9NO", "Calculated (C8 H9 N1 O1 ): \r\n  C: 71.09; H: 6.71; N: 10.36; O: 11.84; "},
      {"CH1.5", "Calculated (C1 H1.5 ): \r\n  C: 88.82; H: 11.18; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    // Unlike FormulaText, the report writes a count of 1 out, as in N1 O1. Percentages are shares
    // of the whole weight: for CH1.5, 12.011 / 13.523 = 88.82 %. C0 still gets its entry, with
    // 0.00.
    EXPECT_EQ(CompositionReport(Parse(c.Formula, atoms), atoms), c.Report);
  }
}

TEST(PadText, FillsToTheColumnOrAddsOneFill) {
  const struct {
    const char* Text;
    std::size_t Width;
    char Fill;
    const char* Expected;
  } cases[] = {
      {"ab", 5, '.', "ab..."},
      {"abcde", 5, '.', "abcde"},
      {"Composition", 3, '_', "Composition_"},
      {"", 3, ' ', "   "},
      {"Mass ", 14, ' ', "Mass          "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string text = c.Text;
    // Works in place, so each case pads its own copy. Text exactly as wide as the column gets no
    // fill; longer text gets one, which keeps it apart from what follows.
    PadText(text, c.Width, c.Fill);
    EXPECT_EQ(text, c.Expected);
  }
}

}  // namespace

namespace {

// A weight built with a nuclide's mass (D) has no more precision than the standard atomic
// weights beside it: 3 decimals. Monoisotopic elements (F) keep their standard weight and the
// general format.
TEST(MolecularWeightText, NuclideMassesAreShownToThreeDecimals) {
  // D has a row of its own whose mass equals the second isotope of H, while the weight of F,
  // 18.998, differs from its single isotope's 18.9984031621.
  TAtomTable atoms;
  LoadAtomsFromText(
      "Symbol Mass Name Isotopes\n"
      "H 1.008 Hydrogen 1.00782503223 99.9885 2.01410177784 0.0115\n"
      "C 12.011 Carbon 12 98.93 13.00335483507 1.07\n"
      "O 15.999 Oxygen 15.99491461957 99.757 16.99913175650 0.038 17.99915961286 0.205\n"
      "F 18.998 Fluorine 18.9984031621 100\n"
      "D 2.01410177784 Deuterium 2.01410177784 100\n",
      "nuclides", atoms);
  const struct {
    const char* Formula;
    bool Nuclides;
    const char* Text;
  } cases[] = {
      // 12.011 + 4 × 2.01410177784 + 15.999 = 36.06640711136
      {"CD3OD", true, "36.066"},
      // 2 × 2.01410177784 + 15.999 = 20.02720355568
      {"D2O", true, "20.027"},
      {"D", true, "2.014"},
      {"C6H6", false, "78.114"},
      {"CF4", false, "88.003"},
      {"C6H6D0", false, "78.114"},   // no D in it
      {"CH3OHXx", false, "32.042"},  // undefined symbols are skipped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TCHNExp exp = Parse(c.Formula, atoms);
    // The question is put to the summed atoms, so a D with count 0 does not make the weight a
    // nuclide one. The answer then picks the format of the text below.
    const bool nuclides = HasNuclideMasses(SumAtoms(exp), atoms);
    EXPECT_EQ(nuclides, c.Nuclides);
    // MolecularWeight needs somewhere to put its notes; they go unchecked here, though Xx causes
    // one.
    std::string notes;
    EXPECT_EQ(MolecularWeightText(MolecularWeight(exp, notes, atoms), nuclides), c.Text);
  }
}

}  // namespace
