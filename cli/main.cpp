// zelmora-cli: the desktop program's commands from a terminal, printing the lines the window
// shows. It reads ptable.dat and writes log.data beside its own executable.

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "chem/numbers.h"
#include "cli/chn_cli.h"
#include "cli/cli_common.h"
#include "cli/mass_cli.h"
#include "log/message_box.h"

namespace {

struct TCommand {
  const char* Name;
  int (*Run)(int argc, char** argv);
  const char* const* Usage;
};

const TCommand kCommands[] = {
    {"chn", RunChnCommand, &kChnUsage},
    {"mass", RunMassCommand, &kMassUsage},
};

void PrintUsage(std::FILE* out) {
  std::fputs("Usage: zelmora-cli COMMAND ARGUMENTS...   (zelmora-cli COMMAND --help)\n", out);
  for (const TCommand& command : kCommands) std::fputs(*command.Usage, out);
}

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
  // A file size limit must make log writes fail, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  TakeDecimalSeparatorFromLocale();
  SetMessageBoxHook([](const std::string& text, const std::string& caption, TBoxKind) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  });

  if (argc < 2) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return kExitOk;
  }
  for (const TCommand& command : kCommands)
    if (name == command.Name) return command.Run(argc - 2, argv + 2);
  PrintUsage(stderr);
  return kExitUsage;
}
