/*
 * Runs CalculateCHN on a formula and up to three found percentages, and checks which parts of the
 * result each outcome fills. A good run gives report lines, notes and the CHN text; an input error
 * gives its messages and no CHN text; a float fault keeps the lines written before it. With all
 * three found values a callback runs last and may add lines to the same result. The decimal
 * separator is shared state, so the test that changes it sets it back.
 */
#include "chem/chn_command.h"

#include <gtest/gtest.h>

#include "chem/formula_reading.h"
#include "chem/numbers.h"
#include "fixture_table.h"
#include "log/float_fault.h"

namespace {

using Lines = std::vector<std::string>;

TEST(CalculateCHN, PrintsReportWeightAndDeltas) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    TCHNInput Input;
    const char* CHNText;
    Lines Expected;
    // Rows that leave this out demand that the command made no note at all.
    Lines Notes = {};
  } cases[] = {
      // Monoisotopic: 6 × 12 + 6 × 1.00782503223 = 78.04695. The fixture's O has no isotopes, so
      // C8H9NO has no monoisotopic mass.
      {{"C6H6", "", "", ""},
       "CHN calc.: C: 92.26; H: 7.74; N: 0.00;",
       {"Calculated (C6 H6 ): ", "  C: 92.26; H: 7.74; ", "Molecular Weight: 78.114",
        "Monoisotopic Mass: 78.0470"}},
      // By hand: 96.088 / 0.6665 - 135.166 = 9.00196, 9.072 / 0.0699 - 135.166 = -5.38055,
      // 14.007 / 0.0972 - 135.166 = 8.93874.
      {{"C8H9NO", "66.65", "6.99", "9.72"},
       "CHN calc.: C: 71.09; H: 6.71; N: 10.36;",
       {"Calculated (C8 H9 N1 O1 ): ", "  C: 71.09; H: 6.71; N: 10.36; O: 11.84; ",
        "Molecular Weight: 135.166", "Delta molecular weight (C): 9.0020",
        "Delta molecular weight (H): -5.3806", "Delta molecular weight (N): 8.9389"}},
      // Only C and H given; with '.' as the separator 45,3 reads as 45, and the rest is noted:
      // 72.066 / 0.45 - 78.114 = 82.0327 and 6.048 / 0.0774 - 78.114 = 0.02553. Blanks are an
      // empty field.
      {{"C6H6", " 45,3", "7.74", "   "},
       "CHN calc.: C: 92.26; H: 7.74; N: 0.00;",
       {"Calculated (C6 H6 ): ", "  C: 92.26; H: 7.74; ", "Molecular Weight: 78.114",
        "Monoisotopic Mass: 78.0470", "Delta molecular weight (C): 82.0327",
        "Delta molecular weight (H): 0.0255"},
       {"Found C was read as 45; \",3\" was not read."}},
      // The formula read up to the '*': Cu 63.546 + S 32.06 + 4 × O 15.999 = 159.602.
      {{"CuSO4*5H2O", "", "", ""},
       "CHN calc.: C: 0.00; H: 0.00; N: 0.00;",
       {"Calculated (Cu1 S1 O4 ): ", "  Cu: 39.82; S: 20.09; O: 40.10; ",
        "Molecular Weight: 159.602"},
       {"The formula was read up to \"CuSO4\"; \"*5H2O\" was not read."}},
      // A found value near 0 makes a delta of hundreds of digits: 96.088 / 1e-302 - 135.166.
      {{"C8H9NO", "1e-300", "", ""},
       "CHN calc.: C: 71.09; H: 6.71; N: 10.36;",
       {"Calculated (C8 H9 N1 O1 ): ", "  C: 71.09; H: 6.71; N: 10.36; O: 11.84; ",
        "Molecular Weight: 135.166", "Delta molecular weight (C): 9.6088E303"}},
      // No nitrogen in the formula: the N delta is -MW.
      {{"C6H6", "", "", "5"},
       "CHN calc.: C: 92.26; H: 7.74; N: 0.00;",
       {"Calculated (C6 H6 ): ", "  C: 92.26; H: 7.74; ", "Molecular Weight: 78.114",
        "Monoisotopic Mass: 78.0470", "Delta molecular weight (N): -78.1140"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input.Formula);
    const TCHNResult result = CalculateCHN(atoms, c.Input);
    EXPECT_EQ(result.Lines, c.Expected);
    EXPECT_EQ(result.Notes, c.Notes);
    // Stops here when the text is missing, since the next line dereferences it.
    ASSERT_TRUE(result.CHNText.has_value());
    EXPECT_EQ(*result.CHNText, c.CHNText);
    EXPECT_FALSE(result.InputError);
    EXPECT_FALSE(result.Fault.has_value());
  }
}

