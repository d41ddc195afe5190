#pragma once
// The standard descriptors 0, 1 and 2 when a program starts with some of them closed
// (`zelmora-cli chn C8H9NO >&-`). Left closed, the next file the program opens takes the free
// number: the log would receive the results, or be read back as formulas, and the window's
// X11 connection would receive what is written on stderr.

// Which of the standard descriptors were closed when the program started.
struct TStandardStreams {
  bool InputClosed = false;
  bool OutputClosed = false;
  bool ErrorClosed = false;
};

// Call first in main, before anything opens a file. Opens /dev/null on every closed standard
// descriptor, in the direction opposite to its use (stdin for writing, stdout and stderr for
// reading), so that no file can take the number and every read or write on it still fails
// with EBADF as on the closed descriptor. Returns which were closed, and remembers it for
// StandardStreamsAtStart. Where /dev/null cannot be opened the descriptor stays closed.
TStandardStreams GuardStandardStreams();

// What GuardStandardStreams found; all open when it was never called.
const TStandardStreams& StandardStreamsAtStart();
