#include "log/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct TShownBox {
  std::string Text;
  std::string Caption;
  TBoxKind Kind;
};

// Records every box instead of showing it, and restores the previous hook afterwards.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Previous_ = SetMessageBoxHook(
        [this](const std::string& text, const std::string& caption, TBoxKind kind) {
          Boxes.push_back({text, caption, kind});
        });
    Folder = std::filesystem::temp_directory_path() /
             ("zelmora_log_test_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    SetMessageBoxHook(Previous_);
    std::filesystem::remove_all(Folder);
  }
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::vector<TShownBox> Boxes;
  std::filesystem::path Folder;

 private:
  TMessageBoxHook Previous_;
};

TEST_F(LogTest, ErrorWritesHeadingThenMessageAndShowsTopMostErrorBox) {
  const auto path = Folder / "log.data";
  {
    TLog log(path.string());
    ASSERT_TRUE(log.IsOpen());
    log.Error("Please, fill the fields!");
    EXPECT_EQ(log.Header(), "Error Message:");
    // On disk before the box: the hook saw the file complete.
    EXPECT_EQ(ReadFile(path), "\nError Message:\nPlease, fill the fields!");
  }
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "Please, fill the fields!");
  EXPECT_EQ(Boxes[0].Caption, "Error");
  EXPECT_EQ(Boxes[0].Kind, TBoxKind::Error);
}

TEST_F(LogTest, SecondRunAppendsOnANewLineAndKeepsSpecialCharacters) {
  const auto path = Folder / "log.data";
  { TLog(path.string()).Error("first"); }
  {
    TLog log(path.string());
    log.Write("100% C\\H %s %d");
    log.Write("");
  }
  EXPECT_EQ(ReadFile(path), "\nError Message:\nfirst\n100% C\\H %s %d\n");
}

TEST_F(LogTest, RaiseLogsBeforeItsBoxAndThrows) {
  const auto path = Folder / "log.data";
  TLog log(path.string());
  std::string onDiskWhenShown;
  SetMessageBoxHook([&](const std::string& text, const std::string& caption, TBoxKind kind) {
    onDiskWhenShown = ReadFile(path);
    Boxes.push_back({text, caption, kind});
  });
  try {
    log.Raise("Cannot compact the polynom!");
    FAIL() << "Raise returned";
  } catch (const TDebugExeption& e) {
    EXPECT_EQ(e.Message(), "Cannot compact the polynom!");
  }
  EXPECT_EQ(log.Header(), "Exeption Message:");
  EXPECT_EQ(onDiskWhenShown, "\nExeption Message:\nCannot compact the polynom!");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Caption, "Internal Debug Exeption");
  EXPECT_EQ(Boxes[0].Kind, TBoxKind::InternalFailure);
}

// Running as root, permissions cannot make a folder unwritable: a missing folder and a path
// that is a folder both make the open fail.
TEST_F(LogTest, UnopenableFileReportsOnceAndLaterReportsStillShowBoxes) {
  std::filesystem::create_directories(Folder / "is_a_folder");
  for (const auto& path : {Folder / "missing" / "log.data", Folder / "is_a_folder"}) {
    SCOPED_TRACE(path.string());
    Boxes.clear();
    TLog log(path.string());
    EXPECT_FALSE(log.IsOpen());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Cannot create/update log file!");
    EXPECT_EQ(Boxes[0].Caption, "Error");
    log.Error("Please, fill the fields!");
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_THROW(log.Raise("x"), TDebugExeption);
  }
  EXPECT_FALSE(std::filesystem::exists(Folder / "missing"));
}

// Without a file, why there is none is told once, when the first entry is to be written, and
// before that entry's box; a log that is never written to tells nothing.
TEST_F(LogTest, AMissingFileIsToldOnlyWhenThereIsSomethingToLog) {
  std::vector<std::string> told;
  const auto tell = [&](const std::string& note) {
    told.push_back(note);
    EXPECT_TRUE(Boxes.empty());
  };
  {
    TLog quiet;
    quiet.TellOnFirstEntry("no place for the log", tell);
  }
  EXPECT_TRUE(told.empty());
  TLog log;
  log.TellOnFirstEntry("no place for the log", tell);
  log.Error("Please, fill the fields!");
  log.Write("more");
  EXPECT_THROW(log.Raise("x"), TDebugExeption);
  EXPECT_EQ(told, std::vector<std::string>{"no place for the log"});
  EXPECT_EQ(Boxes.size(), 2u);
  // A log with a file never tells.
  TLog open((Folder / "log.data").string());
  open.TellOnFirstEntry("never said", tell);
  open.Error("Please, fill the fields!");
  EXPECT_EQ(told.size(), 1u);
}

// Programs reporting at the same time: every heading is followed by its own message. Each
// report is longer than a pipe's atomic write, and the writers are separate processes, each
// with its own open file, as separate runs of the program are.
TEST_F(LogTest, ConcurrentReportsLeaveOnlyWholeEntries) {
  const auto path = Folder / "log.data";
  constexpr int kWriters = 8;
  constexpr int kReports = 300;
  const std::string padding(5000, '.');
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SetMessageBoxHook(nullptr);
      TLog log(path.string());
      for (int r = 0; r < kReports; ++r)
        log.Error("writer " + std::to_string(w) + " report " + std::to_string(r) + padding);
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const std::string text = ReadFile(path);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0], '\n');
  std::vector<std::string> lines;
  for (std::size_t begin = 1;;) {
    const std::size_t end = text.find('\n', begin);
    lines.push_back(text.substr(begin, end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  ASSERT_EQ(lines.size(), 2u * kWriters * kReports);
  std::vector<int> next(kWriters, 0);  // each writer's reports come in its own order
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    ASSERT_EQ(lines[i], "Error Message:") << "entry " << i;
    int w = -1, r = -1;
    ASSERT_EQ(std::sscanf(lines[i + 1].c_str(), "writer %d report %d", &w, &r), 2) << i;
    ASSERT_TRUE(w >= 0 && w < kWriters);
    EXPECT_EQ(r, next[w]++);
    EXPECT_EQ(lines[i + 1],
              "writer " + std::to_string(w) + " report " + std::to_string(r) + padding);
  }
}

// A log opened while a standard descriptor is closed never takes its number.
TEST_F(LogTest, TheLogNeverTakesAStandardDescriptor) {
  const auto path = Folder / "log.data";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(STDOUT_FILENO);
    TLog log(path.string());
    log.Write("entry");
    const bool stillClosed = ::fcntl(STDOUT_FILENO, F_GETFD) == -1;
    ::_exit(log.IsOpen() && stillClosed ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(path), "\nentry");
}

}  // namespace
