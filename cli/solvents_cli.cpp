/*
 * Prints the default solvent rows, either as JSON or as text in two aligned columns.
 * AddSolventsCommand hands MakeCommand the function that declares the option and the one that runs
 * on the result.
 */
#include "cli/solvents_cli.h"

#include <string>

#include "chem/composition.h"
#include "cli/cli_common.h"
#include "cli/json_writers.h"
#include "fit/solvents.h"

void AddSolventsOptions(CLI::App& command, TSolventsOptions& options) {
  command.add_flag("--json", options.Json, "Print the rows as one JSON array");
}

int RunSolvents(const TSolventsOptions& options) {
  const std::vector<TSolventRow>& rows = DefaultSolventRows();
  if (options.Json) {
    PrintJson(SolventsJson(rows));
  } else {
    std::size_t width = 0;
    // A first pass finds the longest name, so that with one of 13 bytes every composition starts
    // after 15.
    for (const TSolventRow& row : rows) width = std::max(width, row.Name.size());
    for (const TSolventRow& row : rows) {
      std::string line = row.Name;
      PadText(line, static_cast<int>(width + 2), ' ');
      PrintLine(line + row.Composition);
    }
  }
  // Asked after the last print, so that a failed write also reaches the exit status.
  return OutputSucceeded() ? kExitOk : kExitInputError;
}

TCommand AddSolventsCommand(CLI::App& program) {
  return MakeCommand(
      program, "solvents",
      "The solvent rows chn tries, name and composition; chn --solvents picks them by\n"
      "name (case does not matter).",
      AddSolventsOptions, RunSolvents);
}
