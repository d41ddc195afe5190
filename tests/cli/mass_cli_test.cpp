// zelmora-cli mass from the outside: whole outputs, exit statuses, the CSV rows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_cli.h"
#include "tests/support/comma_locale.h"

namespace {

// Runs the mass command as a child process through RunCli and compares its exit status, standard
// output and standard error with values worked out by hand or given by another program. Two
// sources of atoms are used: the shipped element table for real molecules, and a tiny table that
// the fixture writes before a test and removes after it, handed over with --table. SplitLines cuts
// an output into rows without their newlines, so tests can look at single rows or the last ones.
// Size assertions come before fixed indexes, because a failed run may print nothing.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Three made-up elements whose eight combinations lie 0.004 to 1 Da apart.
class MassCliTest : public ::testing::Test {
 protected:
  // The columns are symbol, atomic mass and name, then pairs of isotope mass and percentage. No
  // has no pairs on purpose: it is a known element whose pattern cannot be calculated, which the
  // exit status test needs.
  void SetUp() override {
    // The process number in the name keeps test processes that run at the same time from
    // overwriting or removing each other's table.
    Table = (std::filesystem::temp_directory_path() /
             ("zelmora_mass_cli_" + std::to_string(::getpid()) + ".dat"))
                .string();
    // The unnamed stream is closed at the end of this statement, so the whole table is on disk
    // before a test starts the program.
    std::ofstream(Table) << "Symbol Mass Name Isotopes\n"
                            "P 10.4 Made-up 10 60 11 40\n"
                            "Q 20.3 Made-up 20 70 21.004 30\n"
                            "R 30.2 Made-up 30 80 31.013 20\n"
                            "No 259 Nobelium\n";
  }
  void TearDown() override { std::filesystem::remove(Table); }