TEST(CalculateCHN, InputErrorsLeaveOnlyTheirMessage) {
  const TAtomTable atoms = FixtureTable();
  const struct {
    TCHNInput Input;
    Lines Messages;
    // A note can stand beside an error: "+H2O" is noted as unread, and what is left, an empty
    // formula, is then refused for having no atoms.
    Lines Notes = {};
  } cases[] = {
      {{"2H2O", "50", "5", "5"}, {"Number of fragments should follow the fragment! For hydrogen-2 write [2H]."}},
      {{"(H2O", "50", "5", "5"}, {"Please, check brackets!"}},
      {{"[(])", "50", "5", "5"}, {"Please, check brackets!"}},
      // One undefined atom a line.
      {{"CH3Xx", "50", "5", "5"}, {"Undefined atom: X", "Undefined atom: x"}},
      // Nothing to weigh: no "Molecular Weight: 1".
      {{"", "", "", ""}, {kFormulaHasNoAtoms}},
      {{"   ", "", "", ""}, {kFormulaHasNoAtoms}},
      {{"()", "", "", ""}, {kFormulaHasNoAtoms}},
      {{"C0", "", "", ""}, {kFormulaHasNoAtoms}},
      {{"C0(H)0", "", "", ""}, {kFormulaHasNoAtoms}},
      {{"+H2O", "", "", ""},
       {kFormulaHasNoAtoms},
       {"The formula was read up to \"\"; \"+H2O\" was not read."}},
      // Found values that cannot be a percentage, each named.
      {{"C8H9NO", "abc", "6.99", "9.72"}, {"Found C is not a number: abc"}},
      {{"C8H9NO", "66.65", "150", "9.72"}, {"Found H is outside 0 to 100: 150"}},
      {{"C8H9NO", "-5", "6.99", ",5x"},
       {"Found C is outside 0 to 100: -5", "Found N is not a number: ,5x"}},
      {{"C8H9NO", "66.65", "6.99", "100.5%"}, {"Found N is outside 0 to 100: 100.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input.Formula + " " + c.Input.C + " " + c.Input.H + " " + c.Input.N);
    const TCHNResult result = CalculateCHN(atoms, c.Input);
    // The whole list is compared, so a refused input may leave no report line, weight or delta
    // beside its messages. Two bad found values give two messages, in the order C, H, N.
    EXPECT_EQ(result.Lines, c.Messages);
    EXPECT_EQ(result.Notes, c.Notes);
    EXPECT_TRUE(result.InputError);
    EXPECT_FALSE(result.CHNText.has_value());
  }
}

TEST(CalculateCHN, ADeltaLongerThanTwentyCharactersTakesTheGeneralFormat) {
  const TAtomTable atoms = FixtureTable();
  // C6H6: 72.066 / (p / 100) - 78.114. p = 7.2066e-12 gives 1e15 - 78.114, 15 integer digits:
  // "999999999999921.8860", 20 characters, kept. Ten times smaller gives 16 integer digits.
  const std::string kept = CalculateCHN(atoms, {"C6H6", "7.2066e-12", "", ""}).Lines.back();
  // The ": " ends the label, so the 2 added to its position keeps it in the label here and skips
  // it for the number below.
  EXPECT_EQ(kept.substr(0, kept.find(": ") + 2), "Delta molecular weight (C): ");
  const std::string keptNumber = kept.substr(kept.find(": ") + 2);
  EXPECT_EQ(keptNumber.size(), 20u) << keptNumber;
  // Near 1e15 neighbouring doubles lie 0.125 apart, so the last decimals depend on rounding. The
  // length, the leading digits and the place of the point are checked instead: 15 digits, the
  // point and 4 decimals make 20 characters.
  EXPECT_EQ(keptNumber.substr(0, 12), "999999999999");
  EXPECT_EQ(keptNumber.find('.'), 15u);
  const std::string general = CalculateCHN(atoms, {"C6H6", "7.2066e-13", "", ""}).Lines.back();
  // With 16 integer digits the fixed form would take 16 + 1 + 4 = 21 characters, one too many. The
  // general format keeps 15 significant digits of 1e16 - 78.114.
  EXPECT_EQ(general, "Delta molecular weight (C): 9.99999999999992E15");
}

TEST(CalculateCHN, TheUsersDecimalSeparatorReadsFoundValuesAndTheStageGetsThePoint) {
  const TAtomTable atoms = FixtureTable();
  // The setting outlasts this call, so it goes back to '.' right after the calculation and before
  // the checks; otherwise later tests would read and print numbers with a comma.
  SetDecimalSeparator(',');
  std::optional<TCHNInput> staged;
  // The callback copies its input into a local, because the stage is only handed to it by
  // reference. The found values mix both separators on purpose: with ',' set, "6.99" is still read
  // in full and gives no note.
  const TCHNResult result =
      CalculateCHN(atoms, {"C8H9NO", "66,65", "6.99", "9,72"},
                   [&](const TCHNStage& stage, TCHNResult&) { staged = stage.Input; });
  SetDecimalSeparator('.');
  // The deltas of 66.65, 6.99 and 9.72 (by hand above), printed with the user's comma.
  EXPECT_EQ(result.Lines,
            (Lines{"Calculated (C8 H9 N1 O1 ): ", "  C: 71,09; H: 6,71; N: 10,36; O: 11,84; ",
                   "Molecular Weight: 135,166", "Delta molecular weight (C): 9,0020",
                   "Delta molecular weight (H): -5,3806", "Delta molecular weight (N): 8,9389"}));
  EXPECT_TRUE(result.Notes.empty());
  ASSERT_TRUE(staged.has_value());
  // Whatever the user typed, the stage sees numbers written with a point, and ReadInput in the
  // result holds the same form: "66,65" has become "66.65".
  EXPECT_EQ(staged->C, "66.65");
  EXPECT_EQ(staged->H, "6.99");
  EXPECT_EQ(staged->N, "9.72");
  ASSERT_TRUE(result.ReadInput.has_value());
  EXPECT_EQ(result.ReadInput->C, "66.65");
}

TEST(CalculateCHN, FaultStopsTheCommandAndKeepsEarlierLines) {
  const TAtomTable atoms = FixtureTable();
  // 72.066 / 1e-312 overflows a double.
  const TCHNResult result = CalculateCHN(atoms, {"C6H6", "1e-310", "", ""});
  // An absent fault turns into an empty string here, so it fails the comparison instead of being
  // dereferenced.
  EXPECT_EQ(result.Fault.value_or(""), "Floating point overflow");
  EXPECT_EQ(result.Lines, (Lines{"Calculated (C6 H6 ): ", "  C: 92.26; H: 7.74; ",
                                 "Molecular Weight: 78.114", "Monoisotopic Mass: 78.0470"}));
  // The fault struck in the first delta, after the CHN text was made, so that text survives. A
  // fault is also kept apart from an input error, which would have cleared it.
  EXPECT_TRUE(result.CHNText.has_value());
  EXPECT_FALSE(result.InputError);

  // Counts that overflow on multiplication: 1e200 × 1e200 atoms.
  const TCHNResult huge = CalculateCHN(
      atoms, {"((C)1" + std::string(200, '0') + ")1" + std::string(200, '0'), "", "", ""});
  // Each count alone fits a double, but their product, 1e400, is beyond its largest value of about
  // 1.8e308. This happens before the report is written, so no line is kept.
  EXPECT_EQ(huge.Fault.value_or(""), "Floating point overflow");
  EXPECT_TRUE(huge.Lines.empty());

  // Here the count itself, 400 nines, is already too large for a double, with no multiplication
  // needed.
  const TCHNResult badCount = CalculateCHN(atoms, {"C" + std::string(400, '9'), "", "", ""});
  EXPECT_EQ(badCount.Fault.value_or(""), "Floating point overflow");
}

TEST(CalculateCHN, FinalStageRunsOnlyWithAllThreeObservedValues) {
  const TAtomTable atoms = FixtureTable();
  int calls = 0;
  // The stage gets the found values as fractions, 66.65 % as 0.6665, beside the masses in the
  // formula. The line it adds must come back as the last one, which shows that it writes into the
  // result the caller receives.
  const TCHNFinalStage stage = [&](const TCHNStage& s, TCHNResult& result) {
    ++calls;
    EXPECT_EQ(s.Input.Formula, "C8H9NO");
    EXPECT_DOUBLE_EQ(s.Masses.C, 96.088);
    EXPECT_DOUBLE_EQ(s.Masses.MolecularWeight, 135.166);
    EXPECT_DOUBLE_EQ(s.OC, 0.6665);
    EXPECT_DOUBLE_EQ(s.ON, 0.0972);
    result.Lines.push_back("stage");
  };
  EXPECT_EQ(CalculateCHN(atoms, {"C8H9NO", "66.65", "6.99", "9.72"}, stage).Lines.back(), "stage");
  EXPECT_EQ(calls, 1);
  // Three ways to miss the stage: an empty N, a found C of 0, which is inside the allowed range
  // yet does not count as observed, and a formula refused for its leading count. The counter must
  // therefore stay at 1.
  for (const TCHNInput& input :
       {TCHNInput{"C8H9NO", "66.65", "6.99", ""}, TCHNInput{"C8H9NO", "0", "6.99", "9.72"},
        TCHNInput{"2C8H9NO", "66.65", "6.99", "9.72"}}) {
    CalculateCHN(atoms, input, stage);
  }
  EXPECT_EQ(calls, 1);

  // A fault raised inside the callback ends up in Fault instead of leaving CalculateCHN, and the
  // line added just before it is kept.
  const TCHNResult faulted = CalculateCHN(atoms, {"C8H9NO", "66.65", "6.99", "9.72"},
                                          [](const TCHNStage&, TCHNResult& result) {
                                            result.Lines.push_back("before");
                                            RaiseFloatFault(kFloatDivisionByZero);
                                          });
  EXPECT_EQ(faulted.Fault.value_or(""), "Floating point division by zero");
  EXPECT_EQ(faulted.Lines.back(), "before");
}

TEST(AddMemoText, SplitsAtEveryLineBreak) {
  Lines lines{"first"};
  // "\r\n" is one break, and a lone "\n" or "\r" is one too, so the text gives a, b, c and d with
  // no empty line between a and b. An empty text still adds one empty line.
  AddMemoText(lines, "a\r\nb\nc\rd");
  AddMemoText(lines, "");
  EXPECT_EQ(lines, (Lines{"first", "a", "b", "c", "d", ""}));
}

}  // namespace
