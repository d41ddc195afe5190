#include "cli/chn_cli.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "chem/chn_command.h"
#include "cli/cli_common.h"

const char* const kChnUsage =
    "zelmora-cli chn FORMULA [-C TEXT] [-H TEXT] [-N TEXT] [--table FILE]\n"
    "  Composition, molecular weight and C/H/N percentages of FORMULA; with -C, -H and -N\n"
    "  (the percentages an elemental analysis found, read as typed) the delta lines.\n";

int RunChnCommand(int argc, char** argv) {
  TCHNInput input;
  std::string table;
  bool haveFormula = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& target) {
      if (i + 1 >= argc) return false;
      target = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "-C") {
      ok = value(input.C);
    } else if (arg == "-H") {
      ok = value(input.H);
    } else if (arg == "-N") {
      ok = value(input.N);
    } else if (arg == "--table") {
      ok = value(table);
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kChnUsage, stdout);
      return kExitOk;
    } else if (!haveFormula) {
      input.Formula = arg;
      haveFormula = true;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fputs(kChnUsage, stderr);
      return kExitUsage;
    }
  }
  if (!haveFormula) {
    std::fputs(kChnUsage, stderr);
    return kExitUsage;
  }

  const auto session = StartSession(table);
  if (!session) return kExitStartup;
  const TCHNResult result = CalculateCHN(session->Atoms, input);
  if (result.CHNText) std::printf("%s\n", result.CHNText->c_str());
  std::vector<std::string> lines = result.Lines;
  if (result.InputError) {
    std::fprintf(stderr, "%s\n", lines.back().c_str());
    lines.pop_back();
  }
  PrintLines(stdout, lines);
  if (result.Fault) std::fprintf(stderr, "%s\n", result.Fault->c_str());
  return result.InputError || result.Fault ? kExitInputError : kExitOk;
}
