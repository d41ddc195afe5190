// The built program without a readable element table: one box with the table's message, no
// window, exit status 3. On the offscreen platform the program writes its boxes to stderr and
// does not wait for an answer, so the box is read there. Started with stderr closed, the
// program still reaches its window on a real X server.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/dlg_main.h"
#include "log/log_place.h"
#include "tests/app/ui_driver.h"
#include "tests/cli/run_cli.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TRun {
  int Status = -1;  // exit status; -1 when it did not exit by itself within the time
  std::string Err;
};

// Runs `program` on the offscreen platform; a program still running after 30 s (a window
// waiting for a user) is killed.
TRun RunOffscreen(const fs::path& program) {
  const fs::path errPath = program.parent_path() / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // The program's remembered settings go to its folder, never to the user's.
  std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen",
                               "XDG_CONFIG_HOME=" + program.parent_path().string()};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = program.string();
  char* argv[] = {name.data(), nullptr};

  TRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) == 0) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1 && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream err(errPath);
  std::ostringstream text;
  text << err.rdbuf();
  run.Err = text.str();
  return run;
}

// What is neither the program's nor Qt's is refused before any window or display is needed.
TEST(Startup, UnknownArgumentsAreRefusedWithAUsageLine) {
  const fs::path zelmora = fs::read_symlink("/proc/self/exe").parent_path() / "zelmora";
  const std::string usage =
      "Usage: zelmora [-h|--help] [-V|--version] [Qt options: -platform NAME, -style NAME, "
      "...]\n";
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {{"--bogus"}, "zelmora: unrecognized option '--bogus'\n" + usage},
      {{"-x"}, "zelmora: unrecognized option '-x'\n" + usage},
      {{"formula.txt"}, "zelmora: extra operand 'formula.txt'\n" + usage},
      {{"-platform", "offscreen", "--bogus"}, "zelmora: unrecognized option '--bogus'\n" + usage},
      {{"-style=fusion", "-reverse=1"}, "zelmora: unrecognized option '-reverse=1'\n" + usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const TCliRun run = RunCli(c.Args, "", zelmora);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, c.Err);
  }
  // Qt's own options, with one dash or two and with their values, pass: the program starts
  // (and, without an element table beside it, ends after its one box with status 3).
  const fs::path folder =
      fs::temp_directory_path() / ("zelmora_arguments_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(zelmora, folder / "zelmora");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string previous = config != nullptr ? config : "";
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const TCliRun started =
      RunCli({"-platform", "offscreen", "--style=fusion", "-reverse", "-qwindowtitle", "Z"}, "",
             folder / "zelmora");
  if (config != nullptr) {
    ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(started.Status, 3) << started.Err;
  EXPECT_NE(started.Err.find("Zelmora: Cannot open file "), std::string::npos) << started.Err;
  fs::remove_all(folder);
}

TEST(Startup, WithoutAReadableElementTableShowsOneBoxAndNoWindow) {
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  const struct {
    const char* Name;
    const char* Table;  // nullptr: no ptable.dat
    std::string Message;
  } cases[] = {
      {"missing", nullptr, "Cannot open file "},
      {"malformed", "Symbol Mass Name\nH 1.008 Hydrogen 1.0078 99.9885 2.0141\n", "line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path folder =
        fs::temp_directory_path() / ("zelmora_startup_" + std::to_string(getpid()) + "_" + c.Name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(bin / "zelmora", folder / "zelmora");
    if (c.Table != nullptr) std::ofstream(folder / "ptable.dat") << c.Table;

    const TRun run = RunOffscreen(folder / "zelmora");
    EXPECT_EQ(run.Status, 3) << run.Err;
    // One box, captioned with the program's name (Qt may add warnings of its own).
    std::vector<std::string> boxes;
    std::istringstream lines(run.Err);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("Zelmora: ", 0) == 0) boxes.push_back(line);
    ASSERT_EQ(boxes.size(), 1u) << run.Err;
    EXPECT_NE(boxes[0].find(c.Message), std::string::npos) << boxes[0];
    if (c.Table == nullptr) {
      EXPECT_EQ(boxes[0], "Zelmora: Cannot open file " + (folder / "ptable.dat").string());
    }
    fs::remove_all(folder);
  }
}

// With stderr closed, the X11 connection once took descriptor 2, and the first warning Qt wrote
// on stderr (XDG_RUNTIME_DIR unset) went into it: the window never appeared. Under a virtual X
// server, the main window must be mapped within 60 s.
TEST(Startup, WithStderrClosedTheWindowStillAppears) {
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path folder =
      fs::temp_directory_path() / ("zelmora_closed_stderr_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(bin / "zelmora", folder / "zelmora");
  fs::copy_file(bin / "ptable.dat", folder / "ptable.dat");
  std::ofstream(folder / "window.sh")
      << "cd '" << folder.string() << "'\n"
      << "env -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR XDG_CONFIG_HOME=\"$PWD\" ./zelmora 2>&- &\n"
      << "program=$!\n"
      << "for i in $(seq 300); do\n"
      << "  if xwininfo -root -tree | grep -q 'Zelmora V.1.0'; then kill $program; exit 0; fi\n"
      << "  sleep 0.2\n"
      << "done\n"
      << "kill $program; exit 1\n";
  const std::string command = "xvfb-run -a bash '" + (folder / "window.sh").string() + "' >'" +
                              (folder / "xvfb.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream log(folder / "xvfb.txt");
  std::ostringstream text;
  text << log.rdbuf();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << text.str();
  EXPECT_EQ(std::ifstream(folder / "log.data").peek(), std::char_traits<char>::eof());
  fs::remove_all(folder);
}

// The window of an installed copy (PREFIX/bin, its table in PREFIX/share/zelmora, a prefix the
// user cannot write): it reads the installed table, Calculate CHN works, no box appears and the
// log lands in the user's state folder.
TEST(Startup, AnInstalledWindowReadsItsTableThereAndLogsInTheStateFolder) {
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path root =
      fs::temp_directory_path() / ("zelmora_installed_" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path prefix = root / "usr", home = root / "home";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "zelmora");
  fs::create_directories(home);
  fs::copy_file(bin / "ptable.dat", prefix / "share" / "zelmora" / "ptable.dat");
  {
    const TProgramPlaces places =
        LocateProgramPlaces((prefix / "bin").string() + "/", false, nullptr, home.c_str());
    EXPECT_EQ(places.DataFolder, (prefix / "share" / "zelmora").string() + "/");
    TBoxWatcher boxes;
    TdlgMain window(places);
    window.show();
    window.eEdit->setText("C6H6");
    window.bbCalcl->click();
    EXPECT_TRUE(window.mMemo->toPlainText().contains("Molecular Weight: 78.114"))
        << window.mMemo->toPlainText().toStdString();
    QTest::qWait(50);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(fs::exists(home / ".local" / "state" / "zelmora" / "log.data"));
  }
  fs::remove_all(root);
}

}  // namespace
