// The programs as a system install has them: installed under a prefix the user cannot write,
// they find their element table and guide in PREFIX/share/zelmora, keep their log in the
// user's state folder, and say nothing on stderr while doing so.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/cli/run_cli.h"

namespace {

namespace fs = std::filesystem;

// A private install of the build tree, made read-only, and a home folder of the test's own.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Root_ = fs::temp_directory_path() / ("zelmora_installed_" + std::to_string(::getpid()));
    fs::remove_all(Root_);
    fs::create_directories(Root_);
    const TCliRun install =
        Shell("'" ZELMORA_CMAKE "' --install '" ZELMORA_BUILD_DIR "' --prefix '" +
              Prefix().string() + "' >/dev/null && chmod -R a-w '" + Prefix().string() + "'");
    ASSERT_EQ(install.Status, 0) << install.Err;
  }
  static void TearDownTestSuite() {
    Shell("chmod -R u+w '" + Root_.string() + "'");
    fs::remove_all(Root_);
  }
  void SetUp() override {
    Home_ = Root_ / ("home_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(Home_);
  }

  static fs::path Prefix() { return Root_ / "usr"; }
  static TCliRun Shell(const std::string& command) {
    return RunCli({"-c", command}, "", "/bin/sh");
  }
  // Runs the installed `program` with `arguments` (shell words) and HOME set to the test's
  // home, `environment` (assignments) before it.
  TCliRun Run(const std::string& program, const std::string& arguments,
              const std::string& environment = "") const {
    return Shell("unset XDG_STATE_HOME; HOME='" + Home_.string() + "' " + environment + " exec '" +
                 (Prefix() / "bin" / program).string() + "' " + arguments);
  }
  fs::path StateLog() const { return Home_ / ".local" / "state" / "zelmora" / "log.data"; }

  static bool AnyLogUnder(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.path().filename() == "log.data") return true;
    return false;
  }

  static fs::path Root_;
  fs::path Home_;
};

fs::path Installed::Root_;

TEST_F(Installed, CommandLineCalculatesQuietlyAndLogsInTheStateFolder) {
  const TCliRun version = Run("zelmora-cli", "--version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, std::string("zelmora-cli ") + ZELMORA_VERSION + "\n");

  const TCliRun chn = Run("zelmora-cli", "chn C6H6");
  EXPECT_EQ(chn.Status, 0);
  EXPECT_NE(chn.Out.find("Molecular Weight: 78.114\n"), std::string::npos) << chn.Out;
  EXPECT_EQ(chn.Err, "");
  const TCliRun mass = Run("zelmora-cli", "mass C6H12O6");
  EXPECT_EQ(mass.Status, 0);
  EXPECT_NE(mass.Out.find("\n180.0634      100.0000\n"), std::string::npos) << mass.Out;
  EXPECT_EQ(mass.Err, "");

  // The log: made on the first run, in a folder only its owner reads; none in the prefix.
  ASSERT_TRUE(fs::exists(StateLog()));
  EXPECT_EQ(fs::status(StateLog().parent_path()).permissions() & fs::perms::all,
            fs::perms::owner_all);
  EXPECT_FALSE(AnyLogUnder(Prefix()));

  // A report lands there in the file's usual form.
  const TCliRun failed = Run("zelmora-cli", "chn C6H6 --add 'Bad=(H2O'");
  EXPECT_EQ(failed.Status, 1);
  EXPECT_EQ(failed.Err, "zelmora-cli: --add Bad=(H2O: Please, check brackets!\n");
  EXPECT_EQ(SlurpFile(StateLog()), "\nError Message:\nPlease, check brackets!");
}

TEST_F(Installed, XdgStateHomeIsTheStateFolder) {
  const fs::path state = Home_ / "state";
  const TCliRun run =
      Run("zelmora-cli", "chn --add 'Bad=(H2O' C6H6", "XDG_STATE_HOME='" + state.string() + "'");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(SlurpFile(state / "zelmora" / "log.data"), "\nError Message:\nPlease, check brackets!");
  EXPECT_FALSE(fs::exists(StateLog()));
}

// No folder can be made under /proc, not even by root (a cron job's or a service user's HOME
// is often as unwritable): a run with nothing to log is silent, one that logs says once that
// there is no log, before what it reports.
TEST_F(Installed, WithoutAPlaceForTheLogItIsQuietUntilThereIsSomethingToLog) {
  for (const std::string environment : {"XDG_STATE_HOME=/proc/zelmora", "HOME=/proc/zelmora"}) {
    SCOPED_TRACE(environment);
    const std::string folder =
        environment[0] == 'X' ? "/proc/zelmora/zelmora" : "/proc/zelmora/.local/state/zelmora";
    for (const char* quiet : {"chn C6H6", "mass C6H6", "solvents", "chn C6H6 -C 92"}) {
      SCOPED_TRACE(quiet);
      const TCliRun run = Run("zelmora-cli", quiet, environment);
      EXPECT_EQ(run.Status, 0);
      EXPECT_FALSE(run.Out.empty());
      EXPECT_EQ(run.Err, "");
    }
    const TCliRun failed = Run("zelmora-cli", "chn C6H6 --add 'Bad=(H2O'", environment);
    EXPECT_EQ(failed.Status, 1);
    EXPECT_EQ(failed.Err.rfind("zelmora-cli: cannot create the log folder " + folder + ": ", 0), 0u)
        << failed.Err;
    const std::string said =
        "; running without a log\nzelmora-cli: --add Bad=(H2O: Please, check brackets!\n";
    EXPECT_EQ(failed.Err.size() - failed.Err.rfind(said), said.size()) << failed.Err;
    EXPECT_EQ(std::count(failed.Err.begin(), failed.Err.end(), '\n'), 2) << failed.Err;
  }
}

#ifdef ZELMORA_WITH_APP
TEST_F(Installed, DesktopProgramStartsQuietlyAndLogsInTheStateFolder) {
  const TCliRun version = Run("zelmora", "--version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, std::string("zelmora ") + ZELMORA_VERSION + "\n");

  // Started on the offscreen platform; ended once its window has been up for a moment.
  const fs::path runtime = Home_ / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const fs::path err = Home_ / "stderr.txt";
  const TCliRun run = Shell(
      "unset XDG_STATE_HOME; export HOME='" + Home_.string() +
      "' QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + runtime.string() + "'; '" +
      (Prefix() / "bin" / "zelmora").string() + "' 2>'" + err.string() +
      "' & pid=$!; i=0; while [ ! -e '" + StateLog().string() +
      "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done; sleep 1; kill $pid; wait $pid");
  EXPECT_EQ(run.Status, 128 + SIGTERM) << "the window did not stay up: " << SlurpFile(err);
  EXPECT_EQ(SlurpFile(err), "");
  EXPECT_TRUE(fs::exists(StateLog()));
  EXPECT_FALSE(AnyLogUnder(Prefix()));
}
#endif

}  // namespace
