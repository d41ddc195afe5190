// Hostile input through zelmora-cli, end to end: every row must end with a result or a clear
// message and its exit status, within a time and memory bound (a hang or runaway guard, not a
// speed measurement: the benchmarks measure speed). The figures are printed for the record.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/support/sanitizer_slowdown.h"

namespace {

// Generous, so that a loaded machine never fails a row; a hang or a runaway still does.
constexpr double kMaxSeconds = 10.0;
// In kB, the unit of MaxRssKb, so 1 GB. Unlike the time bound it is not stretched by
// kSanitizerSlowdown.
constexpr long kMaxRssKb = 1024L * 1024L;

// One command with its input and its expected end. Status also selects the stream in which Expect
// is looked for.
struct THostileRow {
  std::string Name;
  std::vector<std::string> Args;
  std::string Stdin;
  int Status;
  std::string Expect;  // a part of stdout (status 0) or of stderr (otherwise); "" for none
};

// The checks are EXPECTs, so a bad row does not stop the rows after it.
void RunRows(const std::vector<THostileRow>& rows) {
  for (const THostileRow& row : rows) {
    SCOPED_TRACE(row.Name);
    const TCliRun run = RunCli(row.Args, row.Stdin);
    // Printed before the checks, so a failing row has its figures in the log too.
    std::printf("[ hostile ] %-44s exit %d  %7.3f s  %8ld kB\n", row.Name.c_str(), run.Status,
                run.Seconds, run.MaxRssKb);
    EXPECT_EQ(run.Signal, 0);
    EXPECT_EQ(run.Status, row.Status) << run.Err.substr(0, 300);
    const std::string& where = row.Status == 0 ? run.Out : run.Err;
    // An empty Expect is found at position 0 and passes. The texts are cut in the message, since
    // inputs and outputs here can be very long.
    EXPECT_NE(where.find(row.Expect), std::string::npos)
        << "expected \"" << row.Expect.substr(0, 80) << "\" in \"" << where.substr(0, 300) << "\"";
    if (row.Status != 0) {
      EXPECT_FALSE(run.Err.empty());
    }
    EXPECT_LT(run.Seconds, kMaxSeconds * kSanitizerSlowdown);
    EXPECT_LT(run.MaxRssKb, kMaxRssKb);
  }
}

TEST(HostileInput, Formulas) {
  // Long formulas go through stdin with "-": on Linux a single argument may not exceed 128 KiB.
  // The NUL row needs stdin as well, as an argument ends at its first NUL, and its std::string is
  // given the length 7 so that the NUL does not cut it. The two 301-digit multipliers are finite
  // alone, but 1E300 × 1E300 is beyond a double.
  RunRows({
      {"1 MB of C", {"chn", "-"}, std::string(1 << 20, 'C'), 0, "Calculated (C1048576 ): "},
      {"100 000 nested brackets",
       {"chn", "-"},
       std::string(100000, '(') + "H" + std::string(100000, ')'),
       1,
       "nested too deeply"},
      {"100 000 open brackets",
       {"chn", "-"},
       std::string(100000, '('),
       1,
       "Please, check brackets!"},
      {"(H)1e400: no exponent in counts", {"chn", "(H)1e400"}, "", 1, "Undefined atom: e"},
      {"C1e308H1e308", {"chn", "C1e308H1e308"}, "", 1, "Undefined atom: e"},
      {"C.: no atoms", {"chn", "C."}, "", 1, "The formula has no atoms"},
      {"100 000 nested square and curly brackets",
       {"chn", "-"},
       std::string(50000, '[') + std::string(50000, '{') + "H" + std::string(50000, '}') +
           std::string(50000, ']'),
       1,
       "nested too deeply"},
      {"999 nested groups around 1 MB, each ending early",
       {"chn", "-"},
       std::string(1000, '(') + std::string((1 << 20) - 3000, 'C') +
           [] {
             std::string closing;
             // Closes 999 of the 1000 brackets; the return below adds the last. The C count is 1
             // 048 576 − 3000 = 1045576. A depth of 1000 is thus accepted, while 100 000 is
             // refused.
             for (int i = 0; i < 999; ++i) closing += ")+";
             return closing + ")";
           }(),
       0,
       "Calculated (C1045576 ): "},
      {"25 000 crossed bracket pairs",
       {"chn", "-"},
       [] {
         std::string text;
         // As many opening as closing brackets of each kind, but in the wrong order: counting them
         // would accept the text, matching them in pairs does not.
         for (int i = 0; i < 25000; ++i) text += "[(])";
         return text;
       }(),
       1,
       "Please, check brackets!"},
      {"100 000 hydrate dots",
       {"chn", "-"},
       [] {
         // Expected atoms: 4 + 100 000 × 5 = 500004 O and 100 000 × 5 × 2 = 1000000 H.
         std::string text = "CuSO4";
         // The literal is split after \xB7 because a \x escape takes all the hex digits that
         // follow, and the 5 would join it.
         for (int i = 0; i < 100000; ++i)
           text +=
               "\xC2\xB7"
               "5H2O";
         return text;
       }(),
       0,
       "Calculated (Cu1 S1 O500004 H1000000 ): "},
      {"lone (", {"chn", "("}, "", 1, "Please, check brackets!"},
      {"control character ends the formula", {"chn", "CH4\x01H2O"}, "", 0, "Calculated (C1 H4 ): "},
      {"NUL byte ends the formula",
       {"chn", "-"},
       std::string("CH4\0H2O", 7),
       0,
       "Calculated (C1 H4 ): "},
      {"invalid UTF-8 ends the formula", {"chn", "C\xff\xfeH"}, "", 0, "Calculated (C1 ): "},
      {"count 99999999999999999999",
       {"chn", "C99999999999999999999"},
       "",
       0,
       "Calculated (C1E20 ): \n  C: 100.00; \nMolecular Weight: 1.2011E21"},
      {"count beyond a double",
       {"chn", "C" + std::string(400, '9')},
       "",
       1,
       "Floating point overflow"},
      {"multipliers overflowing together",
       {"chn", "((H)1" + std::string(300, '0') + ")1" + std::string(300, '0')},
       "",
       1,
       "Floating point overflow"},
  });
}

TEST(HostileInput, ObservedTexts) {
  // Varies just the found C; H and N stay fixed, so a row's outcome depends on c.
  auto chn = [](const std::string& c) {
    return std::vector<std::string>{"chn", "C8H9NO", "-C", c, "-H", "6.99", "-N", "9.72"};
  };
  // The delta is 100 × (mass of C) / (found C) − molecular weight. For 1e-300 that is 100 × 96.088
  // / 1e-300 = 9.6088E303, still a double; for 1e-310 it is about 9.6E313 and overflows. For
  // 66.666… it is 144.132 − 135.166 = 8.966, so 10 000 decimals are accepted while 10 000 digits
  // before the point are not.
  RunRows({
      {"observed 1e-310", chn("1e-310"), "", 1, "Floating point overflow"},
      {"observed -5", chn("-5"), "", 1, "Found C is outside 0 to 100: -5"},
      {"observed 1e400", chn("1e400"), "", 1, "Floating point overflow"},
      {"observed nan", chn("nan"), "", 1, "Found C is not a number: nan"},
      {"observed inf", chn("inf"), "", 1, "Found C is not a number: inf"},
      {"observed letters", chn("abc"), "", 1, "Found C is not a number: abc"},
      {"observed 1e-300: the delta in the general format", chn("1e-300"), "", 0,
       "Delta molecular weight (C): 9.6088E303\n"},
      {"observed 10 000 digits", chn(std::string(10000, '9')), "", 1, "Floating point overflow"},
      {"observed 10 000 decimals", chn("66." + std::string(10000, '6')), "", 0,
       "Delta molecular weight (C): 8.9660"},
  });
}

TEST(HostileInput, CalculateMass) {
  const std::string ten = "SnXeHgMoRuNdSmGdDyEr";
  // A bad option value is a usage error, status 2; a formula whose pattern cannot be given is
  // status 1. 2.3e-308 lies just above the smallest normal double, about 2.2E-308, while 1e-400 is
  // too small for a double. Counts must be whole here, so the 1 MB of C that chn calculates is
  // refused. C0H is refused for its count, C0 for having no atoms.
  RunRows({
      // Refused before anything is calculated, never a fault.
      {"threshold 1e-400",
       {"mass", "C6H12O6", "--threshold", "1e-400"},
       "",
       2,
       "--threshold must be a number above 0 up to 1000, not \"1e-400\""},
      {"threshold -0",
       {"mass", "C6H12O6", "--threshold", "-0"},
       "",
       2,
       "--threshold must be a number above 0 up to 1000, not \"-0\""},
      {"threshold 1e400",
       {"mass", "C6H12O6", "--threshold", "1e400"},
       "",
       2,
       "--threshold must be a number above 0 up to 1000, not \"1e400\""},
      {"threshold of 10 000 digits",
       {"mass", "C6H12O6", "--threshold", std::string(10000, '9')},
       "",
       2,
       "--threshold must be a number above 0 up to 1000, not \"9999999999"},
      {"a threshold near the smallest double",
       {"mass", "C6H12O6", "--threshold", "2.3e-308"},
       "",
       0,
       "180.0634      100.0000"},
      {"sigma 1e-300",
       {"chn", "C6H6", "-C", "90", "-H", "7", "--sigma", "1e-300"},
       "",
       2,
       "--sigma must be a number from 0.01 to 2, not \"1e-300\""},
      // Every count up to the limit gives its pattern; only the fine structure of the widest
      // is too large to list.
      {"Br32767", {"mass", "Br32767"}, "", 0, "Threshold %: 0.001\nMass          %\n"},
      {"Cl32767", {"mass", "Cl32767"}, "", 0, "Threshold %: 0.001\nMass          %\n"},
      {"C32767H32767N32767O32767S32767",
       {"mass", "C32767H32767N32767O32767S32767"},
       "",
       0,
       "Threshold %: 0.001\nMass          %\n"},
      {"C32767H32767N32767O32767S32767 not combined",
       {"mass", "C32767H32767N32767O32767S32767", "--no-combine"},
       "",
       1,
       "combine them at a wider threshold (0.5 Da, say) to see it"},
      {"ten polyisotopic elements", {"mass", ten}, "", 0, "Threshold %: 0.001\n"},
      {"ten polyisotopic elements, 50 each",
       {"mass", "Sn50Xe50Hg50Mo50Ru50Nd50Sm50Gd50Dy50Er50"},
       "",
       0,
       "Threshold %: 0.001\n"},
      // Far more than a million compositions at a narrow threshold: refused at once, and the
      // refusal names a wider threshold than the one typed (0.01 Da).
      {"a narrow threshold over a wide fine structure",
       {"mass", "C227W6377NO1S7560", "--threshold", "0.01"},
       "",
       1,
       "combine them at a wider threshold (0.5 Da, say) to see it"},
      {"a narrow threshold over a wide fine structure, then 0.5 Da",
       {"mass", "C227W6377NO1S7560"},
       "",
       0,
       "Threshold %: 0.001\n"},
      {"four metals at the limit",
       {"mass", "Sn32767Xe32767Hg32767Cd32767"},
       "",
       0,
       "Threshold %: 0.001\n"},
      {"a count of 0",
       {"mass", "C0H"},
       "",
       1,
       "The count of C must be a whole number from 1 to 32767, not 0"},
      {"no atoms", {"mass", "C0"}, "", 1, "The formula has no atoms"},
      {"a count of 0.5",
       {"mass", "CH0.5"},
       "",
       1,
       "The count of H must be a whole number from 1 to 32767, not 0.5"},
      {"a count of 1.9",
       {"mass", "C1.9H2"},
       "",
       1,
       "The count of C must be a whole number from 1 to 32767, not 1.9"},
      {"a count of 32768", {"mass", "C32768"}, "", 1, "not 32768"},
      {"a count of 1e20", {"mass", "C99999999999999999999"}, "", 1, "not 1E20"},
      {"1 MB of C", {"mass", "-"}, std::string(1 << 20, 'C'), 1, "not 1048576"},
      {"100 000 nested brackets",
       {"mass", "-"},
       std::string(100000, '(') + "H" + std::string(100000, ')'),
       1,
       "nested too deeply"},
      {"no isotopes", {"mass", "TcH"}, "", 1, "Isotopes are not defined for: Tc"},
      {"undefined atom", {"mass", "CXq"}, "", 1, "Undefined atom: X"},
  });
}

// Solvent rows with counts of two decimals, so that no three of them are linearly dependent.
std::vector<std::string> ManySolventRows(int count) {
  std::vector<std::string> args;
  // The seed is fixed, so repeated runs of one build get the same rows. The standard leaves open
  // how the distribution maps its numbers and in which order the snprintf arguments are evaluated,
  // so an expectation must not rest on the figures of a particular row.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> hundredths(1, 999);
  for (int i = 0; i < count; ++i) {
    char row[96];
    // Draws run from 1 to 999: / 100 gives 0 to 9 whole C, / 50 gives 0 to 19 H, / 300 gives 0 to
    // 3 O, and % 100 gives the two decimals. Draws of 537 and 208 make C5.08. The padded number
    // keeps the names apart, and with three digits in it the longest row has 26 characters, well
    // inside the buffer.
    std::snprintf(row, sizeof row, "S%03d=C%d.%02dH%d.%02dO%d.%02dN0.%02d", i,
                  hundredths(random) / 100, hundredths(random) % 100, hundredths(random) / 50,
                  hundredths(random) % 100, hundredths(random) / 300, hundredths(random) % 100,
                  hundredths(random) % 100);
    args.push_back("--add");
    args.push_back(row);
  }
  return args;
}

TEST(HostileInput, SolventRows) {
  // The values of C8H9NO with half a water: 135.166 + 9.0075 = 144.1735, and 96.088 / 144.1735 =
  // 66.65 % C. Hence the (H2O)0.50 in the rows that succeed.
  const std::vector<std::string> found{"chn", "C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72"};
  auto with = [&](std::vector<std::string> extra) {
    // A copy, so each row starts from the same found values.
    std::vector<std::string> args = found;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  // None of the 200 added rows is water, yet the answer is still water: the added rows join those
  // already there. "Nothing= " has a space for its formula, which is parsed and holds no atoms;
  // "Nothing=" counts as a field left empty.
  RunRows({
      {"200 added rows", with(ManySolventRows(200)), "", 0, "C8H9NO (H2O)0.50"},
      {"a row that does not parse", with({"--add", "Bad=(H2O"}), "", 1, "Please, check brackets!"},
      {"a row with an undefined atom", with({"--add", "Bad=CH3Xq"}), "", 1, "Undefined atom: X"},
      {"duplicate names", with({"--add", "Water=H2O", "--solvents", "Water"}), "", 0,
       "C8H9NO (H2O)0.50"},
      {"an empty composition", with({"--add", "Nothing= ", "--solvents", "Water"}), "", 1,
       "The formula has no atoms"},
      {"an empty formula field", with({"--add", "Nothing="}), "", 1, "Please, fill the fields!"},
  });
}

// Element tables in files of the test's own.
class HostileTable : public ::testing::Test {
 protected:
  // The process id in the name keeps parallel test processes out of each other's folder.
  void SetUp() override {
    Folder_ =
        std::filesystem::temp_directory_path() / ("zelmora_hostile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder_);
  }
  // Runs after a failed check too, so the tables do not stay behind.
  void TearDown() override { std::filesystem::remove_all(Folder_); }

  // Returns the path to give to --table. Binary mode writes the bytes as given, which the junk
  // needs, and the stream closes at the end of the statement, so the file is complete when a
  // command reads it. Names must differ within a test: a second file of the same name replaces the
  // first.
  std::string Table(const std::string& name, const std::string& content) {
    const auto path = Folder_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::filesystem::path Folder_;
};

TEST_F(HostileTable, ElementTables) {
  // Has no heading of its own. The first line of a table is skipped, hence the "header" or "h" put
  // in front of the elements; in the row "table header only" the carbon is lost that way.
  const std::string good = "C 12.011 Carbon 12 98.93 13.00335483507 1.07\nH 1.008 Hydrogen\n";
  std::string many = "header\n";
  // These stand before C and H, so the reader has to get past 100 000 elements to reach the two it
  // needs.
  for (int i = 0; i < 100000; ++i) many += "X" + std::to_string(i) + " 1 Junk\n";
  many += good;
  // Each turn of the loop below adds a whole pair of mass and abundance, so no isotope is left
  // without its partner. The weight still comes from the atomic mass 12.011.
  std::string longLine = "header\nH 1.008 Hydrogen\nC 12.011 Carbon";
  while (longLine.size() < (1 << 20)) longLine += " 12 0.0001";
  std::string junk;
  std::mt19937 random(7);
  for (int i = 0; i < 65536; ++i) junk += static_cast<char>(random() & 0xff);

  auto chn = [](const std::string& table) {
    return std::vector<std::string>{"chn", "C6H6", "--table", table};
  };
  const std::string missing = (Folder_ / "missing.dat").string();
  RunRows({
      {"table missing", chn(missing), "", 3, "Cannot open file " + missing},
      {"table is a folder", chn(Folder_.string()), "", 3, "Cannot open file"},
      {"table empty", chn(Table("empty", "")), "", 1,
       "Undefined atom: C\nzelmora-cli: Undefined atom: H"},
      {"table header only", chn(Table("header", "C 12.011 Carbon\n")), "", 1, "Undefined atom: C"},
      {"odd isotope field", chn(Table("odd", "h\nH 1 Hydrogen 1 99 2\n")), "", 3, "line 2"},
      {"tabs join fields", chn(Table("tabs", "h\nC\t12.011\tCarbon\nH 1.008 Hydrogen\n")), "", 1,
       "Undefined atom: C"},
      {"100 000 elements", chn(Table("many", many)), "", 0, "Molecular Weight: 78.114"},
      {"a 1 MB line", chn(Table("long", longLine)), "", 0, "Molecular Weight: 78.114"},
      {"abundances not numbers",
       chn(Table("nan", "h\nC 12.011 Carbon 12 abc 13 x1\nH 1.008 Hydrogen 1 zz\n")), "", 3,
       "line 2: the abundance abc of the isotope 12 of C is not a percentage"},
      // Once a crash of the profile (a grid step of 1e-307 Da).
      {"an isotope of 1e-300 Da",
       {"mass", "C", "--profile", "--table", Table("tiny", "h\nC 12 Carbon 1e-300 50 13 50\n")},
       "",
       3,
       "line 2: the isotope mass 1e-300 of C is more than 10 Da from its atomic mass 12"},
      // Once results with exit 0: a monoisotopic mass of 186.08 for glucose, "H: -9.16".
      {"a negative abundance",
       {"mass", "C6H12O6", "--table",
        Table("negative",
              "h\nC 12.011 Carbon 12 98.93 13.003 1.07\n"
              "H 1.008 Hydrogen 1.0078 -99.9885 2.0141 0.0115\n"
              "O 15.999 Oxygen 15.9949 99.757 16.9991 0.038 17.9992 0.205\n")},
       "",
       3,
       "line 3: the abundance -99.9885 of the isotope 1.0078 of H is not a percentage"},
      {"a negative atomic mass",
       {"chn", "C6H12O6", "--table",
        Table("negative_mass", "h\nC 12.011 Carbon\nH -1.008 Hydrogen\nO 15.999 Oxygen\n")},
       "",
       3,
       "line 3: the atomic mass -1.008 of H is not a number above 0"},
      // Isotopes hundreds of daltons apart once took seconds a command.
      {"isotopes 300 Da apart",
       {"mass", "X20", "--table", Table("apart", "h\nX 150 Made-up 1 50 301 50\n")},
       "",
       3,
       "line 2: the isotope mass 1 of X is more than 10 Da"},
      {"symbol repeated", chn(Table("dup", "h\n" + good + "C 99 Fake\n")), "", 0,
       "Molecular Weight: 78.114"},
      {"mass beyond a double", chn(Table("huge", "h\nH 1 Hydrogen\nC 1e999 Carbon\n")), "", 3,
       "line 3: the number 1e999 is too large"},
  });
  // Binary junk: whatever it holds, a clear refusal or a result, never a crash.
  const TCliRun run = RunCli(chn(Table("junk", junk)));
  EXPECT_EQ(run.Signal, 0);
  // 1 fits a table that was read but lacks an element of C6H6, 3 one that was refused. Status 0
  // would fail here.
  EXPECT_TRUE(run.Status == 1 || run.Status == 3) << run.Status;
  EXPECT_FALSE(run.Err.empty());
}

}  // namespace
