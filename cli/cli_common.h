#pragma once
// What every zelmora-cli command shares: its folder, the log, the element table, the decimal
// separator of the locale, and the exit statuses.

#include <memory>
#include <string>
#include <vector>

#include "chem/element_table.h"
#include "log/log.h"

enum TExitStatus : int {
  kExitOk = 0,
  kExitInputError = 1,  // the command refused the input or stopped at a fault
  kExitUsage = 2,       // the arguments are not of the command's form
  kExitStartup = 3,     // the element table could not be read
};

// The folder of the running executable, ending in '/'.
std::string AppPath();

// Started command-line session: the log beside the executable and the element table (beside
// the executable, or `tableFile` when given).
struct TCliSession {
  std::unique_ptr<TLog> Log;
  TAtomTable Atoms;
};

// Opens the log and loads the table. On a table failure prints its message on stderr and
// returns nullptr (the caller exits with kExitStartup).
std::unique_ptr<TCliSession> StartSession(const std::string& tableFile);

// The text of a FORMULA argument as typed; "-" reads it from standard input instead (for
// formulas longer than a command line takes), without one final line break.
std::string FormulaArgument(const std::string& arg);

// Prints memo lines, one per line, on `out`.
void PrintLines(std::FILE* out, const std::vector<std::string>& lines);