  std::string Table;
};

TEST_F(MassCliTest, GlucoseWithTheShippedTable) {
  const TCliRun run = RunCli({"mass", "C6H12O6"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::vector<std::string> lines = SplitLines(run.Out);
  // Stops the test here when rows are missing, since the checks below index up to lines[5].
  ASSERT_GE(lines.size(), 6u);
  // 6 × 12 + 12 × 1.0078250319 + 6 × 15.9949146193; 6 × 12.011 + 12 × 1.0080 + 6 × 15.999;
  // the isotopes' abundance-weighted means 12.0107359, 1.0079408 and 15.9994049: 180.1561340.
  EXPECT_EQ(lines[0], "Monoisotopic Mass: 180.0634");
  EXPECT_EQ(lines[1], "Average Mass: 180.156");
  EXPECT_EQ(lines[2], "Mean Mass (pattern): 180.1561");
  EXPECT_EQ(lines[3], "Threshold %: 0.001");
  EXPECT_EQ(lines[4], "Mass          %");
  // The first peak row is checked from both ends, so the number of blanks between the columns does
  // not matter here. Glucose's base peak is its monoisotopic one, hence the same 180.0634 as in
  // the first line.
  EXPECT_EQ(lines[5].substr(0, 8), "180.0634");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 8), "100.0000");
}

// What a mass spectrometrist checks first, against the exact pattern (IsoSpec fed the shipped
// table, and the compositions one by one): 1,4-dibromobenzene's base peak is 79Br81Br at its
// centroid, not the heaviest isotopologue of its group; Ru3(CO)12 has its 634.656 peak at
// 37.4 % of the base peak; a 44 kDa protein needs no raised threshold.
TEST_F(MassCliTest, PatternsAChemistChecksAgainstTheExactDistribution) {
  // Mass and Intensity have to match in one and the same row. Threshold is kept as text because it
  // is compared with a whole printed line, digits included.
  const struct {
    const char* Formula;
    double Mass;       // within 1 mDa
    double Intensity;  // percent of the base peak, within 0.05 points
    const char* Threshold;
  } cases[] = {
      {"C6H4Br2", 235.8659, 100.0, "0.001"},
      {"C12O12Ru3", 634.656, 37.4, "0.001"},
      // IsoSpec fed the shipped table: 44289.4733 at 99.9952 % of 44288.4710.
      {"C2000H3000N500O600S20", 44289.4733, 99.9952, "0.001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    const TCliRun run = RunCli({"mass", c.Formula});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = SplitLines(run.Out);
    const std::string threshold = std::string("Threshold %: ") + c.Threshold;
    // The line is searched for, not taken from a fixed position, and the entire line must match:
    // 0.0010 or a raised value would fail.
    EXPECT_NE(std::find(lines.begin(), lines.end(), threshold), lines.end()) << run.Out;
    bool found = false;
    for (std::size_t i = 0; i < lines.size() && !found; ++i) {
      // Header lines start with a word, so strtod gives 0 for them and they cannot match a wanted
      // mass; no separate step to skip them is needed.
      const double mass = std::strtod(lines[i].c_str(), nullptr);
      // The intensity column starts at character 14: "Mass" and ten blanks stand before the % of
      // the heading, and "60.0000" and seven blanks before a value. The offset has to follow the
      // layout if the column width changes, and it needs lines of at least 14 characters.
      const double intensity = std::strtod(lines[i].c_str() + 14, nullptr);
      found = std::fabs(mass - c.Mass) <= 0.001 && std::fabs(intensity - c.Intensity) <= 0.05;
    }
    EXPECT_TRUE(found) << run.Out.substr(0, 400);
  }
}

// The mean of PQR's pattern: 10 × 0.6 + 11 × 0.4 + 20 × 0.7 + 21.004 × 0.3 + 30 × 0.8 +
// 31.013 × 0.2 = 60.9038, where the table's atomic masses give 60.9.
TEST_F(MassCliTest, PrintsTheWindowsTableOrEveryPeakAsCsv) {
  // Rows come in falling intensity, not by mass. Without options the three combinations near 61
  // merge: 0.224 + 0.144 + 0.084 = 0.452 is the largest group, so 60 gets 0.336 / 0.452 = 74.3363
  // %. With --no-combine the largest single peak is 60 itself, and 61 gets 0.224 / 0.336 = 66.6667
  // %. The "Threshold %" line stays at 0.001 throughout: it is not the distance in daltons set by
  // --threshold.
  const struct {
    std::vector<std::string> Options;
    std::string Out;
  } cases[] = {
      {{"--threshold", "2.5"},
       "Monoisotopic Mass: 60.0000\nAverage Mass: 60.9\nMean Mass (pattern): 60.9038\n"
       "Threshold %: 0.001\nMass          %\n61.3611       100.0000\n60.0000       50.6024\n"},
      {{},
       "Monoisotopic Mass: 60.0000\nAverage Mass: 60.9\nMean Mass (pattern): 60.9038\n"
       "Threshold %: 0.001\nMass          %\n61.0037       100.0000\n60.0000       74.3363\n"
       "62.0092       41.5929\n63.0170       5.3097\n"},
      {{"--no-combine"},
       "Monoisotopic Mass: 60.0000\nAverage Mass: 60.9\nMean Mass (pattern): 60.9038\n"
       "Threshold %: 0.001\nMass          %\n60.0000       100.0000\n61.0000       66.6667\n"
       "61.0040       42.8571\n62.0040       28.5714\n61.0130       25.0000\n"
       "62.0130       16.6667\n62.0170       10.7143\n63.0170       7.1429\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Options));
    std::vector<std::string> args{"mass", "PQR", "--table", Table};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(run.Err, "");
  }

  // The same grouping as the first case above, now with six decimals. From 63.017 down, 2.5 Da
  // reaches to 60.517, so everything but the peak at 60 falls into one group.
  const TCliRun csv = RunCli({"mass", "PQR", "--table", Table, "--csv", "--threshold", "2.5"});
  EXPECT_EQ(csv.Status, 0) << csv.Err;
  const std::vector<std::string> rows = SplitLines(csv.Out);
  // One heading and two groups; the summary lines of the text form must not appear in the CSV.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "mass,intensity");
  // The heavier group's centroid: (63.017 × 0.024 + 62.017 × 0.036 + 62.013 × 0.056 +
  // 62.004 × 0.096 + 61.013 × 0.084 + 61.004 × 0.144 + 61 × 0.224) / 0.664 = 61.3611446...
  EXPECT_EQ(rows[1], "61.361145,100.000000");
  // 0.336 / 0.664 of the largest = 50.6024096..., to 6 decimals.
  EXPECT_EQ(rows[2], "60.000000,50.602410");
}

// Status 1 stands for a formula or ion that cannot be worked with, 2 for a wrongly written command
// line, and 3 for an element table that cannot be opened. Scripts can tell these apart without
// reading the message, so a new kind of failure should fit one of them.
TEST_F(MassCliTest, ExitStatusesTellWhatWentWrong) {
  // The folder does not exist either, so opening the file fails whatever rights the test runs
  // with.
  const std::string missing = "/nonexistent_zelmora/ptable.dat";
  const struct {
    std::vector<std::string> Args;
    int Status;
    // Being only a part, it leaves room for the program's prefix and further messages. P0 and P0Q
    // look alike but differ: with no other atom the formula is called empty, while with Q beside
    // it the zero count is what gets reported.
    std::string Err;  // a part of it
  } cases[] = {
      {{"mass", "U", "--table", Table}, 1, "Undefined atom: U\n"},
      {{"mass", "NoU", "--table", Table}, 1, "Isotopes are not defined for: No\n"},
      {{"mass", "P0Q", "--table", Table},
       1,
       "The count of P must be a whole number from 1 to 32767, not 0\n"},
      {{"mass", "P0", "--table", Table},
       1,
       "The formula has no atoms: there is nothing to calculate!\n"},
      {{"mass", "P1.5", "--table", Table},
       1,
       "The count of P must be a whole number from 1 to 32767, not 1.5\n"},
      {{"mass", "(P", "--table", Table}, 1, "Please, check brackets!\n"},
      {{"mass", "C32767H32767N32767O32767S32767", "--no-combine"},
       1,
       "The isotope pattern has more than 1000000 peaks: combine them at a wider threshold "
       "(0.5 Da, say) to see it\n"},
      {{"mass", "PQR", "--table", Table, "--ion", "[M+P"},
       1,
       "The closing bracket ']' of the ion is missing\n"},
      {{"mass", "PQR", "--table", Table, "--ion", "[M+H]+"},
       1,
       "The adduct H holds an undefined atom: H\n"},
      {{"mass"}, 2, "zelmora-cli mass"},
      {{"mass", "P", "--threshold"}, 2, "zelmora-cli: option '--threshold' requires an argument\n"},
      {{"mass", "P", "Q"}, 2, "zelmora-cli: extra operand 'Q'\n"},
      {{"mass", "P", "--table", missing}, 3, "Cannot open file " + missing + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const TCliRun run = RunCli(c.Args);
    EXPECT_EQ(run.Status, c.Status);
    // A failed run leaves standard output empty, so a script that reads it never takes an error
    // for a result.
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
  }
}

TEST_F(MassCliTest, HelpNamesTheCommand) {
  // The number of arguments tells the two cases apart: one is the program's own help, which must
  // list the command, two is the help of mass itself.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"mass", "--help"}}) {
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(
        run.Out.find(args.size() == 1 ? "  mass " : "Usage: zelmora-cli mass [OPTIONS] FORMULA"),
        std::string::npos)
        << run.Out;
    // The options are looked for only in the help of mass; the general help is not required to
    // name them.
    if (args.size() == 1) continue;
    for (const char* option :
         {"--threshold DALTONS", "--no-combine", "--csv", "--json", "--table FILE", "--ion ION",
          "--found MZ", "--source LABEL", "--tolerance PPM", "--profile", "--resolution R"})
      EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
}

// Paracetamol protonated: m/z 136.075690 by hand (135.068414 + 1.007825 − 0.000549), the found
// 136.0760 is (136.0760 − 136.075690) / 136.075690 × 10^6 = 2.28 ppm off.
TEST_F(MassCliTest, JsonOfAnIonWithAFoundMassToCharge) {
  const TCliRun run =
      RunCli({"mass", "C8H9NO", "--ion", "[M+H]+", "--found", "136.0760", "--json"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  const nlohmann::json json = nlohmann::json::parse(run.Out);
  // Both the calculated and the found m/z go into this figure, so a slip in the electron's mass,
  // about 4 ppm here, would show at once.
  EXPECT_NEAR(json.at("ppm").get<double>(), 2.28, 0.1);
  EXPECT_EQ(json.at("hrms"),
            "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.");
  EXPECT_EQ(json.at("within_tolerance"), true);
  EXPECT_EQ(json.at("ion"), "[M+H]+");
  EXPECT_EQ(json.at("ion_formula"), "C8H10NO");
  EXPECT_EQ(json.at("charge"), 1);
  EXPECT_NEAR(json.at("mz").get<double>(), 136.075690, 2e-5);
  // The monoisotopic, average and mean masses stay those of the neutral molecule even when an ion
  // is chosen; mz, average_mz, most_abundant_mass and the peaks belong to the ion.
  EXPECT_NEAR(json.at("monoisotopic_mass").get<double>(), 135.068414, 2e-6);
  // 8 × 12.011 + 9 × 1.0080 + 14.007 + 15.999
  EXPECT_NEAR(json.at("average_mass").get<double>(), 135.166, 1e-9);
  EXPECT_NEAR(json.at("most_abundant_mass").get<double>(), 136.075690, 2e-5);
  // The peaks are the ion's, at m/z, relative to the base peak: the monoisotopic one.
  const nlohmann::json& peaks = json.at("peaks");
  ASSERT_GE(peaks.size(), 3u);
  EXPECT_NEAR(peaks[0].at("mass").get<double>(), 136.075690, 2e-5);
  // Compared exactly: the base peak is the reference for the others, so it has to be 100 and not
  // merely close to it.
  EXPECT_EQ(peaks[0].at("intensity").get<double>(), 100.0);
  for (const auto& peak : peaks) EXPECT_LE(peak.at("intensity").get<double>(), 100.0);

  // 8 × 12.011 + 10 × 1.0080 + 14.007 + 15.999 − me; the pattern's mean 135.1634622 (the
  // isotopes' abundance-weighted means).
  EXPECT_NEAR(json.at("average_mz").get<double>(), 136.173451, 1e-6);
  EXPECT_NEAR(json.at("mean_mass").get<double>(), 135.163462, 2e-6);
  EXPECT_EQ(json.at("found_ion"), "[M+H]+");
  EXPECT_NEAR(json.at("found_mz_calculated").get<double>(), 136.075690, 2e-5);
  // The ion was given with --ion, so there is no choice of a default to explain.
  EXPECT_FALSE(json.contains("found_note"));

  // The molecule itself: mz is its monoisotopic mass, charge 0, but the found m/z is compared
  // with the radical cation that EI gives, 135.068414 − 0.000549 = 135.067865: (135.0690 −
  // 135.067865) / 135.067865 × 10^6 = 8.40 ppm.
  const TCliRun neutral = RunCli(
      {"mass", "C8H9NO", "--found", "135.0690", "--source", "EI", "--tolerance", "3", "--json"});
  EXPECT_EQ(neutral.Status, 0) << neutral.Err;
  EXPECT_EQ(neutral.Err, "");
  const nlohmann::json molecule = nlohmann::json::parse(neutral.Out);
  EXPECT_EQ(molecule.at("charge"), 0);
  EXPECT_EQ(molecule.at("ion"), "M");
  EXPECT_NEAR(molecule.at("mz").get<double>(), 135.068414, 2e-6);
  // Without an ion there is no average m/z, and the key is left out instead of being filled with a
  // neutral value.
  EXPECT_FALSE(molecule.contains("average_mz"));
  EXPECT_EQ(molecule.at("found_ion"), "[M]+\xE2\x80\xA2");
  EXPECT_NEAR(molecule.at("found_mz_calculated").get<double>(), 135.067865, 2e-6);
  EXPECT_NEAR(molecule.at("ppm").get<double>(), 8.40, 0.01);
  // 8.40 ppm is beyond the 3 ppm asked for. The status above is still 0: a poor match is a result,
  // not a failure of the command.
  EXPECT_EQ(molecule.at("within_tolerance"), false);
  EXPECT_EQ(molecule.at("hrms"),
            "HRMS (EI) m/z: [M]+\xE2\x80\xA2 Calcd for C8H9NO 135.0679; Found 135.0690.");
  EXPECT_NEAR(molecule.at("peaks")[0].at("mass").get<double>(), 135.068414, 2e-6);
}

// The found m/z of paracetamol as each source reports it, the chosen ion winning.
TEST_F(MassCliTest, AFoundMassToChargeIsComparedWithAnIon) {
  const std::string radical = "[M]+\xE2\x80\xA2";
  // The source picks the ion only when --ion is absent; otherwise it just labels the sentence, as
  // the sodium adduct under EI shows. Without --source the label is ESI. "[M]+." and the form with
  // the radical sign give the same label, whereas a plain "[M]+" is printed as typed, without the
  // sign.
  const struct {
    std::vector<std::string> Options;
    std::string Line;
    std::string Sentence;
    std::string Err;
  } cases[] = {
      // (135.0679 − 135.0678653) / 135.0678653 × 10^6
      {{"--found", "135.0679", "--source", "EI"},
       "Found m/z: 135.0679; error: 0.26 ppm, within 5 ppm",
       "HRMS (EI) m/z: " + radical + " Calcd for C8H9NO 135.0679; Found 135.0679.",
       ""},
      {{"--found", "136.0760", "--source", "ESI"},
       "Found m/z: 136.0760; error: 2.28 ppm, within 5 ppm",
       "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.",
       "zelmora-cli: No ion was chosen: the found m/z is compared with [M+H]+, the default for "
       "ESI\n"},
      // (158.0577 − 158.0576353) / 158.0576353 × 10^6
      {{"--found", "158.0577", "--source", "EI", "--ion", "[M+Na]+"},
       "Found m/z: 158.0577; error: 0.41 ppm, within 5 ppm",
       "HRMS (EI) m/z: [M + Na]+ Calcd for C8H9NNaO 158.0576; Found 158.0577.",
       ""},
      {{"--found", "135.0679", "--ion", "[M]+."},
       "Found m/z: 135.0679; error: 0.26 ppm, within 5 ppm",
       "HRMS (ESI) m/z: " + radical + " Calcd for C8H9NO 135.0679; Found 135.0679.",
       ""},
      {{"--found", "135.0679", "--ion", radical, "--source", "EI"},
       "Found m/z: 135.0679; error: 0.26 ppm, within 5 ppm",
       "HRMS (EI) m/z: " + radical + " Calcd for C8H9NO 135.0679; Found 135.0679.",
       ""},
      {{"--found", "135.0679", "--ion", "[M]+", "--source", "EI"},
       "Found m/z: 135.0679; error: 0.26 ppm, within 5 ppm",
       "HRMS (EI) m/z: [M]+ Calcd for C8H9NO 135.0679; Found 135.0679.",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Options));
    std::vector<std::string> args{"mass", "C8H9NO"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Only the ESI default is announced; the radical cation taken for EI goes without a message.
    EXPECT_EQ(run.Err, c.Err);
    const std::vector<std::string> lines = SplitLines(run.Out);
    // Keeps size() - 2 from wrapping round when a failed run printed fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.Line);
    EXPECT_EQ(lines.back(), c.Sentence);
  }
  // A table without hydrogen cannot make the default [M+H]+; EI's radical cation needs none.
  const TCliRun noHydrogen = RunCli({"mass", "PQR", "--table", Table, "--found", "61"});
  EXPECT_EQ(noHydrogen.Status, 1);
  EXPECT_EQ(noHydrogen.Err,
            "zelmora-cli: The default ion [M+H]+ for ESI: The adduct H holds an undefined atom: "
            "H\n");
  // The radical cation is only an electron lighter than the molecule, so this table suffices. Its
  // m/z is 60 − 0.000549 = 59.999451, so 60 lies some 9 ppm off, yet the status is 0.
  EXPECT_EQ(RunCli({"mass", "PQR", "--table", Table, "--found", "60", "--source", "EI"}).Status, 0);
}

TEST_F(MassCliTest, ProfileAsCsvRows) {
  const TCliRun run = RunCli({"mass", "C8H9NO", "--profile", "--resolution", "10000", "--csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::vector<std::string> rows = SplitLines(run.Out);
  // A profile is a sampled curve, not a list of peaks, so many rows are expected; the width
  // measured below depends on samples close to the half height.
  ASSERT_GT(rows.size(), 50u);
  EXPECT_EQ(rows[0], "mz,intensity");
  std::vector<std::pair<double, double>> samples;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::size_t comma = rows[i].find(',');
    samples.emplace_back(std::stod(rows[i].substr(0, comma)), std::stod(rows[i].substr(comma + 1)));
  }
  const auto top =
      std::max_element(samples.begin(), samples.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_NEAR(top->first, 135.0684, 0.002);
  // The curve is scaled so that its highest sample, not a point between samples, is 100.
  EXPECT_NEAR(top->second, 100.0, 1e-9);
  // The width at half height, between the samples that cross 50 % on either side: m/R.
  auto left = top;
  while (left != samples.begin() && left->second > 50) --left;
  // Both walks stop at the ends of the data, so an iterator is never read outside it. Afterwards
  // left and right stand on the first sample at or below 50 on their side, with a higher neighbour
  // towards the top.
  auto right = top;
  while (right + 1 != samples.end() && right->second > 50) ++right;
  // Straight line between a, at or below 50, and b, above it. With a = (135.060, 40) and b =
  // (135.070, 60) the crossing is 135.060 + 10 / 20 × 0.010 = 135.065.
  const auto cross = [](const auto& a, const auto& b) {
    return a.first + (50 - a.second) / (b.second - a.second) * (b.first - a.first);
  };
  // 135.0684 / 10000 = 0.0135. The fifth allowed either way, 0.0108 to 0.0162, covers the sampling
  // and the straight-line crossing.
  EXPECT_NEAR(cross(*right, *(right - 1)) - cross(*left, *(left + 1)), 0.0135, 0.0135 * 0.2);
}

TEST_F(MassCliTest, TheTableTakesTheLocalesSeparatorAndCsvKeepsThePoint) {
  ::setenv("LC_ALL", ztest::UseCommaLocale().c_str(), 1);
  // The option is typed with a point although the locale uses a comma: the reading accepts it,
  // while the printed numbers follow the locale.
  const TCliRun table = RunCli({"mass", "PQR", "--table", Table, "--threshold", "2.5"});
  const TCliRun csv = RunCli({"mass", "PQR", "--table", Table, "--csv"});
  ::unsetenv("LC_ALL");
  EXPECT_EQ(table.Out,
            "Monoisotopic Mass: 60,0000\nAverage Mass: 60,9\nMean Mass (pattern): 60,9038\n"
            "Threshold %: 0,001\nMass          %\n61,3611       100,0000\n"
            "60,0000       50,6024\n");
  // A decimal comma would split one number into two CSV fields, so these rows ignore the locale.
  // at() throws when the row is missing, which fails the test instead of reading past the end.
  EXPECT_EQ(SplitLines(csv.Out).at(1), "61.003690,100.000000");
}

}  // namespace
