#include "cli/mass_cli.h"

#include <cstdio>
#include <string>

#include "cli/cli_common.h"
#include "isotope/mass_command.h"

const char* const kMassUsage =
    "zelmora-cli mass FORMULA|- [--threshold TEXT] [--no-combine] [--csv] [--table FILE]\n"
    "  Isotope pattern of FORMULA: the threshold line, the header and the 101 most intense\n"
    "  peaks with their intensity relative to the largest. Peaks closer than the --threshold\n"
    "  (daltons, read as typed, default 0.5, at least 0.01) are combined unless --no-combine.\n"
    "  --csv prints every peak as mass,intensity rows instead.\n";

int RunMassCommand(int argc, char** argv) {
  TMassInput input;
  std::string table;
  bool csv = false;
  bool haveFormula = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    bool ok = true;
    if (arg == "--threshold" || arg == "--table") {
      if (i + 1 < argc) {
        (arg == "--table" ? table : input.Threshold) = argv[++i];
      } else {
        ok = false;
      }
    } else if (arg == "--no-combine") {
      input.UseCombine = false;
    } else if (arg == "--csv") {
      csv = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kMassUsage, stdout);
      return kExitOk;
    } else if (!haveFormula) {
      input.Formula = FormulaArgument(arg);
      haveFormula = true;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fputs(kMassUsage, stderr);
      return kExitUsage;
    }
  }
  if (!haveFormula) {
    std::fputs(kMassUsage, stderr);
    return kExitUsage;
  }

  const auto session = StartSession(table);
  if (!session) return kExitStartup;
  TMassResult result;
  try {
    result = CalculateMass(session->Atoms, input, *session->Log);
  } catch (const TDebugExeption&) {
    // The box hook has already printed the message.
    return kExitInputError;
  }
  if (result.MainMemoLine) {
    std::fprintf(stderr, "%s\n", result.MainMemoLine->c_str());
    return kExitInputError;
  }
  if (result.Fault) {
    std::fprintf(stderr, "%s\n", result.Fault->c_str());
    return kExitInputError;
  }
  PrintLines(stdout, csv ? MassCsvLines(result) : result.Lines);
  return kExitOk;
}
