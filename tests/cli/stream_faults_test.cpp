// zelmora-cli with standard streams that are closed, endless or unreadable: the exit status
// says what happened, the log keeps only its own entries, and a batch answers each line as it
// comes with memory that does not grow with the input.

#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_cli.h"
#include "tests/support/sanitizer_slowdown.h"

namespace {

// A private copy of zelmora-cli with its element table, and a log that already holds an entry.
class StreamFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder_ = MakePrivateCliCopy("zelmora_stream_faults");
    std::ofstream(Folder_ / "log.data", std::ios::binary) << kEarlierLog;
  }
  void TearDown() override { std::filesystem::remove_all(Folder_); }

  // Runs the copy through bash: `arguments` and redirections as a shell reads them.
  TCliRun Shell(const std::string& arguments, const std::string& input = "") {
    return RunCli({"-c", "exec '" + Program() + "' " + arguments}, input, "/bin/bash");
  }
  std::string Program() const { return (Folder_ / "zelmora-cli").string(); }
  std::string Log() const { return SlurpFile(Folder_ / "log.data"); }

  static constexpr const char* kEarlierLog = "\nError Message:\nPlease, fill the fields!";
  std::filesystem::path Folder_;
};

TEST_F(StreamFaults, ClosedStandardStreamsFailAsGnuToolsDoAndNeverReachTheLog) {
  const std::string earlier = kEarlierLog;
  const std::string report = "\nError Message:\nPlease, check brackets!";
  const struct {
    const char* Name;
    std::string Arguments;
    int Status;
    std::string Out;  // a part of it; "" for nothing at all
    std::string Err;  // exact
    std::string Log;  // exact
  } cases[] = {
      {"stdout closed", "chn C8H9NO >&-", 1, "", "zelmora-cli: write error: Bad file descriptor\n",
       earlier},
      {"stdout closed, help", "--help >&-", 1, "",
       "zelmora-cli: write error: Bad file descriptor\n", earlier},
      {"stderr closed", "chn C8H9NO 2>&-", 0, "Molecular Weight: 135.166\n", "", earlier},
      // The report goes to the log as ever; its box (stderr) goes nowhere.
      {"stderr closed, a report", "chn C8H9NO --add 'Bad=(H2O' 2>&-", 1, "", "", earlier + report},
      {"stdin closed, a batch", "chn - <&-", 1, "", "zelmora-cli: standard input is closed\n",
       earlier},
      {"stdin closed, one formula", "chn C8H9NO <&-", 0, "Molecular Weight: 135.166\n", "",
       earlier},
      {"all three closed", "chn - <&- >&- 2>&-", 1, "", "", earlier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::ofstream(Folder_ / "log.data", std::ios::binary | std::ios::trunc) << kEarlierLog;
    const TCliRun run = Shell(c.Arguments, "C6H6\n");
    EXPECT_EQ(run.Signal, 0);
    EXPECT_EQ(run.Status, c.Status);
    if (c.Out.empty()) {
      EXPECT_EQ(run.Out, "");
    } else {
      EXPECT_NE(run.Out.find(c.Out), std::string::npos) << run.Out;
    }
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(Log(), c.Log);
  }
}

TEST_F(StreamFaults, AnUnreadableStdinIsAnErrorWithTheSystemsMessage) {
  const TCliRun run = Shell("chn - < '" + Folder_.string() + "'");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "zelmora-cli: standard input: Is a directory\n");
}

