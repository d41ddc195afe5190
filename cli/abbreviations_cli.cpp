/*
 * Declares the abbreviations command and runs it: the options name the element table a session is
 * started with, and that session's atoms go either to the JSON writer or to the line writer.
 */
#include "cli/abbreviations_cli.h"

#include "chem/abbreviations.h"
#include "cli/cli_common.h"
#include "cli/json_writers.h"

void AddAbbreviationsOptions(CLI::App& command, TAbbreviationsOptions& options) {
  command.add_flag("--json", options.Json, "Print the table as one JSON array");
  command.add_option("--table", options.Table, "Read the element table from FILE")
      ->type_name("FILE");
}

int RunAbbreviations(const TAbbreviationsOptions& options) {
  // The table decides which abbreviations are also element symbols.
  const auto session = StartSession(options.Table);
  if (!session) return kExitStartup;
  if (options.Json) {
    PrintJson(AbbreviationsJson(session->Atoms));
  } else {
    PrintLines(AbbreviationLines(session->Atoms));
  }
  // Asked only after the printing, so that a failed write to stdout ends with status 1 rather than
  // 0.
  return OutputSucceeded() ? kExitOk : kExitInputError;
}

TCommand AddAbbreviationsCommand(CLI::App& program) {
  return MakeCommand(program, "abbreviations",
                     "The abbreviations a formula may hold, each read as its formula: name,\n"
                     "formula, meaning, and the element a name is also spelled as (Ac, Pr, Ts:\n"
                     "the element in a formula without carbon).",
                     AddAbbreviationsOptions, RunAbbreviations);
}
