#pragma once
// Runs the built zelmora-cli (beside the test executable) with arguments and collects what it
// printed and its exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

struct TCliRun {
  std::string Out;
  std::string Err;
  int Status = -1;  // exit status, or -1 when the program did not exit normally
  int Signal = 0;   // the signal that ended it, if one did
  double Seconds = 0.0;
  // Peak resident memory of the child. Linux keeps the high-water mark across exec, so this
  // includes the test's own memory at the spawn: an upper bound.
  long MaxRssKb = 0;
};

inline std::filesystem::path TestBinFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

inline std::string SlurpFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A fresh folder holding a copy of zelmora-cli and its element table, named after the running
// test, so that the copy's log.data is the test's own. The caller removes it.
inline std::filesystem::path MakePrivateCliCopy(const std::string& prefix) {
  const auto folder = std::filesystem::temp_directory_path() /
                      (prefix + "_" + std::to_string(::getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(TestBinFolder() / "zelmora-cli", folder / "zelmora-cli");
  std::filesystem::copy_file(TestBinFolder() / "ptable.dat", folder / "ptable.dat");
  return folder;
}

// `program` defaults to the zelmora-cli beside the test; output goes through temporary files
// so that large outputs cannot block the child. `input` is given on stdin.
inline TCliRun RunCli(const std::vector<std::string>& args, const std::string& input = "",
                      const std::filesystem::path& program = TestBinFolder() / "zelmora-cli") {
  static int serial = 0;
  const auto base = std::filesystem::temp_directory_path() /
                    ("zelmora_cli_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  const std::string outPath = base.string() + ".out", errPath = base.string() + ".err",
                    inPath = base.string() + ".in";
  std::ofstream(inPath, std::ios::binary) << input;

  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  TCliRun run;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.MaxRssKb = usage.ru_maxrss;
  }
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  run.Out = SlurpFile(outPath);
  run.Err = SlurpFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  std::filesystem::remove(inPath);
  return run;
}
