// zelmora-cli: the desktop program's commands from a terminal, printing the lines the window
// shows (or JSON, or CSV) for one formula or for one formula per line of standard input.

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "chem/numbers.h"
#include "cli/abbreviations_cli.h"
#include "cli/arguments.h"
#include "cli/chn_cli.h"
#include "cli/cli_common.h"
#include "cli/formula_cli.h"
#include "cli/mass_cli.h"
#include "cli/report_cli.h"
#include "cli/solvents_cli.h"
#include "log/message_box.h"
#include "log/standard_streams.h"

namespace {

// The decimal separator of the user's LC_NUMERIC, after which the process itself keeps the C
// locale so that nothing else prints or reads numbers differently.
void TakeDecimalSeparatorFromLocale() {
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && point[0] != '\0' && point[1] == '\0') SetDecimalSeparator(point[0]);
  }
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardStreams();
  // A file size limit must make log writes fail, not end the program; a reader that went
  // away (zelmora-cli mass ... | head -1) ends it quietly, whatever the parent ignored.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_DFL);
  TakeDecimalSeparatorFromLocale();
  SetMessageBoxHook([](const std::string& text, const std::string& caption, TBoxKind kind) {
    Complain(kind == TBoxKind::Error ? text : caption + ": " + text);
  });

  CLI::App program;
  DescribeProgram(program);
  const std::vector<TCommand> commands = {
      AddChnCommand(program),      AddMassCommand(program),          AddFormulaCommand(program),
      AddSolventsCommand(program), AddAbbreviationsCommand(program), AddReportCommand(program)};
  int status = kExitUsage;
  if (const std::optional<int> answered = ParseArguments(program, argc, argv)) {
    status = *answered;
  } else {
    for (const TCommand& command : commands)
      if (command.App->parsed()) status = command.Run();
  }
  // What was printed without a command's own check (the help, the version) fails as a
  // command's output does when stdout cannot take it.
  if (!OutputSucceeded() && status == kExitOk) status = kExitInputError;
  return status;
}
