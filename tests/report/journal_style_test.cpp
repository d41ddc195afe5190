/*
 * Checks the sentences written for each journal style, and the verdicts behind them, against
 * values worked out by hand. Compound() builds the input as typed text, Characterise() turns it
 * into a result, and the optional parts of that result are asserted before they are read. A style
 * changes wording and printed decimals but not the judgement, which rests on two decimals
 * throughout. The last test calls the small helpers directly.
 */
#include "report/journal_style.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chem/numbers.h"
#include "report/characterisation.h"

namespace {

// The table is read once, from the folder of the test binary, and shared by the tests as a
// constant.
const TAtomTable& ShippedTable() {
  static const TAtomTable atoms = [] {
    TAtomTable table;
    LoadAtoms(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ptable.dat").string(),
        table);
    return table;
  }();
  return atoms;
}

// Found values stay strings, as a user would type them. Ion and Mz are left unset, so a test that
// wants an HRMS result fills them in itself.
TCompoundInput Compound(const std::string& formula,
                        std::vector<std::pair<std::string, std::string>> found,
                        const std::string& solvate = "") {
  TCompoundInput input;
  input.Name = formula;
  input.Formula = formula;
  input.Found = std::move(found);
  input.Solvate = solvate;
  return input;
}

// The C8H9NO hemihydrate found at 66.65, 6.99, 9.72; calculated by hand (C 12.011, H 1.008,
// N 14.007, O 15.999): M = 144.174, C 66.6475, H 6.9916, N 9.7154; [M+H]+ C8H10NO at
// 136.0757 (8 × 12 + 10 × 1.00782503 + 14.00307401 + 15.99491462 − 0.00054858).
TEST(JournalStyle, TheHemihydrateInEachStyle) {
  // The Rsc row shows that calculated values are rounded only once: 66.6475 gives 66.6, while
  // rounding the two-decimal 66.65 again would give 66.7. The found carbon, typed as 66.65, does
  // become 66.7.
  const struct {
    TJournal Journal;
    const char* Ea;
    const char* Hrms;
  } cases[] = {
      {TJournal::Acs,
       "Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, "
       "6.99; N, 9.72.",
       "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760."},
      {TJournal::Rsc,
       "Found: C, 66.7; H, 7.0; N, 9.7. C8H9NO\u00B70.5H2O requires C, 66.6; H, 7.0; N, 9.7%.",
       "HRMS (ESI): m/z calcd for C8H10NO [M+H]+ 136.0757, found 136.0760."},
      {TJournal::Wiley,
       "elemental analysis calcd (%) for C8H9NO\u00B70.5H2O: C 66.65, H 6.99, N 9.72; found: C "
       "66.65, H 6.99, N 9.72.",
       "HRMS (ESI): m/z calcd for C8H10NO [M+H]+ 136.0757, found 136.0760."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(JournalStyle(c.Journal).Name);
    // The solvate is left to be worked out, given as a formula, or given by name. All three must
    // lead to the same sentence; only the verdict tells a solvate worked out from one that was
    // claimed.
    for (const std::string solvate : {"", "0.5H2O", "0.5 water"}) {
      SCOPED_TRACE(solvate);
      TReportOptions options;
      options.Journal = c.Journal;
      TCompoundInput input =
          Compound("C8H9NO", {{"C", "66.65"}, {"H", "6.99"}, {"N", "9.72"}}, solvate);
      input.Ion = "[M+H]+";
      input.Mz = "136.0760";
      const TCharacterisation result = Characterise(ShippedTable(), input, options);
      ASSERT_FALSE(result.Error) << *result.Error;
      ASSERT_TRUE(result.Ea && result.Hrms);
      EXPECT_EQ(result.Ea->Verdict, solvate.empty() ? "solvate" : "claimed");
      EXPECT_EQ(result.Ea->Sentence, c.Ea);
      EXPECT_TRUE(result.Ea->Within);
      EXPECT_EQ(result.Hrms->Sentence, c.Hrms);
      // The error is taken from the unrounded mass: (136.0760 − 136.07569) / 136.07569 is 2.28
      // ppm, whereas the printed 136.0757 would give 2.20 and fail.
      EXPECT_NEAR(result.Hrms->Ppm, 2.28, 0.005);
      EXPECT_TRUE(result.Passes());
      // The molecular weight is that of the formula without its solvate, so not 144.174.
      EXPECT_EQ(result.MolecularWeightText, "135.166");
    }
  }
}

// 4-Chlorobenzenesulfonamide, C6H6ClNO2S, with S and Cl found; by hand (S 32.06, Cl 35.45):
// M = 191.629, C 37.6070, H 3.1561, N 7.3094, Cl 18.4993, S 16.7302. Found values typed with
// one decimal print with the style's decimals; the order is C, H, N, then Cl and S.
TEST(JournalStyle, SulfurAndChlorineFoundAndValuesTypedWithOneDecimal) {
  // The values are handed over out of order, so the sentences also test the sorting.
  const TCompoundInput input =
      Compound("C6H6ClNO2S",
               {{"S", "16.8"}, {"C", "37.5"}, {"H", "3.2"}, {"N", "7.3"}, {"Cl", "18.4"}}, "none");
  const struct {
    TJournal Journal;
    const char* Ea;
  } cases[] = {
      {TJournal::Acs,
       "Anal. Calcd for C6H6ClNO2S: C, 37.61; H, 3.16; N, 7.31; Cl, 18.50; S, 16.73. Found: C, "
       "37.50; H, 3.20; N, 7.30; Cl, 18.40; S, 16.80."},
      {TJournal::Rsc,
       "Found: C, 37.5; H, 3.2; N, 7.3; Cl, 18.4; S, 16.8. C6H6ClNO2S requires C, 37.6; H, 3.2; "
       "N, 7.3; Cl, 18.5; S, 16.7%."},
      {TJournal::Wiley,
       "elemental analysis calcd (%) for C6H6ClNO2S: C 37.61, H 3.16, N 7.31, Cl 18.50, S 16.73; "
       "found: C 37.50, H 3.20, N 7.30, Cl 18.40, S 16.80."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(JournalStyle(c.Journal).Name);
    TReportOptions options;
    options.Journal = c.Journal;
    const TCharacterisation result = Characterise(ShippedTable(), input, options);
    ASSERT_FALSE(result.Error) << *result.Error;
    ASSERT_TRUE(result.Ea);
    EXPECT_EQ(result.Ea->Sentence, c.Ea);
    // Deltas of the printed values: C 37.50 − 37.61, Cl 18.40 − 18.50, S 16.80 − 16.73.
    ASSERT_EQ(result.Ea->Elements.size(), 5u);
    // Elements follows the printed order, so 0 is C, 3 is Cl and 4 is S. The same deltas hold for
    // Rsc, though its sentence shows 37.5 and 37.6, which would give −0.1 for carbon.
    EXPECT_DOUBLE_EQ(result.Ea->Elements[0].Delta, -0.11);
    EXPECT_DOUBLE_EQ(result.Ea->Elements[3].Delta, -0.1);
    EXPECT_DOUBLE_EQ(result.Ea->Elements[4].Delta, 0.07);
    EXPECT_TRUE(result.Ea->Within);
  }
}

// Values no solvate explains within the tolerance: the advisor's verdict is named, and the
// sentence is the compound's own, outside the tolerance for all to see.
TEST(JournalStyle, AnAdvisedVerdictThatIsNoSolvateLeavesTheCompoundAsItIs) {
  // Carbon is found 0.52 too high while H and N match. Water, having no carbon, would only lower
  // the calculated value further.
  const TCharacterisation result = Characterise(
      ShippedTable(), Compound("C8H9NO", {{"C", "71.61"}, {"H", "6.71"}, {"N", "10.36"}}), {});
  ASSERT_TRUE(result.Ea);
  // The verdict is only kept apart from these two, so the test does not depend on which other one
  // the advisor picks.
  EXPECT_NE(result.Ea->Verdict, "solvate");
  EXPECT_NE(result.Ea->Verdict, "claimed");
  EXPECT_EQ(result.Ea->Formula, "C8H9NO");
  EXPECT_FALSE(result.Ea->Within);
  EXPECT_FALSE(result.Passes());
}

TEST(JournalStyle, NamesAndTheTwoDecimalVerdict) {
  // Names are read in any case, and an unknown or empty one gives no value rather than a default
  // style.
  EXPECT_EQ(ReadJournalName("RSC"), TJournal::Rsc);
  EXPECT_EQ(ReadJournalName("wiley"), TJournal::Wiley);
  EXPECT_EQ(ReadJournalName("Acs"), TJournal::Acs);
  EXPECT_FALSE(ReadJournalName("nature"));
  EXPECT_FALSE(ReadJournalName(""));
  EXPECT_EQ(JournalNames(), "acs, rsc, wiley");
  // Judged on two decimals, whatever the style prints: 66.654 is 66.65, 0.40 from 66.25.
  EXPECT_TRUE(WithinOnPrinted(66.654, 66.25, 0.4));
  // 66.656 rounds to 66.66, which is 0.41 away. Unrounded, 66.654 would fail too, at 0.404; a
  // printed difference of exactly 0.40 still counts as within.
  EXPECT_FALSE(WithinOnPrinted(66.656, 66.25, 0.4));
  EXPECT_TRUE(WithinOnPrinted(66.25, 66.654, 0.4));
  EXPECT_EQ(PrintOrder({"S", "N", "Cl", "C", "H"}),
            (std::vector<std::string>{"C", "H", "N", "Cl", "S"}));
}

}  // namespace
