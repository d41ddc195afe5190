// zelmora-cli chn with the solvent list: solvates whose found values are worked out here from
// their composition must come out of the candidate table at deviation 0.00.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace {

// The shipped table's masses, in a file of the test's own.
class ChnSolvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ofstream file(TablePath());
    file << "Symbol Mass Name\n"
            "H 1.008 Hydrogen\n"
            "C 12.011 Carbon\n"
            "N 14.007 Nitrogen\n"
            "O 15.999 Oxygen\n"
            "S 32.06 Sulfur\n"
            "Cl 35.45 Chlorine\n";
  }
  static void TearDownTestSuite() { std::filesystem::remove(TablePath()); }
  static std::string TablePath() {
    return (std::filesystem::temp_directory_path() /
            ("zelmora_chn_cli_" + std::to_string(::getpid()) + ".dat"))
        .string();
  }

  static TCliRun Chn(std::vector<std::string> args) {
    args.insert(args.begin(), "chn");
    args.push_back("--table");
    args.push_back(TablePath());
    return RunCli(args);
  }

  // -C, -H and -N with the percentages of the composition, 4 decimals, as an analysis of the
  // pure solvate would report them.
  static std::vector<std::string> Found(const std::map<std::string, double>& counts) {
    const std::map<std::string, double> masses = {{"H", 1.008},  {"C", 12.011}, {"N", 14.007},
                                                  {"O", 15.999}, {"S", 32.06},  {"Cl", 35.45}};
    double total = 0.0;
    for (const auto& [symbol, count] : counts) total += count * masses.at(symbol);
    std::vector<std::string> args;
    for (const char* symbol : {"C", "H", "N"}) {
      const auto found = counts.find(symbol);
      const double mass = found == counts.end() ? 0.0 : found->second * masses.at(symbol);
      char text[32];
      std::snprintf(text, sizeof text, "%.4f", mass / total * 100.0);
      args.push_back(std::string("-") + symbol);
      args.push_back(text);
    }
    return args;
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  }

  // The candidate rows of the table, best first: the lines after the header.
  static std::vector<std::string> TableRows(const std::string& out) {
    const std::vector<std::string> lines = Lines(out);
    std::vector<std::string> rows;
    bool inTable = false;
    for (const std::string& line : lines) {
      if (inTable) rows.push_back(line);
      if (line.rfind("Composition_", 0) == 0) inTable = true;
    }
    return rows;
  }

  // The row of `text`, "" when the table does not list it.
  static std::string RowOf(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows)
      if (row.rfind(text + ".", 0) == 0) return row;
    return "";
  }

  // The deviation column of a table row: what follows the C/H/N part and its dots.
  static std::string DeviationOf(const std::string& row) {
    const std::size_t end = row.rfind(';');
    if (end == std::string::npos) return "";
    const std::size_t begin = row.find_first_not_of('.', end + 1);
    return begin == std::string::npos ? "" : row.substr(begin);
  }
};

const char* const kParacetamolPrecursorLines =
    "CHN calc.: C: 71.09; H: 6.71; N: 10.36;\n"
    "Calculated (C8 H9 N1 O1 ): \n"
    "  C: 71.09; H: 6.71; N: 10.36; O: 11.84; \n"
    "Molecular Weight: 135.166\n"
    "Delta molecular weight (C): 9.0020\n"
    "Delta molecular weight (H): -5.3806\n"
    "Delta molecular weight (N): 8.9389\n";

