// zelmora-cli report end to end: formats, exit statuses, styles and provenance; --style on mass
// and --version --verbose.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_cli.h"

namespace {

constexpr const char* kTwoGood =
    "name,formula,C,H,N,ion,mz,solvate\n"
    "Paracetamol,C8H9NO,66.65,6.99,9.72,[M+H]+,136.0760,\n"
    "Failing amide,C8H9NO,71.61,6.71,10.36,,,none\n";
constexpr const char* kOneBad =
    "name,formula,C,H\n"
    "Benzene,C6H6,92.26,7.74\n"
    "Bad,(C6H6,92,7\n";

TEST(ReportCli, ExitStatusesFormatsAndStyles) {
  const struct {
    std::vector<std::string> Args;
    std::string Stdin;
    int Status;
    std::string OutHas;
    std::string Err;  // all of stderr
  } rows[] = {
      // A compound outside a tolerance is a result: exit 0.
      {{"report", "-"},
       kTwoGood,
       0,
       "\n2 compounds, 1 pass, 1 fails EA by 0.52 % C\n\nComputed with zelmora-cli 1.0\n",
       ""},
      {{"report", "--style", "rsc", "-"},
       kTwoGood,
       0,
       "EA (solvate): Found: C, 66.7; H, 7.0; N, 9.7. C8H9NO\u00B70.5H2O requires C, 66.6; H, "
       "7.0; N, 9.7%.\n",
       ""},
      {{"report", "--style=wiley", "-"},
       kTwoGood,
       0,
       "HRMS: HRMS (ESI): m/z calcd for C8H10NO [M+H]+ 136.0757, found 136.0760.\n",
       ""},
      {{"report", "--ea-tolerance", "0.6", "-"}, kTwoGood, 0, "\n2 compounds, 2 pass\n", ""},
      {{"report", "--ms-tolerance", "2", "-"},
       kTwoGood,
       0,
       "\n2 compounds, 0 pass, 2 fail (HRMS by 2.28 ppm; EA by 0.52 % C)\n",
       ""},
      // A row that cannot be read: its message, and exit 1.
      {{"report", "-"},
       kOneBad,
       1,
       "\n2 compounds, 1 pass, 1 could not be read\n",
       "zelmora-cli: line 3: Please, check brackets!\n"},
      {{"report", "--json", "-"},
       kOneBad,
       1,
       "\"error\":\"Please, check brackets!\"",
       "zelmora-cli: line 3: Please, check brackets!\n"
       "zelmora-cli: 2 compounds, 1 pass, 1 could not be read\n"},
      {{"report", "--csv", "-"},
       kOneBad,
       1,
       "\n3,Bad,(C6H6,,,,,,,,,,,\"Please, check brackets!\"\n",
       "zelmora-cli: line 3: Please, check brackets!\n"
       "zelmora-cli: 2 compounds, 1 pass, 1 could not be read\n"},
      {{"report", "--markdown", "-"},
       kOneBad,
       1,
       "| 2 | Benzene | C6H6 | 78.114 |",
       "zelmora-cli: line 3: Please, check brackets!\n"},
      {{"report", "--latex", "-"},
       kOneBad,
       1,
       "\\documentclass{article}\n% Computed with",
       "zelmora-cli: line 3: Please, check brackets!\n"},
      {{"report", "--html", "-"},
       kOneBad,
       1,
       "<!DOCTYPE html>\n<!--\n  Computed with",
       "zelmora-cli: line 3: Please, check brackets!\n"},
      {{"report", "-"},
       "formula,Carbon\n",
       1,
       "Error: line 1: unknown column 'Carbon'",
       "zelmora-cli: line 1: unknown column 'Carbon'; the columns are name, formula, solvate, "
       "ion, mz, source and element symbols (C, H, N, S, Cl, ...)\n"},
      {{"report", "/nonexistent_zelmora/list.csv"},
       "",
       1,
       "",
       "zelmora-cli: cannot open /nonexistent_zelmora/list.csv\n"},
      // Usage errors.
      {{"report", "--style", "nature", "-"},
       "",
       2,
       "",
       "zelmora-cli: --style must be one of acs, rsc, wiley, not \"nature\"\n"
       "zelmora-cli: Try 'zelmora-cli report --help'.\n"},
      {{"report", "--ea-tolerance", "abc", "-"},
       "",
       2,
       "",
       "zelmora-cli: --ea-tolerance must be a number from 0 to 5, not \"abc\"\n"
       "zelmora-cli: Try 'zelmora-cli report --help'.\n"},
      {{"report", "--csv", "--json", "-"}, "", 2, "", ""},
      {{"report"},
       "",
       2,
       "",
       "zelmora-cli: missing FILE\nzelmora-cli: Try 'zelmora-cli report --help'.\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.Args));
    const TCliRun run = RunCli(row.Args, row.Stdin);
    EXPECT_EQ(run.Status, row.Status);
    if (!row.Err.empty() || row.Status != 2) {
      EXPECT_EQ(run.Err, row.Err);
    }
    EXPECT_NE(run.Out.find(row.OutHas), std::string::npos) << run.Out;
  }
  // The same input gives the same bytes.
  EXPECT_EQ(RunCli({"report", "--json", "-"}, kTwoGood).Out,
            RunCli({"report", "--json", "-"}, kTwoGood).Out);
}

TEST(ReportCli, MassSpeaksEachStyleAndVersionSaysWhatItComputesWith) {
  const std::vector<std::string> mass = {"mass",    "C8H9NO",   "--ion",  "[M+H]+",
                                         "--found", "136.0760", "--style"};
  const struct {
    const char* Style;
    const char* Sentence;
  } styles[] = {
      {"acs", "\nHRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.\n"},
      {"RSC", "\nHRMS (ESI): m/z calcd for C8H10NO [M+H]+ 136.0757, found 136.0760.\n"},
      {"wiley", "\nHRMS (ESI): m/z calcd for C8H10NO [M+H]+ 136.0757, found 136.0760.\n"},
  };
  for (const auto& style : styles) {
    SCOPED_TRACE(style.Style);
    std::vector<std::string> args = mass;
    args.push_back(style.Style);
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find(style.Sentence), std::string::npos) << run.Out;
  }
  // chn's advice sentence in each style, in the text and in the JSON.
  const struct {
    const char* Style;
    const char* Sentence;
  } ea[] = {
      {"acs",
       "Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, 6.99; "
       "N, 9.72."},
      {"rsc",
       "Found: C, 66.7; H, 7.0; N, 9.7. C8H9NO\u00B70.5H2O requires C, 66.6; H, 7.0; N, 9.7%."},
      {"wiley",
       "elemental analysis calcd (%) for C8H9NO\u00B70.5H2O: C 66.65, H 6.99, N 9.72; found: C "
       "66.65, H 6.99, N 9.72."},
  };
  for (const auto& style : ea) {
    SCOPED_TRACE(style.Style);
    const std::vector<std::string> chn = {"chn",      "C8H9NO", "-C",   "66.65",         "-H",
                                          "6.99",     "-N",     "9.72", "--advice-only", "--style",
                                          style.Style};
    const TCliRun text = RunCli(chn);
    EXPECT_EQ(text.Status, 0) << text.Err;
    EXPECT_NE(text.Out.find(std::string("\n") + style.Sentence + "\n"), std::string::npos)
        << text.Out;
    std::vector<std::string> json = chn;
    json.push_back("--json");
    EXPECT_NE(RunCli(json).Out.find(std::string("\"journal\":\"") + style.Sentence + "\""),
              std::string::npos);
  }

  const TCliRun verbose = RunCli({"--version", "--verbose"});
  EXPECT_EQ(verbose.Status, 0);
  EXPECT_EQ(verbose.Out.rfind("zelmora-cli 1.0\nComputed with zelmora-cli 1.0\nElement table: ", 0),
            0u)
      << verbose.Out;
  for (const char* line :
       {" (IUPAC 2021 abridged weights; AME2020 isotope masses; IUPAC representative isotopic "
        "compositions)\n",
        "\nElectron mass: 0.000548579909065 Da (CODATA 2018)\n",
        "\nEA tolerance: 0.4 %; sigma: 0.1 %\nHRMS tolerance: 5 ppm\nCombining threshold: 0.5 "
        "Da\nStyle: ACS\n"})
    EXPECT_NE(verbose.Out.find(line), std::string::npos) << verbose.Out;
  EXPECT_EQ(RunCli({"--version"}).Out, "zelmora-cli 1.0\n");
}

}  // namespace
