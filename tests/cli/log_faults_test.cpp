// The log when its file cannot be written: the program goes on working, says so once, and
// never damages the entries already in the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_cli.h"

namespace {

// A private copy of zelmora-cli with its element table, so that its log.data is the test's.
class LogFaults : public ::testing::Test {
 protected:
  void SetUp() override { Folder_ = MakePrivateCliCopy("zelmora_log_faults"); }
  void TearDown() override { std::filesystem::remove_all(Folder_); }

  // A failing molecule check writes two log entries and shows its error box (on stderr).
  TCliRun FailedCheck(const std::string& shellPrefix = "") {
    const std::string command =
        shellPrefix + "exec '" + (Folder_ / "zelmora-cli").string() + "' chn C6H6 --add 'Bad=(H2O'";
    return RunCli({"-c", command}, "", "/bin/bash");
  }

  std::filesystem::path Folder_;
};

TEST_F(LogFaults, LogThatIsAFolderIsReportedAndTheProgramGoesOn) {
  std::filesystem::create_directory(Folder_ / "log.data");
  const TCliRun failed = FailedCheck();
  EXPECT_EQ(failed.Status, 1);
  EXPECT_EQ(
      failed.Err,
      "zelmora-cli: Cannot create/update log file!\nzelmora-cli: --add Bad=(H2O: Please, check "
      "brackets!\n");

  const TCliRun good = RunCli({"chn", "C6H6"}, "", Folder_ / "zelmora-cli");
  EXPECT_EQ(good.Status, 0);
  EXPECT_NE(good.Out.find("Molecular Weight: 78.114"), std::string::npos);
  EXPECT_EQ(good.Err, "zelmora-cli: Cannot create/update log file!\n");
}

TEST_F(LogFaults, FullDiskKeepsEarlierEntriesIntact) {
  // Earlier entries up to 20 bytes below a file size limit of 3 kB: the new report's entries
  // are cut where the disk is full, the earlier ones stay as they were.
  std::string earlier;
  while (earlier.size() + 15 < 3000) earlier += "\nError Message:";
  earlier.resize(3072 - 20, 'x');
  std::ofstream(Folder_ / "log.data", std::ios::binary) << earlier;

  const TCliRun run = FailedCheck("ulimit -f 3; ");
  EXPECT_EQ(run.Signal, 0) << "a file size limit must not end the program";
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "zelmora-cli: --add Bad=(H2O: Please, check brackets!\n");
  const std::string after = SlurpFile(Folder_ / "log.data");
  ASSERT_GE(after.size(), earlier.size());
  EXPECT_EQ(after.substr(0, earlier.size()), earlier);
  EXPECT_LE(after.size(), 3072u);
  EXPECT_EQ(after.substr(earlier.size()),
            std::string("\nError Message:\nPlease, check brackets!").substr(0, 20));
}

TEST_F(LogFaults, EntriesOfSuccessiveRunsFollowEachOther) {
  FailedCheck();
  FailedCheck();
  EXPECT_EQ(SlurpFile(Folder_ / "log.data"),
            "\nError Message:\nPlease, check brackets!\nError Message:\nPlease, check brackets!");
}

}  // namespace