// The advice with water alone: the verdict, the hemihydrate (C 66.647, H 6.9916, N 9.7154 by
// hand), the rival explanations, then the compound alone, and the sentence of the first.
const char* const kHemihydrateAdvice =
    "\n"
    "C8H9NO\u00B70.5H2O (0.5 Water) explains the found values, probability 1.00: C +0.00, H "
    "+0.00, N +0.00\n"
    "Explanations, best first; p = probability; d = found - calcd; ok: every |d| <= 0.40 %; "
    "sigma 0.10 %\n"
    "           p  evidence          C      H      N      dC     dH     dN   Formula (what it "
    "adds)\n"
    " 1. ok  1.00  consistent    66.65   6.99   9.72   +0.00  +0.00  +0.00   C8H9NO\u00B70.5H2O "
    "(0.5 Water)\n"
    " 2. --  0.00  inconsistent  66.68   6.30   9.72   -0.03  +0.69  +0.00   C8H9NO (6.2 % "
    "residue)\n"
    " 3. --  0.00  inconsistent  63.56   6.00   9.27   +3.09  +0.99  +0.45   C8H9NO2 (+O)\n"
    " 4. --  0.00  inconsistent  69.41   5.82  11.56   -2.76  +1.17  -1.84   C7H7NO (-CH2)\n"
    " 5. --  0.00  inconsistent  71.09   6.71  10.36   -4.44  +0.28  -0.64   C8H9NO (as it is)\n"
    "Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, 6.99; "
    "N, 9.72.\n";

