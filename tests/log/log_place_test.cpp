// Where the log goes: beside a portable copy that may write there, else in the user's state
// folder, made when missing; a log without a place is said, never shown in a box.

#include "log/log_place.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds a small tree of folders for each test, in which ptable.dat marks where the data lies, and
// records the text of each message box instead of showing it.
class LogPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart; the removal clears what an
    // earlier run with the same id left behind.
    Root_ = fs::temp_directory_path() / ("zelmora_log_place_" + std::to_string(::getpid()));
    fs::remove_all(Root_);
    // A portable copy, an installed one (bin/ and share/zelmora/), and a bare folder.
    for (const char* folder : {"portable", "usr/bin", "usr/share/zelmora", "bare", "home"})
      fs::create_directories(Root_ / folder);
    std::ofstream(Root_ / "portable" / "ptable.dat") << "Symbol Mass Name\n";
    std::ofstream(Root_ / "usr/share/zelmora" / "ptable.dat") << "Symbol Mass Name\n";
    Previous_ = SetMessageBoxHook(
        [this](const std::string& text, const std::string&, TBoxKind) { Boxes_.push_back(text); });
  }
  void TearDown() override {
    // The hook captures this, so it must be replaced before the fixture is destroyed.
    SetMessageBoxHook(Previous_);
    fs::remove_all(Root_);
  }
  // A trailing slash in path survives, which matters because the folders are compared as strings
  // that end in one.
  std::string In(const std::string& path) const { return (Root_ / path).string(); }

  fs::path Root_;
  TMessageBoxHook Previous_;
  std::vector<std::string> Boxes_;
};

TEST_F(LogPlace, BesideAWritablePortableCopyElseInTheStateFolder) {
  const std::string state = In("home") + "/.local/state/zelmora/";
  const struct {
    const char* Name;
    std::string Folder;
    bool Writable;
    std::string Xdg;  // "" for unset
    std::string Data, Log;
    bool Beside;
  } cases[] = {
      {"portable, writable", In("portable/"), true, "", In("portable/"), In("portable/log.data"),
       true},
      {"portable, read-only", In("portable/"), false, "", In("portable/"), state + "log.data",
       false},
      {"installed, even when writable", In("usr/bin/"), true, "", In("usr/share/zelmora/"),
       state + "log.data", false},
      {"installed, XDG_STATE_HOME", In("usr/bin/"), false, In("xdg"), In("usr/share/zelmora/"),
       In("xdg/zelmora/log.data"), false},
      {"installed, relative XDG_STATE_HOME ignored", In("usr/bin/"), false, "xdg",
       In("usr/share/zelmora/"), state + "log.data", false},
      {"no table anywhere: the folder's own", In("bare/"), true, "", In("bare/"),
       In("bare/log.data"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // An empty Xdg is passed as a null pointer, as getenv gives for an unset variable.
    const TProgramPlaces places = LocateProgramPlaces(
        c.Folder, c.Writable, c.Xdg.empty() ? nullptr : c.Xdg.c_str(), In("home").c_str());
    EXPECT_EQ(places.DataFolder, c.Data);
    EXPECT_EQ(places.LogFile, c.Log);
    EXPECT_EQ(places.LogBesideProgram, c.Beside);
    if (!c.Beside) {
      const fs::path folder = fs::path(c.Log).parent_path();
      // Locating the places already creates the folder, before a log is opened.
      EXPECT_TRUE(fs::is_directory(folder));
      // Masked to the permission bits, it must be exactly 0700: the owner may do everything,
      // others nothing.
      EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
  }
}

TEST_F(LogPlace, ALogWithoutAPlaceIsSaidOnceAndNeverInABox) {
  // A plain file where a folder is needed below: nothing can be created under it, whatever the
  // user's rights.
  std::ofstream(Root_ / "home" / "file") << "";
  {
    const TProgramPlaces places = LocateProgramPlaces(In("usr/bin/"), false, nullptr, nullptr);
    std::string problem;
    const std::unique_ptr<TLog> log = OpenProgramLog(places, problem);
    EXPECT_FALSE(log->IsOpen());
    EXPECT_EQ(problem,
              "neither XDG_STATE_HOME nor HOME names a folder for the log; running without a log");
    log->Error("Please, fill the fields!");  // still shows its box, writes nothing
    EXPECT_EQ(Boxes_, std::vector<std::string>{"Please, fill the fields!"});
    Boxes_.clear();
  }

  const std::string underFile = In("home/file");
  // HOME is given as well, yet the message must name the folder under XDG_STATE_HOME: a failure
  // there does not fall back to HOME.
  const TProgramPlaces places = LocateProgramPlaces(In("usr/bin/"), false, underFile.c_str(), "/");
  std::string problem;
  OpenProgramLog(places, problem);
  // Position 0 means the message starts with this text. The system's reason follows it and may
  // vary, so only the start and the closing words are checked.
  EXPECT_EQ(problem.rfind("cannot create the log folder " + underFile + "/zelmora: ", 0), 0u)
      << problem;
  EXPECT_NE(problem.find("; running without a log"), std::string::npos);

  // The folder is there but log.data cannot be opened: said, no box.
  fs::create_directories(Root_ / "xdg" / "zelmora" / "log.data");
  const std::string xdg = In("xdg");
  OpenProgramLog(LocateProgramPlaces(In("usr/bin/"), false, xdg.c_str(), nullptr), problem);
  EXPECT_EQ(problem, "cannot open the log " + xdg + "/zelmora/log.data; running without a log");
  EXPECT_TRUE(Boxes_.empty());

  // Beside a portable copy a log that cannot be opened keeps its box.
  fs::create_directories(Root_ / "portable" / "log.data");
  OpenProgramLog(LocateProgramPlaces(In("portable/"), true, nullptr, nullptr), problem);
  // The previous call left its message in problem, so this also shows that OpenProgramLog empties
  // it.
  EXPECT_EQ(problem, "");
  EXPECT_EQ(Boxes_, std::vector<std::string>{"Cannot create/update log file!"});
}

}  // namespace
