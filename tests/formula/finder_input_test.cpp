/*
 * Checks both ends of the finder's text interface. The first test turns field texts into a search
 * input and then spoils one field at a time to see which error is given; the second runs a search
 * from such texts and inspects the result as cells and as tab-separated text.
 */
#include "formula/finder_input.h"

#include <gtest/gtest.h>

#include "brute_force.h"

namespace {

TEST(FinderInput, ReadsTheFieldsOrNamesTheFirstThatCannotBeRead) {
  TFinderTexts texts;
  texts.Mz = " 136.0757 ";
  // Semicolons and commas both separate ions. Blanks around an ion stay in its text, while the
  // blank piece after the last semicolon yields no ion.
  texts.Ions = "[M+H]+; [M+Na]+,[M+K]+ ;";
  texts.Rdbe = "-1.5:20";
  texts.Isotopes = "M+1=9.2";
  std::string error;
  const auto input = ReadFinderInput(texts, ShippedAtoms(), error);
  ASSERT_TRUE(input) << error;
  EXPECT_EQ(input->FoundMz, 136.0757);
  EXPECT_EQ(input->Ions, (std::vector<std::string>{"[M+H]+", " [M+Na]+", "[M+K]+ "}));
  EXPECT_EQ(input->RdbeMin, -1.5);
  EXPECT_EQ(input->RdbeMax, 20);
  ASSERT_TRUE(input->Isotopes);
  EXPECT_EQ(input->Isotopes->Peaks.size(), 1u);

  const struct {
    const char* Field;
    std::string TFinderTexts::*Member;
    const char* Text;
    const char* Error;
  } bad[] = {
      {"m/z", &TFinderTexts::Mz, "abc", "The m/z must be a number above 0"},
      {"ppm", &TFinderTexts::Tolerance, "0", "The tolerance in ppm must be a number above 0"},
      {"rdbe", &TFinderTexts::Rdbe, "40", "The RDBE range must be MIN:MAX"},
      {"rdbe order", &TFinderTexts::Rdbe, "5:1", "The RDBE range runs from 5 down to 1"},
      {"elements", &TFinderTexts::Elements, "C0-", "The range of C must be written"},
      {"resolution", &TFinderTexts::Resolution, "50", "The resolving power must be a number"},
      {"isotopes", &TFinderTexts::Isotopes, "M+1", "Write the isotope peaks"},
  };
  // Each row starts from fresh texts with a good m/z and overwrites one field through the member
  // pointer, so the error can be traced to that field.
  for (const auto& c : bad) {
    SCOPED_TRACE(c.Field);
    TFinderTexts wrong;
    wrong.Mz = "136.0757";
    wrong.*c.Member = c.Text;
    EXPECT_FALSE(ReadFinderInput(wrong, ShippedAtoms(), error));
    // Finding the text at position 0 means the error starts with it; the wording after that is
    // left free.
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << error;
  }
}

TEST(FinderInput, TheTableHoldsTheLinesCells) {
  TFinderTexts texts;
  texts.Mz = "136.0757";
  texts.Isotopes = "M+1=9.2;M+2=0.6";
  std::string error;
  const TFinderResult result =
      FindFormulas(ShippedAtoms(), *ReadFinderInput(texts, ShippedAtoms(), error));
  const auto rows = result.TableRows();
  // One heading row plus one candidate, C8H9NO, which the checks below read by column number.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Rank", "Formula", "Ion", "m/z", "ppm", "RDBE",
                                               "Isotopes", "Deltas"}));
  EXPECT_EQ(rows[1][1], "C8H9NO");
  EXPECT_EQ(rows[1][3], "136.0757");
  EXPECT_EQ(rows[1][4], "+0.07");
  EXPECT_EQ(rows[1][7].rfind("M+1 ", 0), 0u);
  EXPECT_EQ(result.TableText().rfind(
                "Rank\tFormula\tIon\tm/z\tppm\tRDBE\tIsotopes\tDeltas\n1\tC8H9NO\t", 0),
            0u);
}

}  // namespace
