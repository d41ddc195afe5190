// The command line as a scripter uses it: GNU option forms, usage errors with exit status 2,
// --version, solvent names, batches on standard input, and stdout that fails or goes away.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "run_cli.h"

namespace {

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
const std::string kHemihydrate = "C8H9NO (H2O)0.50...C:66.65;H:6.99;N:9.72;...0.00";
const std::vector<std::string> kFound = {"-C", "66.65", "-H", "6.99", "-N", "9.72"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string Usage(const std::string& message, const std::string& command) {
  return "zelmora-cli: " + message + "\nTry 'zelmora-cli" + (command.empty() ? "" : " ") + command +
         " --help'.\n";
}

TEST(Options, TheCommandLineAsGnuToolsReadIt) {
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
    if (row.Status == 2) {
      EXPECT_EQ(run.Out, "");
    }
    for (const std::string& part : row.OutHas)
      EXPECT_NE(run.Out.find(part), std::string::npos) << "no \"" << part << "\" in\n" << run.Out;
    for (const std::string& part : row.OutLacks)
      EXPECT_EQ(run.Out.find(part), std::string::npos) << "\"" << part << "\" in\n" << run.Out;
  }
}

TEST(Options, AFullDiskIsAnErrorWithAMessage) {
  const std::string program = (TestBinFolder() / "zelmora-cli").string();
  for (const char* args : {"chn C6H6", "mass --csv C2000H3000N500O600S20", "solvents"}) {
    SCOPED_TRACE(args);
    const TCliRun run =
        RunCli({"-c", "exec '" + program + "' " + args + " >/dev/full"}, "", "/bin/bash");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "zelmora-cli: write error: No space left on device\n");
  }
  const TCliRun batch =
      RunCli({"-c", "exec '" + program + "' chn - >/dev/full"}, "C6H6\nH2O\nCH4\n", "/bin/bash");
  EXPECT_EQ(batch.Status, 1);
  EXPECT_EQ(batch.Err, "zelmora-cli: write error: No space left on device\n");
}

// A reader that went away ends the program by SIGPIPE without a word, even when the parent
// ignores the signal (as some script runners do).
TEST(Options, AClosedPipeEndsTheProgramQuietly) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ::close(pipeFds[0]);
  const std::string errPath = (std::filesystem::temp_directory_path() /
                               ("zelmora_pipe_" + std::to_string(::getpid()) + ".err"))
                                  .string();
  std::string program = (TestBinFolder() / "zelmora-cli").string();
  std::vector<std::string> args = {program, "mass", "--no-combine", "C2000H3000N500O600S20"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  std::signal(SIGPIPE, previous);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
  EXPECT_EQ(SlurpFile(errPath), "");
  std::filesystem::remove(errPath);
}

}  // namespace
