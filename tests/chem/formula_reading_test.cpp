#include "chem/formula_reading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chem/composition.h"
#include "fixture_table.h"

namespace {

// Formulas as chemists write them, with their weights by hand from ptable.dat: H 1.008,
// C 12.011, N 14.007, O 15.999, S 32.06, Cl 35.45, K 39.098, Ca 40.078, Fe 55.845, Cu 63.546,
// Pt 195.08; H2O 18.015, CuSO4 159.602.
TEST(ReadFormula, WeighsEveryBracketKindAndTheHydrateDot) {
  const struct {
    std::string Formula;
    double Weight;
    std::vector<std::string> Notes = {};
  } cases[] = {
      // 4 × 39.098 + 55.845 + 6 × (12.011 + 14.007)
      {"K4[Fe(CN)6]", 368.345},
      // 63.546 + 4 × (14.007 + 3 × 1.008) + 32.06 + 4 × 15.999
      {"[Cu(NH3)4]SO4", 227.726},
      // 195.08 + 4 × 17.031 + 2 × 35.45, curly around square around round
      {"{[Pt(NH3)4]}Cl2", 334.104},
      {"K4{Fe[CN]6}", 368.345},
      // 159.602 + 5 × 18.015, with each of the four dots
      {"CuSO4\xC2\xB7"
       "5H2O",
       249.677},
      {"CuSO4\xE2\x80\xA2"
       "5H2O",
       249.677},
      {"CuSO4\xE2\x8B\x85"
       "5H2O",
       249.677},
      {"CuSO4\xE2\x88\x99"
       "5H2O",
       249.677},
      {"CuSO4 \xC2\xB7 5 H2O", 249.677},
      // a dot without an amount: 159.602 + 18.015
      {"CuSO4\xC2\xB7"
       "H2O",
       177.617},
      // 8 × 12.011 + 9 × 1.008 + 14.007 + 15.999 + 0.5 × 18.015
      {"C8H9NO\xC2\xB7"
       "0.5H2O",
       144.1735},
      // 40.078 + 2 × 35.45 + 2 × 18.015 + 0.5 × 18.015
      {"CaCl2\xC2\xB7"
       "2H2O\xC2\xB7"
       "0.5H2O",
       156.0155},
      // the adduct inside a group, twice
      {"(CuSO4\xC2\xB7"
       "5H2O)2",
       499.354},
      // the ASCII dot stays a decimal point: O 4.5, then H2O: 63.546 + 32.06 + 4.5 × 15.999
      // + 18.015; as a hydrate was likely meant, the note says how to write one
      {"CuSO4.5H2O",
       185.6165,
       {"The formula was read as O4.5; for a hydrate write CuSO4\u00B75H2O."}},
      // 2 × 22.99 + 12.011 + 3.10 × 15.999 + 2 × 1.008 + 15.999
      {"Na2CO3.10H2O",
       125.6029,
       {"The formula was read as O3.10; for a hydrate write Na2CO3\u00B710H2O."}},
      {"CuSO4.5(H2O)",
       185.6165,
       {"The formula was read as O4.5; for a hydrate write CuSO4\u00B75(H2O)."}},
      // fractional counts that cannot be a hydrate: at the end, a leading zero, no whole part
      {"C8H9NO1.5", 8 * 12.011 + 9 * 1.008 + 14.007 + 1.5 * 15.999},
      {"C1.05H2", 1.05 * 12.011 + 2 * 1.008},
      {"C1.2.3H", 1.2 * 12.011 + 1.008},
      // pasted text: subscript digits are counts, a byte-order mark and odd blanks are nothing
      {"H\u2082O", 18.015},
      {"C\u2086H\u2081\u2082O\u2086", 6 * 12.011 + 12 * 1.008 + 6 * 15.999},
      {"(H\u2082O)\u2082", 36.03},
      {"\uFEFFH2O", 18.015},
      {"C6\u00A0H6", 78.114},
      {"C6H6\u00A0", 78.114},
      {"C\u20096H\u202F6", 78.114},
      {"CuSO4\u00A0\u00B7\u20095H\u2082O", 249.677},
      // '*' ends the formula, and the note says what was left
      {"CuSO4*5H2O", 159.602, {"The formula was read up to \"CuSO4\"; \"*5H2O\" was not read."}},
      {"K4[Fe(CN)6]*3H2O",
       368.345,
       {"The formula was read up to \"K4[Fe(CN)6]\"; \"*3H2O\" was not read."}},
      {"(H2O+CH4)2",
       36.03,
       {"The group \"(H2O+CH4)\" was read up to \"H2O\"; \"+CH4\" was not read."}},
      {"H2O]", 18.015, {"The formula was read up to \"H2O\"; \"]\" was not read."}},
      // a tab is shown as one, so that the note stays one line
      {"H2O\tCH4", 18.015, {"The formula was read up to \"H2O\"; \"\\tCH4\" was not read."}},
      // long texts are cut in the note
      {"H2O+" + std::string(100, 'C'),
       18.015,
       {"The formula was read up to \"H2O\"; \"+" + std::string(39, 'C') + "...\" was not read."}},
      {std::string(100, 'H') + "+O",
       100 * 1.008,
       {"The formula was read up to \"..." + std::string(40, 'H') + "\"; \"+O\" was not read."}},
  };
  const TAtomTable& atoms = ShippedTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TFormulaReading reading = ReadFormula(c.Formula, atoms);
    ASSERT_FALSE(reading.Refusal.has_value()) << *reading.Refusal;
    std::string undefined;
    EXPECT_NEAR(MolecularWeight(reading.Exp, undefined, atoms), c.Weight, 1e-9);
    EXPECT_EQ(undefined, "");
    EXPECT_EQ(reading.Notes, c.Notes);
  }
}

TEST(ReadFormula, RefusesSyntaxErrorsAndFormulasWithoutAtoms) {
  const struct {
    std::string Formula;
    std::string Refusal;
  } cases[] = {
      {"", kFormulaHasNoAtoms},
      {"    ", kFormulaHasNoAtoms},
      {"()", kFormulaHasNoAtoms},
      {"[]{}", kFormulaHasNoAtoms},
      {"C0", kFormulaHasNoAtoms},
      {"C0H0(N)0", kFormulaHasNoAtoms},
      {"\xC2\xB7", kFormulaHasNoAtoms},
      {"H2O\xC2\xB7"
       "0",
       "" /* has atoms */},
      {"C.", kFormulaHasNoAtoms},
      {"[(])", kCheckBrackets},
      {"K4[Fe(CN)6", kCheckBrackets},
      {"K4[Fe(CN]6)", kCheckBrackets},
      {"2H2O", std::string(kCountBeforeSymbol) + " For hydrogen-2 write [2H]."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TFormulaReading reading = ReadFormula(c.Formula, ShippedTable());
    EXPECT_EQ(reading.Refusal.value_or(""), c.Refusal);
  }
}

TEST(NoteQuote, KeepsUtf8CharactersWholeAndControlCharactersVisible) {
  const std::string dots = [] {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "\xC2\xB7";
    return text;
  }();
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "\xC2\xB7";
  EXPECT_EQ(NoteQuote(dots), forty + "...");
  EXPECT_EQ(NoteQuote(dots, true), "..." + forty);
  EXPECT_EQ(NoteQuote(std::string("a\0b\x7f\r\n", 6)), "a\\x00b\\x7F\\r\\n");
  EXPECT_EQ(NoteQuote(std::string(40, 'x')), std::string(40, 'x'));
}

}  // namespace