// The longest line a batch reads is 1 MiB without its line end; a longer one is refused with
// its number and the batch goes on.
TEST_F(StreamFaults, LinesBeyondTheLimitAreRefusedAndTheBatchGoesOn) {
  const std::size_t limit = 1024 * 1024;
  const std::string input = "H2O\n" + std::string(limit + 1, 'C') + "\n" + std::string(limit, 'C') +
                            "\r\n" + std::string(limit + 1, 'C') + "\r\nC6H6";
  const TCliRun run = Shell("chn -", input);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "zelmora-cli: line 2: longer than 1048576 bytes; the line was not read\n"
            "zelmora-cli: line 4: longer than 1048576 bytes; the line was not read\n");
  EXPECT_NE(run.Out.find("# H2O\n"), std::string::npos);
  EXPECT_NE(run.Out.find("Calculated (C1048576 ): "), std::string::npos);
  EXPECT_NE(run.Out.find("# C6H6\n"), std::string::npos);
  EXPECT_EQ(run.Out.find("C1048577"), std::string::npos);
}

// A 20 MB line once took 1.6 GB: now it is refused, and the program holds no more than one
// line of the limit's length.
TEST_F(StreamFaults, ATwentyMegabyteLineIsRefusedWithinBoundedMemory) {
  const TCliRun run =
      Shell("chn - < <(echo H2O; head -c 20000000 /dev/zero | tr '\\0' C; echo; echo C6H6)");
  std::printf("[ memory ] 20 MB line: peak RSS %ld kB\n", run.MaxRssKb);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "zelmora-cli: line 2: longer than 1048576 bytes; the line was not read\n");
  EXPECT_NE(run.Out.find("# H2O\n"), std::string::npos);
  EXPECT_NE(run.Out.find("# C6H6\n"), std::string::npos);
  EXPECT_LT(run.MaxRssKb, 64L * 1024L + kSanitizerRssKb);
}

// A line without end (/dev/zero once ended in std::bad_alloc) is refused as soon as it passes
// the limit; the program then reads on, holding nothing, until it is stopped.
TEST_F(StreamFaults, ALineWithoutEndIsRefusedAtOnce) {
  const TCliRun run =
      RunCli({"-c", "exec timeout 5 '" + Program() + "' chn - < /dev/zero"}, "", "/bin/bash");
  EXPECT_EQ(run.Status, 124);  // stopped by timeout
  EXPECT_EQ(run.Err, "zelmora-cli: line 1: longer than 1048576 bytes; the line was not read\n");
  EXPECT_EQ(run.Out, "");
}

TEST_F(StreamFaults, EndlessInputIsAnsweredAsItComes) {
  const TCliRun run = RunCli(
      {"-c", "yes C6H6 | timeout 60 '" + Program() + "' chn - | head -n 1000"}, "", "/bin/bash");
  EXPECT_EQ(run.Status, 0);
  std::size_t lines = 0, answers = 0;
  for (std::size_t at = 0; (at = run.Out.find('\n', at)) != std::string::npos; ++at) ++lines;
  for (std::size_t at = 0;
       (at = run.Out.find("Molecular Weight: 78.114\n", at)) != std::string::npos; ++at)
    ++answers;
  EXPECT_EQ(lines, 1000u);
  EXPECT_GE(answers, 100u);
  EXPECT_EQ(run.Out.substr(0, 7), "# C6H6\n");
}

// Reads the child's stdout until `text` has arrived; false after 30 s without it.
bool ReadUntil(int descriptor, const std::string& text, std::string& received) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (received.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd ready{descriptor, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
    if (n <= 0) return false;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// A person typing into a pipe sees each answer before typing the next formula.
TEST_F(StreamFaults, EachLineIsAnsweredBeforeTheNextIsWaitedFor) {
  int input[2], output[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(output), 0);
  std::string program = Program(), command = "chn", dash = "-";
  char* argv[] = {program.data(), command.data(), dash.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);

  std::string received;
  ASSERT_EQ(::write(input[1], "C6H6\n", 5), 5);
  EXPECT_TRUE(ReadUntil(output[0], "Molecular Weight: 78.114\n", received)) << received;
  ASSERT_EQ(::write(input[1], "H2O\n", 4), 4);
  EXPECT_TRUE(ReadUntil(output[0], "Molecular Weight: 18.015\n", received)) << received;
  ::close(input[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(output[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
