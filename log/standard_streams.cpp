#include "log/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

TStandardStreams& AtStart() {
  static TStandardStreams streams;
  return streams;
}

bool IsClosed(int descriptor) {
  return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// Puts /dev/null on the closed `descriptor`. The lower ones are open by now, so open() takes
// this very number.
void FillWithNull(int descriptor) {
  const int null = ::open("/dev/null", (descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY));
  if (null < 0 || null == descriptor) return;
  ::dup2(null, descriptor);
  ::close(null);
}

}  // namespace

TStandardStreams GuardStandardStreams() {
  TStandardStreams& streams = AtStart();
  bool* closed[] = {&streams.InputClosed, &streams.OutputClosed, &streams.ErrorClosed};
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    *closed[descriptor] = IsClosed(descriptor);
    if (*closed[descriptor]) FillWithNull(descriptor);
  }
  return streams;
}

const TStandardStreams& StandardStreamsAtStart() {
  return AtStart();
}
