#pragma once
// What every zelmora-cli command shares: the exit statuses, its messages on stderr, the checked
// output on stdout, the session (log and element table), and formulas from an argument or, one
// per line, from standard input.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chem/element_table.h"
#include "log/log.h"

enum TExitStatus : int {
  kExitOk = 0,
  kExitInputError = 1,  // the command refused an input, stopped at a fault, or stdout failed
  kExitUsage = 2,       // the arguments are not of the command's form
  kExitStartup = 3,     // the element table could not be read
};

inline constexpr const char* kProgramName = "zelmora-cli";

// The folder of the running executable, ending in '/'.
std::string AppPath();

// Writes "zelmora-cli: " + `text` and a line break on stderr, as every message of the program
// starts; a text of several lines gets the name before each.
void Complain(std::string_view text);

// Writes `line` and a line break on stdout.
void PrintLine(std::string_view line);

// Prints memo lines, one per line, on stdout.
void PrintLines(const std::vector<std::string>& lines);

// Flushes stdout. When a write failed (a full disk, /dev/full) says so on stderr, once, and
// returns false: the command then exits with kExitInputError. A closed pipe never gets here:
// SIGPIPE ends the program quietly, as other tools do.
bool OutputSucceeded();

// Started command-line session: the log (beside the program or in the user's state folder,
// see log/log_place.h) and the element table (the one the program ships, or `tableFile`).
struct TCliSession {
  std::unique_ptr<TLog> Log;
  TAtomTable Atoms;
  std::string TableFile;  // the element table read
};

// The element table the program ships: ptable.dat in its data folder (log/log_place.h).
std::string ShippedTableFile();

// Opens the log and loads the table. A log that has no place is said once on stderr when
// something is to be logged, and the command goes on without it. On a table failure prints its
// message on stderr and returns nullptr (the caller exits with kExitStartup).
std::unique_ptr<TCliSession> StartSession(const std::string& tableFile);

// One formula of a run. `Batch` is true when it came from a line of standard input (the
// argument "-"), `Line` is then its line number (from 1); the text has its surrounding blanks
// and line end removed.
struct TFormulaItem {
  std::string Text;
  bool Batch = false;
  std::size_t Line = 0;
};

// The longest line of a batch (not counting its line end): 1 MiB.
inline constexpr std::size_t kMaxBatchLineBytes = 1024 * 1024;

// Runs `one` for the FORMULA argument: once with the argument itself, or, for "-", once per
// non-blank line of standard input, in order, each answered before the next is waited for
// (stdout is flushed after each when it is a terminal or a pipe); one line is held at a time.
// `one` returns false when the formula failed (it has said why); the run goes on with the
// next line. A line longer than kMaxBatchLineBytes is refused ("line 7: longer than 1048576
// bytes; the line was not read") and the run goes on. Stops early when stdout failed, and at
// a read error on stdin ("standard input: Is a directory"); a stdin that was closed at the
// start is "standard input is closed". Returns kExitOk when every formula succeeded and
// stdout took everything, kExitInputError otherwise.
int ForEachFormula(const std::string& argument,
                   const std::function<bool(const TFormulaItem&)>& one);

// Complains about a failed formula: the message as it stands for a single formula,
// "line N: " + message for a line of a batch.
void ComplainAbout(const TFormulaItem& item, std::string_view message);