// The three single-element estimates of the water, worked by hand: 0.49970 from C (deviation
// 0.0045 %), 0.49700 from H (0.0225 %), 0.49619 from N (0.0292 %).
TEST_F(ChnSolvents, HemihydrateWithWaterAlone) {
  const TCliRun run =
      Chn({"C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72", "--solvents", "Water"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out, std::string(kParacetamolPrecursorLines) + kHemihydrateAdvice +
                         "\n"
                         "Composition________CHN______________________Deviation\n"
                         "C8H9NO (H2O)0.50...C:66.65;H:6.99;N:9.72;...0.00\n"
                         "C8H9NO (H2O)0.50...C:66.67;H:6.99;N:9.72;...0.02\n"
                         "C8H9NO (H2O)0.50...C:66.68;H:6.99;N:9.72;...0.03\n");

  // The table beside the executable holds the same masses.
  const TCliRun shipped =
      RunCli({"chn", "C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72", "--solvents", "Water"});
  EXPECT_EQ(shipped.Status, 0) << shipped.Err;
  const std::vector<std::string> rows = TableRows(shipped.Out);
  ASSERT_FALSE(rows.empty()) << shipped.Out;
  EXPECT_EQ(rows[0], "C8H9NO (H2O)0.50...C:66.65;H:6.99;N:9.72;...0.00");

  // Every default solvent: exact triples of other solvents come first, the water is still
  // listed at 0.00.
  const TCliRun all = Chn({"C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72"});
  EXPECT_EQ(all.Status, 0) << all.Err;
  EXPECT_EQ(all.Out.rfind(kParacetamolPrecursorLines, 0), 0u) << all.Out;
  EXPECT_EQ(DeviationOf(RowOf(TableRows(all.Out), "C8H9NO (H2O)0.50")), "0.00") << all.Out;
}

// Solvates worked out by hand. With only their own solvents checked the true solvate is the
// best candidate; with the whole default list (and the added row) it is still listed at 0.00,
// though exact triples of other solvents may tie with it.
TEST_F(ChnSolvents, TableListsTheTrueSolvate) {
  const struct {
    const char* Name;
    std::map<std::string, double> Counts;
    std::string Solvents;  // the solvents of the solvate
    std::string Add;       // and a row to add, if any
    std::string Solvate;
  } cases[] = {
      {"hemihydrate", {{"C", 8}, {"H", 10}, {"N", 1}, {"O", 1.5}}, "Water", "", "C8H9NO (H2O)0.50"},
      {"water and DCM",
       {{"C", 8.25}, {"H", 10.5}, {"N", 1}, {"O", 1.5}, {"Cl", 0.5}},
       "Water,DCM",
       "",
       "C8H9NO (CH2Cl2)0.25 (H2O)0.50"},
      {"water, DCM and methanol",
       {{"C", 8.35}, {"H", 10.9}, {"N", 1}, {"O", 1.6}, {"Cl", 0.5}},
       "Methanol,DCM,Water",
       "",
       "C8H9NO (CH2Cl2)0.25 (CH4O)0.10 (H2O)0.50"},
      {"dimethyl sulfoxide",
       {{"C", 9}, {"H", 12}, {"N", 1}, {"O", 1.5}, {"S", 0.5}},
       "DMSO",
       "",
       "C8H9NO (C2H6OS)0.50"},
      {"added acetone",
       {{"C", 9.5}, {"H", 12}, {"N", 1}, {"O", 1.5}},
       "none",
       "Acetone=CH3COCH3",
       "C8H9NO (C3H6O)0.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = {"C8H9NO"};
    const std::vector<std::string> found = Found(c.Counts);
    args.insert(args.end(), found.begin(), found.end());
    if (!c.Add.empty()) args.insert(args.end(), {"--add", c.Add});

    std::vector<std::string> own = args;
    own.insert(own.end(), {"--solvents", c.Solvents});
    const TCliRun alone = Chn(own);
    EXPECT_EQ(alone.Status, 0) << alone.Err;
    const std::vector<std::string> rows = TableRows(alone.Out);
    ASSERT_FALSE(rows.empty()) << alone.Out;
    EXPECT_EQ(rows[0].substr(0, c.Solvate.size() + 1), c.Solvate + ".") << alone.Out;
    EXPECT_EQ(DeviationOf(rows[0]), "0.00") << rows[0];

    const TCliRun everything = Chn(args);
    EXPECT_EQ(everything.Status, 0) << everything.Err;
    const std::string row = RowOf(TableRows(everything.Out), c.Solvate);
    EXPECT_EQ(DeviationOf(row), "0.00") << everything.Out;
  }
}

// Added rows take their place in the list by name, which orders the solvents of a mixture.
TEST_F(ChnSolvents, AddedRowsKeepNameOrder) {
  std::vector<std::string> args = {"C8H9NO"};
  const std::vector<std::string> found =
      Found({{"C", 8.75}, {"H", 11.5}, {"N", 1}, {"O", 1.75}});  // 0.5 water, 0.25 acetone
  args.insert(args.end(), found.begin(), found.end());
  args.insert(args.end(), {"--solvents", "Water", "--add", ""});
  const struct {
    const char* Add;
    const char* Solvate;
  } cases[] = {
      {"Acetone=CH3COCH3", "C8H9NO (C3H6O)0.25 (H2O)0.50"},
      {"Zeton=CH3COCH3", "C8H9NO (H2O)0.50 (C3H6O)0.25"},
      {"water=CH3COCH3", "C8H9NO (H2O)0.50 (C3H6O)0.25"},  // equal names: after the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Add);
    args.back() = c.Add;
    const TCliRun run = Chn(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> rows = TableRows(run.Out);
    ASSERT_FALSE(rows.empty()) << run.Out;
    EXPECT_EQ(rows[0].substr(0, std::string(c.Solvate).size() + 1), std::string(c.Solvate) + ".");
    EXPECT_EQ(DeviationOf(rows[0]), "0.00") << rows[0];
  }
}

// Without solvents there is no table; the advice has the rivals and the compound alone, and
// nothing explains the values.
TEST_F(ChnSolvents, NoSolventNoTable) {
  const TCliRun run =
      Chn({"C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72", "--solvents", "none"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind(std::string(kParacetamolPrecursorLines) +
                              "\n"
                              "No listed solvent, residue or formula change explains the found "
                              "values within the analyser's repeatability: check the formula and "
                              "the sample\n",
                          0),
            0u)
      << run.Out;
  EXPECT_NE(run.Out.find("C8H9NO (as it is)\n"
                         "Anal. Calcd for C8H9NO: C, 71.09; H, 6.71; N, 10.36. Found: C, 66.65; "
                         "H, 6.99; N, 9.72.\n"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Out.find("Composition_"), std::string::npos);
}

// The advice as JSON, with the program's own element table: the first suggestion's sentence
// is the hemihydrate's, its numbers those of the text.
TEST(ChnAdvice, JsonOfTheHemihydrate) {
  const TCliRun run = RunCli({"chn", "C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72",
                              "--solvents", "Water", "--json"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const nlohmann::json json = nlohmann::json::parse(run.Out);
  ASSERT_TRUE(json.contains("lines"));
  EXPECT_EQ(json["molecular_weight"], 135.166);
  const nlohmann::json& best = json["advice"].at(0);
  EXPECT_EQ(best["journal"],
            "Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, "
            "6.99; N, 9.72.");
  ASSERT_EQ(best["solvents"].size(), 1u);
  EXPECT_EQ(best["solvents"][0]["name"], "Water");
  EXPECT_EQ(best["solvents"][0]["formula"], "H2O");
  EXPECT_EQ(best["solvents"][0]["amount"], 0.5);
  EXPECT_NEAR(best["solvents"][0]["fitted_amount"].get<double>(), 0.4996, 1e-4);
  EXPECT_NEAR(best["calcd"]["C"].get<double>(), 96.088 / 144.1735 * 100, 1e-9);
  EXPECT_NEAR(best["delta"]["N"].get<double>(), 9.72 - 14.007 / 144.1735 * 100, 1e-9);
  EXPECT_EQ(best["within_tolerance"], true);
  EXPECT_EQ(best["exactly_determined"], false);
  EXPECT_EQ(json["advice"].at(1)["solvents"].size(), 0u);
  // Only the measured elements: C and H found, N not.
  const TCliRun partial =
      RunCli({"chn", "C8H9NO", "-C", "66.65", "-H", "6.99", "--solvents", "Water", "--json"});
  const nlohmann::json first = nlohmann::json::parse(partial.Out)["advice"].at(0);
  EXPECT_FALSE(first["calcd"].contains("N"));
  EXPECT_FALSE(first["delta"].contains("N"));
  EXPECT_EQ(first["journal"],
            "Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99. Found: C, 66.65; H, 6.99.");
}

// --advice-only leaves out the table and nothing else; --json gives the verdict and, per row,
// its kind, evidence and probability, a residue's percentage and a formula change.
TEST_F(ChnSolvents, AdviceOnlyAndTheVerdictInJson) {
  const std::vector<std::string> args = {"C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72"};
  const TCliRun full = Chn(args);
  std::vector<std::string> only = args;
  only.push_back("--advice-only");
  const TCliRun advice = Chn(only);
  EXPECT_EQ(advice.Status, 0) << advice.Err;
  const std::size_t table = full.Out.find("\nComposition_");
  ASSERT_NE(table, std::string::npos);
  EXPECT_EQ(advice.Out, full.Out.substr(0, table));  // up to the empty line before it

  only.push_back("--json");
  const TCliRun json = Chn(only);
  ASSERT_EQ(json.Status, 0) << json.Err;
  const nlohmann::json value = nlohmann::json::parse(json.Out);
  EXPECT_EQ(value["verdict"]["kind"], "solvate");
  EXPECT_EQ(value["verdict"]["line"].get<std::string>().rfind(
                "C8H9NO\u00B70.5H2O (0.5 Water) explains the found values, probability 0.", 0),
            0u);
  const nlohmann::json& rows = value["advice"];
  EXPECT_EQ(rows[0]["kind"], "solvate");
  EXPECT_EQ(rows[0]["evidence"], "consistent");
  EXPECT_GT(rows[0]["probability"].get<double>(), 0.5);
  std::set<std::string> kinds;
  for (const nlohmann::json& row : rows) {
    kinds.insert(row["kind"].get<std::string>());
    EXPECT_EQ(row.contains("residue_percent"), row["kind"] == "residue");
    EXPECT_EQ(row.contains("formula_change"), row["kind"] == "formula");
    EXPECT_TRUE(row["evidence"] == "consistent" || row["evidence"] == "exact-fit" ||
                row["evidence"] == "inconsistent");
  }
  EXPECT_TRUE(kinds.count("compound"));

  // Without solvents the rivals are what is left: the residue and the formula changes.
  const TCliRun rivals = Chn({"C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72", "--solvents",
                              "none", "--advice-only", "--json"});
  const nlohmann::json rival = nlohmann::json::parse(rivals.Out);
  EXPECT_EQ(rival["verdict"]["kind"], "unexplained");
  bool residue = false, formula = false;
  for (const nlohmann::json& row : rival["advice"]) {
    if (row["kind"] == "residue") {
      residue = true;
      EXPECT_EQ(row["residue_percent"], 6.2);
    }
    if (row["kind"] == "formula" && row["formula_change"] == "+O") {
      formula = true;
      EXPECT_EQ(row["formula"], "C8H9NO2");
    }
  }
  EXPECT_TRUE(residue);
  EXPECT_TRUE(formula);
}

// Other elements found (-e), amounts fixed by NMR (--fix), and a typed 0 that is a
// measurement; the settling measurement in JSON.
TEST_F(ChnSolvents, OtherElementsFixedAmountsAndTypedZeros) {
  const TCliRun sulfur = Chn({"C15H14N2O2S", "-C", "62.92", "-H", "4.93", "-N", "9.78", "-e", "S=9",
                              "-e", "S=11.20", "--solvents", "Water", "--advice-only"});
  EXPECT_EQ(sulfur.Status, 0) << sulfur.Err;
  EXPECT_NE(sulfur.Out.find("Anal. Calcd for C15H14N2O2S: C, 62.92; H, 4.93; N, 9.78; S, 11.20. "
                            "Found: C, 62.92; H, 4.93; N, 9.78; S, 11.20.\n"),
            std::string::npos)
      << sulfur.Out;
  // The delta lines keep C, H and N.
  EXPECT_EQ(sulfur.Out.find("Delta molecular weight (S)"), std::string::npos);

  const std::vector<std::string> found =
      Found({{"C", 8.25}, {"H", 10.5}, {"N", 1}, {"O", 1.5}, {"Cl", 0.5}});  // ·0.25CH2Cl2·0.5H2O
  std::vector<std::string> fix = {"C8H9NO", "--fix", "dcm=0.25", "--advice-only", "--json"};
  fix.insert(fix.end(), found.begin(), found.end());
  const TCliRun fixed = Chn(fix);
  ASSERT_EQ(fixed.Status, 0) << fixed.Err;
  const nlohmann::json first = nlohmann::json::parse(fixed.Out)["advice"].at(0);
  EXPECT_EQ(first["formula"], "C8H9NO\u00B70.25CH2Cl2\u00B70.5H2O");
  EXPECT_EQ(first["solvents"][0]["name"], "DCM");
  EXPECT_EQ(first["solvents"][0]["fixed"], true);
  EXPECT_EQ(first["solvents"][0]["amount"], 0.25);

  // An N-free compound with -N 0: N is measured and printed.
  const TCliRun zero = Chn({"C13H18O2", "-C", "75.69", "-H", "8.80", "-N", "0", "--advice-only"});
  EXPECT_NE(zero.Out.find("H, 8.80; N, 0.00.\n"), std::string::npos) << zero.Out;

  // Ursolic acid with ¼ water and ¼ methanol: ambiguous, settled by ¹H NMR.
  const TCliRun ambiguous = Chn({"C30H48O3", "-C", "77.43", "-H", "10.63", "--solvents",
                                 "Water,Methanol", "--advice-only", "--json"});
  const nlohmann::json settle = nlohmann::json::parse(ambiguous.Out)["settle"];
  EXPECT_TRUE(settle["element"].is_null());
  EXPECT_EQ(settle["nmr"][1], "0.5 CH4O: 1.5 H at 3.49 ppm in CDCl3, 3.16 in DMSO-d6");

  const struct {
    std::vector<std::string> Options;
    int Status;
    std::string Err;
  } refused[] = {
      {{"-e", "S"}, 2, "zelmora-cli: -e needs SYMBOL=PERCENT, not 'S'\n"},
      {{"-e", "C=3"}, 2, "zelmora-cli: -e C=3: give C with -C\n"},
      {{"-e", "S=150"}, 2, "zelmora-cli: -e S must be a number from 0 to 100, not \"150\"\n"},
      {{"-e", "Xx=1"}, 1, "zelmora-cli: -e Xx: the element table has no Xx\n"},
      {{"--fix", "DCM"}, 2, "--fix needs NAME=AMOUNT"},
      {{"--fix", "DCM=0"}, 2, "--fix DCM must be a number above 0 up to 3"},
      {{"--fix", "Pentane=0.5"}, 2, "unknown solvent 'Pentane' in --fix"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(::testing::PrintToString(c.Options));
    std::vector<std::string> args = {"C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TCliRun run = Chn(args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
  }
}

// --tolerance decides what passes and how the amount is stated; --sigma is shown and must be
// above 0.
TEST_F(ChnSolvents, ToleranceAndSigma) {
  const std::vector<std::string> found = Found({{"C", 8}, {"H", 9.6}, {"N", 1}, {"O", 1.3}});
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"C8H9NO", "--solvents", "Water"};
    args.insert(args.end(), found.begin(), found.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return Chn(args);
  };
  const TCliRun loose = run({});
  EXPECT_NE(loose.Out.find("   C8H9NO\u00B70.33H2O (0.33 Water)\n"), std::string::npos)
      << loose.Out;
  const TCliRun tight = run({"--tolerance", "0.1", "--sigma", "0.2"});
  EXPECT_NE(tight.Out.find("ok: every |d| <= 0.10 %; sigma 0.20 %"), std::string::npos)
      << tight.Out;
  EXPECT_NE(tight.Out.find("   C8H9NO\u00B70.3H2O (0.3 Water)\n"), std::string::npos) << tight.Out;
  for (const char* sigma : {"0", "-1", "abc"}) {
    SCOPED_TRACE(sigma);
    EXPECT_EQ(run({"--sigma", sigma}).Status, 2);
  }
  EXPECT_EQ(run({"--tolerance", "-0.1"}).Status, 2);
}

// Pure nitrogen with 100 % N found: its N coefficient is 1.0 × 14.007 − 14.007 = 0, so N gives
// no estimate and the search goes on; C gives 0.64 by hand, H a negative amount.
TEST_F(ChnSolvents, ZeroCoefficientGivesNoEstimateAndTheTableFollows) {
  const TCliRun run = Chn({"C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "100", "--solvents", "none",
                           "--add", "Nitrogen=N"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  EXPECT_NE(run.Out.find("\nC8H9NO (N)0.64..."), std::string::npos) << run.Out;
}

TEST_F(ChnSolvents, BadSolventOptions) {
  const struct {
    std::vector<std::string> Options;
    int Status;
    std::string Err;  // a part of it
  } cases[] = {
      {{"--solvents", "Foo"},
       2,
       "zelmora-cli: unknown solvent 'Foo' in --solvents; the solvents are "
       "Acetonitrile, Benzene, Chloroform, DCM, DMF, DMSO, Ethanol, Ether, "
       "Methanol, Toluene, Water, all or none\n"},
      {{"--solvents", "Water,Foo"}, 2, "unknown solvent 'Foo'"},
      {{"--solvents", "Water,,DCM"}, 2, "unknown solvent ''"},
      {{"--solvents", ""}, 2, "unknown solvent ''"},
      {{"--solvents", "Foo", "--add", "Foo=H2O2"}, 0, ""},
      {{"--solvents", "Bar", "--add", "Foo=H2O2"}, 2, "Water, Foo, all or none\n"},
      {{"--add", "Acetone"}, 2, "NAME=FORMULA"},
      {{"--add", "=H2O"}, 1, "Please, fill the fields!"},
      {{"--add", "Acetone="}, 1, "Please, fill the fields!"},
      {{"--add", "X=(H2O"}, 1, "Please, check brackets!"},
      {{"--add", "X=CH3Q"}, 1, "Undefined atom: Q"},
      {{"--add", "X=H2O)"},
       1,
       "zelmora-cli: --add X=H2O): The formula was read up to \"H2O\"; \")\" was not read.\n"},
      {{"--add", "Nothing= "}, 1, "The formula has no atoms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Options));
    std::vector<std::string> args = {"C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TCliRun run = Chn(args);
    EXPECT_EQ(run.Status, c.Status);
    if (c.Status == 0) {
      EXPECT_NE(run.Out.find("Composition_"), std::string::npos) << run.Out;
      EXPECT_EQ(run.Err, "");
    } else {
      EXPECT_EQ(run.Out, "");
      EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
    }
  }
}

}  // namespace
