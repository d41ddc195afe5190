// The command line as a scripter uses it: GNU option forms, usage errors with exit status 2,
// --version, solvent names, batches on standard input, and stdout that fails or goes away.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/support/comma_locale.h"

namespace {

// Checks how the command line is read and how the program ends, mostly by tables of runs: each row
// holds arguments and what must come back, and a loop starts the program through RunCli and
// compares. Standard error is mostly compared whole, so an extra or repeated message fails a row,
// while standard output is searched for parts. Usage builds the two-line message that goes with
// exit status 2, and With appends options to a shared list of arguments. The last two tests leave
// the tables: they give the program an output that is full or has no reader.
struct TOptionRow {
  std::string Name;
  std::vector<std::string> Args;
  std::string Stdin;
  int Status;
  std::vector<std::string> OutHas;    // parts of stdout
  std::vector<std::string> OutLacks;  // texts stdout must not hold
  std::string Err;                    // all of stderr
};

const std::string kBenzeneDeltaC = "Delta molecular weight (C): 66.0180\n";  // 72.066/0.5-78.114
// Half a water per molecule weighs 135.166 + 9.0075 = 144.1735, which gives C 96.088 / 144.1735 =
// 66.65 %, H 10.080 / 144.1735 = 6.99 % and N 14.007 / 144.1735 = 9.72 %. These are the values of
// kFound, hence the deviation of 0.00 at the end.
const std::string kHemihydrate = "C8H9NO (H2O)0.50...C:66.65;H:6.99;N:9.72;...0.00";
// Used with C8H9NO. From nitrogen alone the missing weight is 14.007 / 0.0972 − 135.166 = 8.9389,
// close to half a water; the row with NONE expects that number and no composition.
const std::vector<std::string> kFound = {"-C", "66.65", "-H", "6.99", "-N", "9.72"};

// The first list is taken by value, so the base lists shared by many rows stay unchanged. The
// additions go to the end, after the formula, which also exercises options that follow the
// operand.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// With an empty command the hint points to the program's own help: 'zelmora-cli --help'. With
// "mass" it reads 'zelmora-cli mass --help'. Both lines carry the program's name.
std::string Usage(const std::string& message, const std::string& command) {
  return "zelmora-cli: " + message + "\nzelmora-cli: Try 'zelmora-cli" +
         (command.empty() ? "" : " ") + command + " --help'.\n";
}

TEST(Options, TheCommandLineAsGnuToolsReadIt) {
  // ZELMORA_VERSION comes from outside the code here, so a new version number needs no change in
  // the expected text.
  const std::string version = std::string("zelmora-cli ") + ZELMORA_VERSION + "\n";
  const std::vector<TOptionRow> rows = {
      // A value joined to its option or apart, and "--" before the operand.
      {"-C50", {"chn", "C6H6", "-C50"}, "", 0, {kBenzeneDeltaC}, {}, ""},
      {"-C 50", {"chn", "C6H6", "-C", "50"}, "", 0, {kBenzeneDeltaC}, {}, ""},
      {"-- ends the options", {"chn", "-C", "50", "--", "C6H6"}, "", 0, {kBenzeneDeltaC}, {}, ""},
      // Combining within 1.5 Da from the heaviest peak that counts (1e-9 of the most probable
      // nucleon number) down: 80 goes into 81, 78 into 79; each group at its centroid.
      {"--threshold=1.5",
       {"mass", "--threshold=1.5", "C6H6"},
       "",
       0,
       {"\n80.0683 "},
       {"79.0532"},
       ""},
      {"--threshold 1.5",
       {"mass", "--threshold", "1.5", "C6H6"},
       "",
       0,
       {"\n80.0683 "},
       {"79.0532"},
       ""},
      {"unrecognized long option",
       {"mass", "--tresh", "0.1", "C6H6"},
       "",
       2,
       {},
       {},
       Usage("unrecognized option '--tresh'", "mass")},
      {"unrecognized short option",
       {"mass", "-x", "C6H6"},
       "",
       2,
       {},
       {},
       Usage("unrecognized option '-x'", "mass")},
      {"unrecognized program option",
       {"--bogus", "chn", "C6H6"},
       "",
       2,
       {},
       {},
       Usage("unrecognized option '--bogus'", "")},
      {"missing value of a long option",
       {"mass", "C6H6", "--threshold"},
       "",
       2,
       {},
       {},
       Usage("option '--threshold' requires an argument", "mass")},
      {"missing value of a short option",
       {"chn", "C6H6", "-N"},
       "",
       2,
       {},
       {},
       Usage("option '-N' requires an argument", "chn")},
      {"missing value of --solvents",
       {"chn", "C6H6", "--solvents"},
       "",
       2,
       {},
       {},
       Usage("option '--solvents' requires an argument", "chn")},
      {"missing formula", {"mass", "--csv"}, "", 2, {}, {}, Usage("missing FORMULA", "mass")},
      {"--version", {"--version"}, "", 0, {version}, {}, ""},
      {"-V", {"-V"}, "", 0, {version}, {}, ""},
      {"chn --version", {"chn", "--version"}, "", 0, {version}, {"Molecular"}, ""},
      {"mass -V", {"mass", "-V", "C6H6"}, "", 0, {version}, {"Threshold"}, ""},
      // Solvent names as typed: any case, blanks around the commas.
      {"--solvents=water",
       With({"chn", "C8H9NO", "--solvents=water"}, kFound),
       "",
       0,
       {kHemihydrate},
       {"CH2Cl2"},
       ""},
      {"--solvents ' WATER , dcm '",
       With({"chn", "C8H9NO", "--solvents", " WATER , dcm "}, kFound),
       "",
       0,
       {"C8H9NO (H2O)0.50......C:66.65;H:6.99;N:9.72;...0.00", "(CH2Cl2)"},
       {"CH4O"},
       ""},
      {"--solvents NONE",
       With({"chn", "C8H9NO", "--solvents", "NONE"}, kFound),
       "",
       0,
       {"Delta molecular weight (N): 8.9389\n"},
       {"Composition_"},
       ""},
      {"solvents", {"solvents"}, "", 0, {"Acetonitrile  CH3CN\n", "Water         H2O\n"}, {}, ""},
      {"solvents --json",
       {"solvents", "--json"},
       "",
       0,
       {"[{\"name\":\"Acetonitrile\",\"composition\":\"CH3CN\"},",
        "{\"name\":\"Water\",\"composition\":\"H2O\"}]\n"},
       {},
       ""},
      // Batches: one formula a line, blank lines skipped, a bad line reported and passed.
      {"batch",
       {"chn", "-"},
       "C6H6\n\n(H2O\n  H2O \r\n",
       1,
       {"# C6H6\nCHN calc.: C: 92.26; H: 7.74; N: 0.00;\nCalculated (C6 H6 ): \n",
        "\nMolecular Weight: 78.114\n",
        "\n# (H2O\n# H2O\nCHN calc.: C: 0.00; H: 11.19; N: 0.00;\n"},
       {},
       "zelmora-cli: line 3: Please, check brackets!\n"},
      {"batch as JSON Lines",
       {"chn", "--json", "-"},
       "C6H6\nQ\n",
       1,
       {"{\"formula\":\"C6H6\",\"lines\":[\"Calculated (C6 H6 ): \",",
        "\"molecular_weight\":78.114,",
        "}\n{\"formula\":\"Q\",\"error\":\"Undefined atom: Q\",\"lines\":[]}\n"},
       {},
       "zelmora-cli: line 2: Undefined atom: Q\n"},
      // 2 x 1.00782503 and 2 x 15.99491462 daltons.
      {"batch as CSV",
       {"mass", "--csv", "-"},
       "H2\n(H\nO2\n",
       1,
       {"formula,mass,intensity\nH2,2.015650,100.000000\n", "\nO2,31.989829,100.000000\n"},
       {"(H"},
       "zelmora-cli: line 2: Please, check brackets!\n"},
  };
  for (const TOptionRow& row : rows) {
    SCOPED_TRACE(row.Name);
    const TCliRun run = RunCli(row.Args, row.Stdin);
    EXPECT_EQ(run.Status, row.Status);
    EXPECT_EQ(run.Err, row.Err);
    // A usage error is found before any result is printed. Testing it here covers the refused
    // rows, whose lists of expected parts are empty.
    if (row.Status == 2) {
      EXPECT_EQ(run.Out, "");
    }
    for (const std::string& part : row.OutHas)
      EXPECT_NE(run.Out.find(part), std::string::npos) << "no \"" << part << "\" in\n" << run.Out;
    // These are signs that the wrong thing ran: a peak that should have been combined, a solvent
    // that was not asked for, or a calculation after --version.
    for (const std::string& part : row.OutLacks)
      EXPECT_EQ(run.Out.find(part), std::string::npos) << "\"" << part << "\" in\n" << run.Out;
  }
}

// Every number option, read as typed under the C locale (separator '.') and a comma locale:
// the number alone, within its range, or the option is refused before anything runs. Given
// twice, the last value counts.
TEST(Options, EveryNumberOptionIsOneNumberWithinItsRange) {
  // The name of a locale with a decimal comma; it is handed to the child through LC_ALL in the
  // loop below.
  const std::string comma = ztest::UseCommaLocale();
  const std::vector<std::string> benzene = {"chn", "C8H9NO", "-C", "66.65", "-H", "6.99"};
  const std::vector<std::string> ion = {"mass", "C8H9NO", "--ion", "[M+H]+"};
  // The beginnings of the messages as the C locale prints them; a row adds the refused text in
  // quotes. Limits follow the locale too, so the comma row for --sigma spells out its message with
  // 0,01.
  const std::string chnTolerance = "--tolerance must be a number from 0 to 5, not ";
  const std::string sigma = "--sigma must be a number from 0.01 to 2, not ";
  const std::string threshold = "--threshold must be a number above 0 up to 1000, not ";
  const std::string found = "--found must be a number above 0 up to 10000000, not ";
  const std::string ppm = "--tolerance must be a number above 0 up to 1000, not ";
  const std::string resolution = "--resolution must be a number from 100 to 10000000, not ";
  // A point is read under both locales, a comma only where the locale uses it. The values sit at
  // or just past the limits: 5.5, 2.01, 99 and 1001 are out, and 1e400 does not even fit a double.
  // For --found, 2.28 ppm is within 3 but not within 2,25, and the sentence keeps its point under
  // the comma locale while the tolerance is printed with a comma.
  const struct {
    std::string Locale;
    std::vector<std::string> Args;
    int Status;
    std::string OutHas;  // a part of stdout when the run went on
    // With status 0 it is compared as it stands, so an empty text demands silence and a note must
    // match in full. With status 2 it is only the message, and Usage adds the prefix and the hint.
    std::string Err;     // all of stderr, or the usage message before the hint
  } rows[] = {
      // chn --tolerance: 0 to 5 percent
      {"C", With(benzene, {"--tolerance", "0.3"}), 0, "ok: every |d| <= 0.30 %", ""},
      {comma, With(benzene, {"--tolerance", "0,3"}), 0, "ok: every |d| <= 0,30 %", ""},
      {comma, With(benzene, {"--tolerance", "0.3"}), 0, "ok: every |d| <= 0,30 %", ""},
      {"C", With(benzene, {"--tolerance", "0,3"}), 2, "", chnTolerance + "\"0,3\""},
      {"C", With(benzene, {"--tolerance", "abc"}), 2, "", chnTolerance + "\"abc\""},
      {"C", With(benzene, {"--tolerance", "0.3x"}), 2, "", chnTolerance + "\"0.3x\""},
      {"C", With(benzene, {"--tolerance", "-1"}), 2, "", chnTolerance + "\"-1\""},
      {"C", With(benzene, {"--tolerance", "5.5"}), 2, "", chnTolerance + "\"5.5\""},
      {"C", With(benzene, {"--tolerance", "nan"}), 2, "", chnTolerance + "\"nan\""},
      {"C", With(benzene, {"--tolerance", "inf"}), 2, "", chnTolerance + "\"inf\""},
      {"C", With(benzene, {"--tolerance", ""}), 2, "", chnTolerance + "\"\""},
      {"C", With(benzene, {"--tolerance", "0.5", "--tolerance", "0.2"}), 0, "<= 0.20 %", ""},
      // each value given is read, as GNU tools read every option they are given
      {"C", With(benzene, {"--tolerance", "9", "--tolerance", "0.2"}), 2, "",
       chnTolerance + "\"9\""},
      // chn --sigma: 0.01 to 2 percent
      {"C", With(benzene, {"--sigma", "0.2"}), 0, "; sigma 0.20 %", ""},
      {comma, With(benzene, {"--sigma", "0,2"}), 0, "; sigma 0,20 %", ""},
      {"C", With(benzene, {"--sigma", "0"}), 2, "", sigma + "\"0\""},
      {"C", With(benzene, {"--sigma", "1e-300"}), 2, "", sigma + "\"1e-300\""},
      {"C", With(benzene, {"--sigma", "2.01"}), 2, "", sigma + "\"2.01\""},
      {"C", With(benzene, {"--sigma", "NaN"}), 2, "", sigma + "\"NaN\""},
      {comma, With(benzene, {"--sigma", "0,001"}), 2, "",
       "--sigma must be a number from 0,01 to 2, not \"0,001\""},
      {"C", With(benzene, {"--sigma", "0.3", "--sigma=0.25"}), 0, "; sigma 0.25 %", ""},
      // -C, -H, -N keep their own reading: text after the number is noted, the last one counts
      {"C",
       {"chn", "C6H6", "-C", "66.65", "-C", "50"},
       0,
       "Delta molecular weight (C): 66.0180",
       ""},
      {"C",
       {"chn", "C6H6", "-C", "50x"},
       0,
       "Delta molecular weight (C): 66.0180",
       "zelmora-cli: Found C was read as 50; \"x\" was not read.\n"},
      {comma, {"chn", "C6H6", "-C", "50,0"}, 0, "Delta molecular weight (C): 66,0180", ""},
      // mass --threshold: above 0 up to 1000 daltons
      {"C", {"mass", "C6H6", "--threshold", "1.5"}, 0, "\n80.0683 ", ""},
      {comma, {"mass", "C6H6", "--threshold", "1,5"}, 0, "\n80,0683 ", ""},
      {"C", {"mass", "C6H6", "--threshold", "0.1", "--threshold", "1.5"}, 0, "\n80.0683 ", ""},
      {"C", {"mass", "C6H6", "--threshold", "abc"}, 2, "", threshold + "\"abc\""},
      {"C", {"mass", "C6H6", "--threshold", "2.5x"}, 2, "", threshold + "\"2.5x\""},
      {"C", {"mass", "C6H6", "--threshold", "0"}, 2, "", threshold + "\"0\""},
      {"C", {"mass", "C6H6", "--threshold", "-3"}, 2, "", threshold + "\"-3\""},
      {"C", {"mass", "C6H6", "--threshold", "1001"}, 2, "", threshold + "\"1001\""},
      {"C", {"mass", "C6H6", "--threshold", "1e400", "--json"}, 2, "", threshold + "\"1e400\""},
      {"C", {"mass", "C6H6", "--threshold", "inf"}, 2, "", threshold + "\"inf\""},
      {"C",
       {"mass", "C6H6", "--threshold", "0.001"},
       0,
       "Threshold %: 0.001\n",
       "zelmora-cli: --threshold 0.001 is below 0.01 Da: peaks are combined within 0.01 Da\n"},
      // mass --found: above 0; 136,0760 under the C locale is refused, never 136
      {"C", With(ion, {"--found", "136.0760"}), 0, "; Found 136.0760.\n", ""},
      {comma, With(ion, {"--found", "136,0760"}), 0, "; Found 136.0760.\n", ""},
      {"C", With(ion, {"--found", "136,0760"}), 2, "", found + "\"136,0760\""},
      {"C", With(ion, {"--found", "1", "--found", "136.0760"}), 0, "; Found 136.0760.\n", ""},
      {"C", With(ion, {"--found", "0"}), 2, "", found + "\"0\""},
      {"C", With(ion, {"--found", "1e308"}), 2, "", found + "\"1e308\""},
      {"C", With(ion, {"--found", "x"}), 2, "", found + "\"x\""},
      // mass --tolerance: ppm above 0 up to 1000
      {"C", With(ion, {"--found", "136.0760", "--tolerance", "3"}), 0, "within 3 ppm", ""},
      {comma, With(ion, {"--found", "136.0760", "--tolerance", "2,25"}), 0, "not within 2,25 ppm",
       ""},
      {"C", With(ion, {"--found", "136.0760", "--tolerance", "0"}), 2, "", ppm + "\"0\""},
      {"C", With(ion, {"--found", "136.0760", "--tolerance", "1e9"}), 2, "", ppm + "\"1e9\""},
      {"C", With(ion, {"--found", "136.0760", "--tolerance", "-1"}), 2, "", ppm + "\"-1\""},
      // mass --resolution: 100 to 10000000
      {"C", {"mass", "H2O", "--profile", "--csv", "--resolution", "5000"}, 0, "mz,intensity\n", ""},
      {comma,
       {"mass", "H2O", "--profile", "--csv", "--resolution", "5000,5"},
       0,
       "mz,intensity\n",
       ""},
      {"C",
       {"mass", "H2O", "--profile", "--csv", "--resolution", "99"},
       2,
       "",
       resolution + "\"99\""},
      {"C",
       {"mass", "H2O", "--profile", "--csv", "--resolution", "1e8"},
       2,
       "",
       resolution + "\"1e8\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Locale + ": " + ::testing::PrintToString(row.Args));
    ::setenv("LC_ALL", row.Locale.c_str(), 1);
    // LC_ALL has to be set before this call, because the child takes its locale from the
    // environment it is started with. The loop sets it anew for each row, so no row depends on the
    // one before.
    const TCliRun run = RunCli(row.Args);
    EXPECT_EQ(run.Status, row.Status);
    if (row.Status == 2) {
      EXPECT_EQ(run.Out, "");
      // The hint names the command, taken from the first argument; a row that put an option before
      // the command would get the wrong hint here.
      EXPECT_EQ(run.Err, Usage(row.Err, row.Args.front()));
    } else {
      // The exact comparison catches a value that was accepted but also commented on, as
      // --threshold 0.001 is: it is used as 0.01 and this is said.
      EXPECT_EQ(run.Err, row.Err);
      EXPECT_NE(run.Out.find(row.OutHas), std::string::npos) << run.Out.substr(0, 600);
    }
  }
  ::unsetenv("LC_ALL");
}

// Options that change nothing in the output chosen are said, and the run goes on; every line
// of stderr starts with the program's name; an added row's failure names the row.
TEST(Options, WhatHasNoEffectIsSaidAndEveryMessageNamesItsSource) {
  // Options without effect leave the status at 0, while an added row that cannot be used makes it
  // 1. With several messages the order counts: Xx is reported letter by letter, each line naming
  // the row again. In the last entry the good Acetone row gets no message, and only the bad one is
  // named.
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Err;  // all of it
  } rows[] = {
      {{"mass", "H2O", "--profile"},
       0,
       "zelmora-cli: --profile has no effect without --csv or --json\n"},
      {{"mass", "H2O", "--resolution", "5000", "--csv"},
       0,
       "zelmora-cli: --resolution has no effect without --profile\n"},
      {{"mass", "H2O", "--no-combine", "--threshold", "2"},
       0,
       "zelmora-cli: --threshold has no effect with --no-combine\n"},
      {{"mass", "H2O", "--tolerance", "2", "--source", "EI"},
       0,
       "zelmora-cli: --tolerance has no effect without --found\n"
       "zelmora-cli: --source has no effect without --found\n"},
      {{"mass", "H2O", "--profile", "--json"}, 0, ""},
      {{"chn", "C6H6", "--add", "X=Xx"},
       1,
       "zelmora-cli: --add X=Xx: Undefined atom: X\nzelmora-cli: --add X=Xx: Undefined atom: x\n"},
      {{"chn", "C6H6", "--add", "=H2O"}, 1, "zelmora-cli: --add =H2O: Please, fill the fields!\n"},
      {{"chn", "C6H6", "--add", "Acetone=CH3COCH3", "--add", "Bad=(H"},
       1,
       "zelmora-cli: --add Bad=(H: Please, check brackets!\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.Args));
    const TCliRun run = RunCli(row.Args);
    EXPECT_EQ(run.Status, row.Status);
    EXPECT_EQ(run.Err, row.Err);
  }
  // Both added rows are tried: --add accumulates.
  const TCliRun both = RunCli({"chn", "C8H9NO", "-C", "66.65", "-H", "6.99", "-N", "9.72",
                               "--solvents", "none", "--add", "Water=H2O", "--add", "W2=H4O2"});
  EXPECT_EQ(both.Status, 0) << both.Err;
  // The solvent list is switched off by "none", so (H2O) can only come from the added row. The
  // output shows the composition and not the label, which is why W2 is looked for as (H4O2).
  EXPECT_NE(both.Out.find("(H2O)"), std::string::npos) << both.Out;
  EXPECT_NE(both.Out.find("(H4O2)"), std::string::npos) << both.Out;
  // A fault that stops a command is an error in JSON too.
  const TCliRun fault = RunCli({"chn", "C6H6", "-C", "1e-310", "--json"});
  // 1e-310 is a valid double, but dividing carbon's 72.066 by so small a share gives more than
  // 10^311, beyond the largest double of about 1.8 × 10^308. The failure has to arrive as status 1
  // and an error key, not as an infinite number in the JSON.
  EXPECT_EQ(fault.Status, 1);
  EXPECT_NE(fault.Out.find("\"error\":\"Floating point overflow\""), std::string::npos)
      << fault.Out;
  // The failure must be under the one key that scripts look for, not under a second name.
  EXPECT_EQ(fault.Out.find("\"fault\""), std::string::npos) << fault.Out;
}

// Writes to /dev/full fail with "no space left", so this needs no disk that is really full. A
// short output may sit in a buffer until the program ends, so the last flush has to be checked as
// well as the writes before it.
TEST(Options, AFullDiskIsAnErrorWithAMessage) {
  const std::string program = (TestBinFolder() / "zelmora-cli").string();
  // Two short outputs and one long one, so that the failure can come at the end of the run or in
  // the middle of it.
  for (const char* args : {"chn C6H6", "mass --csv C2000H3000N500O600S20", "solvents"}) {
    SCOPED_TRACE(args);
    // The shell is there only for the redirection; exec replaces it with the program, so the
    // status is the program's own.
    const TCliRun run =
        RunCli({"-c", "exec '" + program + "' " + args + " >/dev/full"}, "", "/bin/bash");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "zelmora-cli: write error: No space left on device\n");
  }
  const TCliRun batch =
      RunCli({"-c", "exec '" + program + "' chn - >/dev/full"}, "C6H6\nH2O\nCH4\n", "/bin/bash");
  EXPECT_EQ(batch.Status, 1);
  // Three formulas were given, but the text must match in full: the failed output is reported
  // once, not once for each formula.
  EXPECT_EQ(batch.Err, "zelmora-cli: write error: No space left on device\n");
}

// A reader that went away ends the program by SIGPIPE without a word, even when the parent
// ignores the signal (as some script runners do).
TEST(Options, AClosedPipeEndsTheProgramQuietly) {
  int pipeFds[2];
  // With the read end closed right after this, the pipe has no reader from the start, so the
  // child's first write to it meets the closed pipe whatever the timing.
  ASSERT_EQ(::pipe(pipeFds), 0);
  ::close(pipeFds[0]);
  // Standard error goes to a file, which can be read after the child has ended; the process number
  // keeps test runs at the same time apart.
  const std::string errPath = (std::filesystem::temp_directory_path() /
                               ("zelmora_pipe_" + std::to_string(::getpid()) + ".err"))
                                  .string();
  std::string program = (TestBinFolder() / "zelmora-cli").string();
  std::vector<std::string> args = {program, "mass", "--no-combine", "C2000H3000N500O600S20"};
  // posix_spawn wants an array of char pointers that ends with a null pointer. They point into the
  // strings of args, so args must not grow or go away before the child is started.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end becomes the child's standard output. These actions take place in the child only,
  // so the test's own output is untouched.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // An ignored signal stays ignored in a newly started program. The child therefore begins with
  // SIGPIPE ignored and can die from it only if it restores the default handling itself.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // Put back at once, before an assertion can leave the test, so that later tests do not run with
  // the signal ignored.
  std::signal(SIGPIPE, previous);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // posix_spawn returns the error number itself. The check comes after the clean-up, so a failure
  // leaves no open descriptor, and before waitpid, which needs a valid process number.
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The status must show death by the signal. An ordinary exit, even one with an error status,
  // would mean that the program carried on after the failed write.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
  // The write error message that a full disk brings must not appear here: a reader that stops
  // early is normal in a pipeline.
  EXPECT_EQ(SlurpFile(errPath), "");
  std::filesystem::remove(errPath);
}

}  // namespace
