// zelmora-cli from the outside: whole outputs and exit statuses.

#include <gtest/gtest.h>

#include <cstdlib>

#include "run_cli.h"
#include "tests/support/comma_locale.h"

namespace {

// Stdout is compared whole, so a changed space or line order fails here. The first line gives C, H
// and N even at 0.00, the second list just the elements in the formula. By hand: 6 × 12.011 + 6 ×
// 1.008 = 78.114, and 72.066 / 78.114 = 92.26 % C.
TEST(ZelmoraCli, ChnPrintsTheCalculatedLineReportAndWeight) {
  const TCliRun run = RunCli({"chn", "C6H6"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "CHN calc.: C: 92.26; H: 7.74; N: 0.00;\n"
            "Calculated (C6 H6 ): \n"
            "  C: 92.26; H: 7.74; \n"
            "Molecular Weight: 78.114\n"
            "Monoisotopic Mass: 78.0470\n");
  EXPECT_EQ(run.Err, "");
}

// A formula that needed interpreting still gives its result on stdout with status 0, and the note
// about how it was read goes to stderr. The one refusal here is a formula charge given together
// with an ion.
TEST(ZelmoraCli, ChargedLabelledAndAbbreviatedFormulasSayHowTheyWereRead) {
  const TCliRun sulfate = RunCli({"chn", "SO4 2-"});
  EXPECT_EQ(sulfate.Status, 0);
  // The percentages leave the electrons out: 32.06 / 96.056 = 33.38 % S. The monoisotopic mass has
  // them in, and m/z is that mass over the size of the charge: 95.9528 / 2 = 47.9764.
  EXPECT_EQ(sulfate.Out,
            "CHN calc.: C: 0.00; H: 0.00; N: 0.00;\nCalculated (S1 O4 ): \n"
            "  S: 33.38; O: 66.62; \nMolecular Weight: 96.057\n"
            "Monoisotopic Mass: 95.9528\nm/z: 47.9764\n");
  EXPECT_EQ(sulfate.Err,
            "zelmora-cli: SO4 2- was read as SO4 with charge 2-.\n"
            "zelmora-cli: With charge 2- the weights are those of the atoms plus 2 electrons "
            "(0.0011 Da); the C, H and N percentages are those of the atoms.\n");
  // As JSON: the weight the memo prints, 32.06 + 4 × 15.999 and two electrons, and the charge.
  const TCliRun json = RunCli({"chn", "SO4^2-", "--json"});
  // The comma after the number is part of the search: it pins the last digit, so 96.0571 would not
  // match.
  EXPECT_NE(json.Out.find("\"molecular_weight\":96.057,"), std::string::npos) << json.Out;
  EXPECT_NE(json.Out.find("\"charge\":-2"), std::string::npos) << json.Out;
  const TCliRun acetate = RunCli({"mass", "Pd(OAc)2", "--threshold", "1"});
  EXPECT_EQ(acetate.Status, 0);
  EXPECT_EQ(acetate.Err, "zelmora-cli: Read OAc as C2H3O2.\n");
  const TCliRun withIon = RunCli({"mass", "NH4+", "--ion", "[M+H]+"});
  EXPECT_EQ(withIon.Status, 1);
  EXPECT_NE(
      withIon.Err.find("The formula already carries a charge: leave out the ion or the charge"),
      std::string::npos);
  const TCliRun table = RunCli({"abbreviations"});
  EXPECT_EQ(table.Status, 0);
  // starts_with fixes the heading and the first row; the rows below are searched with a leading
  // newline, so that a match begins at the start of a line.
  EXPECT_TRUE(table.Out.starts_with("Name   Formula     Meaning\nMe     CH3         methyl\n"));
  EXPECT_NE(table.Out.find("\nOAc    C2H3O2      acetate\n"), std::string::npos);
  EXPECT_NE(table.Out.find("\nPr     C3H7        propyl (also praseodymium: "), std::string::npos);
}

// 0 is a result, also one with a note; 1 a formula or found value that cannot be used; 2 a command
// line wrong in itself; 3 an element table that cannot be opened. Refusals leave stdout empty,
// save C6H6 with 1e-310: its calculated report is already out when the found value overflows (100
// × 72.066 / 1e-310 is about 7E313, above the largest double, about 1.8E308).
TEST(ZelmoraCli, ExitStatusesTellWhatWentWrong) {
  const std::string missing = "/nonexistent_zelmora/ptable.dat";
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Out;  // exact
    std::string Err;  // a part of it
  } cases[] = {
      {{"chn", "CH3Xx"}, 1, "", "Undefined atom: X\nzelmora-cli: Undefined atom: x\n"},
      {{"chn", "CuSO4*5H2O"},
       0,
       "CHN calc.: C: 0.00; H: 0.00; N: 0.00;\nCalculated (Cu1 S1 O4 ): \n"
       "  Cu: 39.82; S: 20.09; O: 40.10; \nMolecular Weight: 159.602\n"
       "Monoisotopic Mass: 158.8813\n",
       "zelmora-cli: The formula was read up to \"CuSO4\"; \"*5H2O\" was not read.\n"},
      {{"chn", ""}, 1, "", "The formula has no atoms: there is nothing to calculate!\n"},
      {{"chn", "C8H9NO", "-C", "abc"}, 1, "", "Found C is not a number: abc\n"},
      {{"chn", "2H2O"},
       1,
       "",
       "Number of fragments should follow the fragment! For hydrogen-2 write [2H].\n"},
      {{"chn", "(H2O"}, 1, "", "Please, check brackets!\n"},
      {{"chn", "C6H6", "-C", "1e-310"},
       1,
       "CHN calc.: C: 92.26; H: 7.74; N: 0.00;\nCalculated (C6 H6 ): \n  C: 92.26; H: 7.74; \n"
       "Molecular Weight: 78.114\nMonoisotopic Mass: 78.0470\n",
       "Floating point overflow\n"},
      {{}, 2, "", "zelmora-cli: missing command\nzelmora-cli: Try 'zelmora-cli --help'.\n"},
      {{"frobnicate"}, 2, "", "zelmora-cli: unknown command 'frobnicate'\n"},
      {{"chn"},
       2,
       "",
       "zelmora-cli: missing FORMULA\nzelmora-cli: Try 'zelmora-cli chn --help'.\n"},
      {{"chn", "C6H6", "-C"}, 2, "", "zelmora-cli: option '-C' requires an argument\n"},
      {{"chn", "C6H6", "extra"}, 2, "", "zelmora-cli: extra operand 'extra'\n"},
      {{"chn", "C6H6", "--table", missing}, 3, "", "Cannot open file " + missing + "\n"},
  };
  for (const auto& c : cases) {
    // back() on an empty vector is undefined, and one row has no arguments, hence the test first.
    SCOPED_TRACE(c.Args.empty() ? "(none)" : c.Args.back());
    const TCliRun run = RunCli(c.Args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
  }
}

TEST(ZelmoraCli, HelpGoesToStdout) {
  // The vectors are spelled out because a nested brace list has no type to deduce in a range-for.
  // One argument asks for the program's own help, which must list chn; two ask for the help of
  // chn.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"chn", "--help"}}) {
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(
        run.Out.find(args.size() == 1 ? "  chn " : "Usage: zelmora-cli chn [OPTIONS] FORMULA"),
        std::string::npos)
        << run.Out;
    EXPECT_EQ(run.Err, "");
  }
}

TEST(ZelmoraCli, DecimalSeparatorComesFromTheNumericLocale) {
  const TCliRun plain = RunCli({"chn", "CH1.5"});
  EXPECT_NE(plain.Out.find("Calculated (C1 H1.5 ): "), std::string::npos) << plain.Out;
  const std::string comma_locale = ztest::UseCommaLocale();
  ::setenv("LC_ALL", comma_locale.c_str(), 1);
  const TCliRun comma = RunCli({"chn", "CH1.5"});
  ::unsetenv("LC_ALL");
  EXPECT_NE(comma.Out.find("Calculated (C1 H1,5 ): "), std::string::npos) << comma.Out;
  // 12.011 / (12.011 + 1.5 × 1.008) = 88.82 %: the typed 1.5 is still read as one and a half, and
  // the comma shows up in the output alone.
  EXPECT_NE(comma.Out.find("C: 88,82"), std::string::npos) << comma.Out;
}

// Formulas as they are pasted from a word processor, a web page or a Windows editor, and the
// point a chemist types for a hydrate dot. Weights by hand from ptable.dat: H 1.0080, O 15.999,
// C 12.011, Cu 63.546, S 32.06.
TEST(ZelmoraCli, ReadsPastedTextAndSaysWhatAPointWasReadAs) {
  const std::string water = "Molecular Weight: 18.015\n";  // 2 × 1.008 + 15.999
  const std::string kD =
      "zelmora-cli: D is hydrogen-2 (2.0141 Da): one isotope in the pattern, and hydrogen in the "
      "C, H and N percentages.\n";
  const struct {
    std::string Name;
    std::vector<std::string> Args;
    std::string Stdin;
    std::string OutHas;
    std::string Err;  // all of it
  } rows[] = {
      {"subscript digits", {"chn", "H\u2082O"}, "", water, ""},
      {"subscripts after a group",
       {"chn", "(H\u2082O)\u2082"},
       "",
       "Molecular Weight: 36.03\n",
       ""},
      {"no-break space", {"chn", "H2\u00A0O"}, "", water, ""},
      {"thin and narrow spaces", {"chn", "H\u20092\u202FO"}, "", water, ""},
      {"byte-order mark of a batch", {"chn", "-"}, "\uFEFFH2O\r\nC6H6\r\n", "# H2O\n", ""},
      {"byte-order mark, JSON", {"chn", "--json", "-"}, "\uFEFFH2O\n", "{\"formula\":\"H2O\",", ""},
      // 63.546 + 32.06 + 4.5 × 15.999 + 2 × 1.008 + 15.999: the meaning stays, the note tells
      {"ASCII hydrate point",
       {"chn", "CuSO4.5H2O"},
       "",
       "Molecular Weight: 185.6165\n",
       "zelmora-cli: The formula was read as O4.5; for a hydrate write CuSO4\u00B75H2O.\n"},
      // 63.546 + 32.06 + 4 × 15.999 + 5 × 18.015
      {"the hydrate dot itself", {"chn", "CuSO4\u00B75H2O"}, "", "Molecular Weight: 249.677\n", ""},
      // 12.011 + 4 × 2.01410177784 + 15.999 = 36.06640711136
      {"nuclide masses to 3 decimals", {"chn", "CD3OD"}, "", "Molecular Weight: 36.066\n", kD},
      {"the same in mass", {"mass", "CD3OD"}, "", "Average Mass: 36.066\n", kD},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const TCliRun run = RunCli(row.Args, row.Stdin);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find(row.OutHas), std::string::npos) << run.Out;
    // Equality, not a search: a note too many fails as well as a missing one, and "" demands an
    // empty stderr.
    EXPECT_EQ(run.Err, row.Err);
  }
  // The batch's first line is H2O, whole: the mark is neither shown nor read.
  const TCliRun batch = RunCli({"chn", "-"}, "\uFEFFH2O\n");
  // rfind with position 0 tries the match at the start alone, so this means "begins with". 2.016 /
  // 18.015 = 11.19 % H.
  EXPECT_EQ(batch.Out.rfind("# H2O\nCHN calc.: C: 0.00; H: 11.19; N: 0.00;\n", 0), 0u) << batch.Out;
}

}  // namespace
