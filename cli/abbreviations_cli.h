#pragma once
// zelmora-cli abbreviations: the abbreviations a formula may hold (Ph, OAc, THF ...), each with
// its formula, its meaning and the element it is also spelled as.

#include <string>

#include "cli/arguments.h"

struct TAbbreviationsOptions {
  bool Json = false;
  std::string Table;  // another element table instead of the program's
};

// Declares the options of abbreviations on `command`.
void AddAbbreviationsOptions(CLI::App& command, TAbbreviationsOptions& options);

// Prints the table (AbbreviationLines, or JSON) and returns the exit status.
int RunAbbreviations(const TAbbreviationsOptions& options);

// The abbreviations command of `program`.
TCommand AddAbbreviationsCommand(CLI::App& program);
