/*
 * Checks the wording of the advice, from single numbers up to the whole memo. The decimal
 * separator is shared state: a test that sets a comma puts the point back at its end, or later
 * tests would print differently. VerdictLine composes its sentence from the verdict's kind and row
 * indices, while AdviceLines prints the stored verdict line and adds notes, table and journal
 * sentence.
 */
#include "fit/advice_sentence.h"

#include <gtest/gtest.h>

#include "chem/numbers.h"

namespace {

TEST(AmountText, TwoDecimalsAtMostWithoutTrailingZeros) {
  const struct {
    double Amount;
    const char* Text;
  } cases[] = {{0.5, "0.5"}, {0.25, "0.25"}, {1 / 3.0, "0.33"}, {2 / 3.0, "0.67"},
               {2, "2"},     {0.05, "0.05"}, {1.5, "1.5"},      {4 / 3.0, "1.33"}};
  // The comma is set to show that AmountText ignores it: the expected texts keep their point.
  SetDecimalSeparator(',');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(AmountText(c.Amount), c.Text);
  }
  SetDecimalSeparator('.');
}

// Deltas as a referee works them from the printed values: 75.88 against 75.9693... (75.97).
TEST(PrintedDelta, TheDifferenceOfThePrintedValues) {
  EXPECT_EQ(PrintedDelta(75.88, 168.154 / 221.344 * 100), "-0.09");
  EXPECT_EQ(PrintedDelta(71.49, 71.09), "+0.40");
  // 13.125 is an exact tie in binary and must round up; rounding half to even would print 13.12
  // and give +0.00.
  EXPECT_EQ(PrintedDelta(13.125, 13.12), "+0.01");  // 13.13 - 13.12
  // 6.324 prints as 6.32, so the difference is zero and takes a plus; the raw difference, -0.004,
  // would be negative.
  EXPECT_EQ(PrintedDelta(6.32, 6.324), "+0.00");
  SetDecimalSeparator(',');
  // Unlike AmountText, PrintedDelta follows the separator.
  EXPECT_EQ(PrintedDelta(6.0, 6.5), "-0,50");
  SetDecimalSeparator('.');
}

TEST(JournalSentence, MeasuredElementsInOrderWithAPoint) {
  SetDecimalSeparator(',');
  // The sentence keeps its point under a comma setting. Ties round up here too: 4.925 gives 4.93
  // and 11.125 gives 11.13.
  EXPECT_EQ(JournalSentence("C15H14N2O2S", {"C", "H", "N", "S"}, {62.9249, 4.925, 9.7849, 11.2},
                            {62.9, 4.95, 9.8, 11.125}),
            "Anal. Calcd for C15H14N2O2S: C, 62.92; H, 4.93; N, 9.78; S, 11.20. Found: C, 62.90; "
            "H, 4.95; N, 9.80; S, 11.13.");
  SetDecimalSeparator('.');
}

// Builds a suggestion with the fields common to all kinds. ResiduePercent and FormulaChange stay
// at their defaults, so a test that needs them sets them afterwards. The short Journal text
// carries the formula, which lets a test recognise whose sentence was printed.
TSuggestion Row(TAdviceKind kind, const std::string& formula, const std::string& names,
                double probability, std::vector<double> calcd) {
  TSuggestion s;
  s.Kind = kind;
  s.Formula = formula;
  s.Names = names;
  s.Probability = probability;
  s.Calcd = std::move(calcd);
  s.Evidence = TEvidence::Consistent;
  s.WithinTolerance = true;
  s.Journal = "Anal. Calcd for " + formula + ".";
  return s;
}

