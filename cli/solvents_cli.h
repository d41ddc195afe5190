#pragma once
// zelmora-cli solvents: the solvent rows that chn --solvents names.

#include "cli/arguments.h"

struct TSolventsOptions {
  bool Json = false;
};

// Declares the options of solvents on `command`.
void AddSolventsOptions(CLI::App& command, TSolventsOptions& options);

// Prints the rows, name and composition, and returns the exit status.
int RunSolvents(const TSolventsOptions& options);

// The solvents command of `program`.
TCommand AddSolventsCommand(CLI::App& program);
