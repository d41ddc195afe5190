#include "cli/chn_cli.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "chem/chn_command.h"
#include "cli/cli_common.h"
#include "fit/molecule_check.h"
#include "fit/solvent_fit.h"
#include "fit/solvents.h"
#include "log/float_fault.h"

const char* const kChnUsage =
    "zelmora-cli chn FORMULA|- [-C TEXT] [-H TEXT] [-N TEXT] [--table FILE]\n"
    "                [--solvents NAMES] [--add NAME=FORMULA]...\n"
    "  Composition, molecular weight and C/H/N percentages of FORMULA (- reads it from\n"
    "  stdin); with -C, -H and -N (the percentages an elemental analysis found, read as\n"
    "  typed) the delta lines, and with all three the solvates that explain them, best first.\n"
    "  --solvents picks the solvent rows to try by name, comma-separated (all, the default,\n"
    "  or none); --add adds a solvent row, always tried.\n";

namespace {

std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = text.find(',', begin);
    names.push_back(text.substr(begin, comma - begin));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return names;
}

// An added molecule as typed: NAME=FORMULA, split at the first '='.
struct TAddedMolecule {
  std::string Name;
  std::string Formula;
};

}  // namespace

int RunChnCommand(int argc, char** argv) {
  TCHNInput input;
  std::string table;
  std::string solvents = "all";
  std::vector<TAddedMolecule> added;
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
    } else if (arg == "--solvents") {
      ok = value(solvents);
    } else if (arg == "--add") {
      std::string molecule;
      ok = value(molecule);
      const std::size_t equals = molecule.find('=');
      if (ok && equals == std::string::npos) {
        std::fprintf(stderr, "--add needs NAME=FORMULA, not \"%s\"\n", molecule.c_str());
        ok = false;
      }
      if (ok) added.push_back({molecule.substr(0, equals), molecule.substr(equals + 1)});
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kChnUsage, stdout);
      return kExitOk;
    } else if (!haveFormula) {
      input.Formula = FormulaArgument(arg);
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

  // The default rows that --solvents names are checked; added rows always are.
  std::vector<TSolventRow> rows = DefaultSolventRows();
  if (solvents == "none" || solvents == "all") {
    for (TSolventRow& row : rows) row.Checked = solvents == "all";
  } else {
    for (TSolventRow& row : rows) row.Checked = false;
    for (const std::string& name : SplitNames(solvents)) {
      bool known = false;
      for (TSolventRow& row : rows) {
        if (row.Name != name) continue;
        row.Checked = true;
        known = true;
      }
      for (const TAddedMolecule& molecule : added) known = known || molecule.Name == name;
      if (!known) {
        std::fprintf(stderr, "Unknown solvent \"%s\" in --solvents\n", name.c_str());
        std::fputs(kChnUsage, stderr);
        return kExitUsage;
      }
    }
  }

  const auto session = StartSession(table);
  if (!session) return kExitStartup;
  for (const TAddedMolecule& molecule : added) {
    std::optional<std::string> normalised;
    try {
      normalised = CheckMolecule(molecule.Name, molecule.Formula, session->Atoms, *session->Log);
    } catch (const TFloatFault& fault) {
      std::fprintf(stderr, "%s\n", fault.what());
    }
    if (!normalised) return kExitInputError;
    AddSolventRow(rows, {molecule.Name, *normalised, true});
  }
  const TCHNResult result = CalculateCHNWithSolvents(session->Atoms, input, rows);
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
