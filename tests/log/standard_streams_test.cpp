#include "log/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// In a child whose stdin and stdout are closed: they are reported closed, the next file opened
// takes neither number, and reading or writing them still fails as on a closed descriptor.
TEST(StandardStreams, ClosedDescriptorsAreFilledAndStillFail) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    const TStandardStreams streams = GuardStandardStreams();
    int failures = 0;
    if (!streams.InputClosed || !streams.OutputClosed || streams.ErrorClosed) failures |= 1;
    if (!StandardStreamsAtStart().OutputClosed) failures |= 2;
    const int file = ::open("/dev/null", O_RDONLY);
    if (file <= STDERR_FILENO) failures |= 4;
    char byte = 0;
    if (::read(STDIN_FILENO, &byte, 1) != -1 || errno != EBADF) failures |= 8;
    if (::write(STDOUT_FILENO, "x", 1) != -1 || errno != EBADF) failures |= 16;
    ::_exit(failures);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(StandardStreams, OpenDescriptorsAreLeftAlone) {
  const TStandardStreams streams = GuardStandardStreams();
  EXPECT_FALSE(streams.InputClosed || streams.OutputClosed || streams.ErrorClosed);
}

}  // namespace
