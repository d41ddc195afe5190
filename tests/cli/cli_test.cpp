// zelmora-cli from the outside: whole outputs and exit statuses.

#include <gtest/gtest.h>

#include <cstdlib>

#include "run_cli.h"
#include "tests/support/comma_locale.h"

namespace {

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

TEST(ZelmoraCli, ChargedLabelledAndAbbreviatedFormulasSayHowTheyWereRead) {
  const TCliRun sulfate = RunCli({"chn", "SO4 2-"});
  EXPECT_EQ(sulfate.Status, 0);
  EXPECT_EQ(sulfate.Out,
            "CHN calc.: C: 0.00; H: 0.00; N: 0.00;\nCalculated (S1 O4 ): \n"
            "  S: 33.38; O: 66.62; \nMolecular Weight: 96.0570971598181\n"
            "Monoisotopic Mass: 95.9528\nm/z: 47.9764\n");
  EXPECT_EQ(sulfate.Err,
            "zelmora-cli: SO4 2- was read as SO4 with charge 2-.\n"
            "zelmora-cli: With charge 2- the weights are those of the atoms plus 2 electrons "
            "(0.0011 Da); the C, H and N percentages are those of the atoms.\n");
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
  EXPECT_TRUE(table.Out.starts_with("Name   Formula     Meaning\nMe     CH3         methyl\n"));
  EXPECT_NE(table.Out.find("\nOAc    C2H3O2      acetate\n"), std::string::npos);
  EXPECT_NE(table.Out.find("\nPr     C3H7        propyl (also praseodymium: "), std::string::npos);
}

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
    SCOPED_TRACE(c.Args.empty() ? "(none)" : c.Args.back());
    const TCliRun run = RunCli(c.Args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
  }
}

TEST(ZelmoraCli, HelpGoesToStdout) {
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
  EXPECT_NE(comma.Out.find("C: 88,82"), std::string::npos) << comma.Out;
}

}  // namespace