// All cases share one advice, and only the verdict's kind and rows change between them. Rows are
// indices into Suggestions, so the order of the Row calls matters. Deltas come from printed
// values: for the solvate, H is 6.99 - 6.99 = +0.00 although 6.9916 was calculated, and for the
// residue, C is 66.65 - 67.54 = -0.89.
TEST(VerdictLine, EachKindInItsWords) {
  TSolvateAdvice advice;
  // Elements, Found and each Calcd are parallel: index 0 is C and index 1 is H throughout.
  advice.Elements = {"C", "H"};
  advice.Found = {66.65, 6.99};
  advice.Suggestions = {
      Row(TAdviceKind::Solvate, "C8H9NO\u00B70.5H2O", "0.5 Water", 0.934, {66.647, 6.9916}),
      Row(TAdviceKind::Compound, "C8H9NO", "as it is", 0.02, {71.09, 6.71}),
      Row(TAdviceKind::Residue, "C8H9NO", "5.0 % residue", 0.61, {67.5355, 6.3745}),
      Row(TAdviceKind::Formula, "C9H11NO", "+CH2", 0.55, {72.45, 7.43}),
  };
  // These two fields repeat what Names says in the same rows, "5.0 % residue" and "+CH2", and have
  // to stay in step with it.
  advice.Suggestions[2].ResiduePercent = 5.0;
  advice.Suggestions[3].FormulaChange = "+CH2";
  const struct {
    TVerdictKind Kind;
    std::vector<std::size_t> Rows;
    std::string Line;
  } cases[] = {
      {TVerdictKind::Passes, {1}, "C8H9NO passes as it is: C -4.44, H +0.28"},
      {TVerdictKind::Solvate,
       {0},
       "C8H9NO\u00B70.5H2O (0.5 Water) explains the found values, probability 0.93: C +0.00, H "
       "+0.00"},
      {TVerdictKind::Residue,
       {2},
       "The sample may hold 5.0 % of a non-combustible residue, probability 0.61: C -0.89, H "
       "+0.62"},
      {TVerdictKind::Formula,
       {3},
       "The formula may be C9H11NO (+CH2), probability 0.55: C -5.80, H -0.44"},
      {TVerdictKind::Ambiguous,
       {0, 2},
       "Ambiguous: C8H9NO\u00B70.5H2O (0.5 Water, probability 0.93) or C8H9NO (5.0 % residue, "
       "probability 0.61)"},
      {TVerdictKind::Unexplained,
       {},
       "No listed solvent, residue or formula change explains the found values within the "
       "analyser's repeatability: check the formula and the sample"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VerdictName(c.Kind));
    advice.Verdict.Kind = c.Kind;
    advice.Verdict.Rows = c.Rows;
    EXPECT_EQ(VerdictLine(advice), c.Line);
  }
}

// The memo: an empty line, the verdict, the notes, two headers, the rows, the sentence.
TEST(AdviceLines, VerdictFirstThenTheRows) {
  TSolvateAdvice advice;
  advice.Elements = {"C", "H"};
  advice.Found = {66.65, 6.99};
  advice.Suggestions = {
      Row(TAdviceKind::Solvate, "C8H9NO\u00B70.5H2O", "0.5 Water", 0.934, {66.647, 6.9916})};
  // An equivalent is appended to its suggestion's line and adds no line of its own.
  advice.Suggestions[0].Equivalents = {{"C8H9NO\u00B70.25C2H6O", "0.25 Ethanol"}};
  // A placeholder is enough, because the line is printed as stored and not composed again from
  // kind and rows.
  advice.Verdict.Line = "the verdict";
  advice.Notes = {"a note"};
  advice.Journal = advice.Suggestions[0].Journal;
  const std::vector<std::string> lines = AdviceLines(advice, 0.4, 0.1);
  // Stops the test here on a wrong count, since the checks below index up to lines[6].
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "the verdict");
  EXPECT_EQ(lines[2], "a note");
  EXPECT_EQ(lines[3],
            "Explanations, best first; p = probability; d = found - calcd; ok: every |d| <= 0.40 "
            "%; sigma 0.10 %");
  EXPECT_EQ(lines[4],
            "           p  evidence          C      H      dC     dH   Formula (what it adds)");
  // Five lines come before the first suggestion: the empty one, the verdict, one note and two
  // headers. The row is therefore lines[5].
  EXPECT_EQ(advice.SuggestionLines, 5u);
  EXPECT_EQ(lines[5],
            " 1. ok  0.93  consistent    66.65   6.99   +0.00  +0.00   C8H9NO\u00B70.5H2O (0.5 "
            "Water)  (same atoms: C8H9NO\u00B70.25C2H6O, 0.25 Ethanol)");
  EXPECT_EQ(lines[6], advice.Journal);
}

}  // namespace
