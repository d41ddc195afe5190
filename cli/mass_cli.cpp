#include "cli/mass_cli.h"

#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/json_writers.h"

namespace {

// A CSV field as RFC 4180 has it: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Prints one formula's result; false when it failed. `csvHeaderDone` tells whether a batch
// has printed its one CSV header.
bool PrintMass(const TFormulaItem& item, const TMassResult& result, const TMassOptions& options,
               bool& csvHeaderDone) {
  if (options.Json) {
    PrintJson(MassJson(item.Text, result));
  } else if (item.Batch && !options.Csv) {
    PrintLine("# " + item.Text);
  }
  for (const std::string& note : result.Notes) ComplainAbout(item, note);
  if (!result.HasPattern()) {
    ComplainAbout(item, result.MainMemoLine ? *result.MainMemoLine : *result.Fault);
    return false;
  }
  if (options.Json) return true;
  if (!options.Csv) {
    PrintLines(result.Lines);
    return true;
  }
  const std::vector<std::string> rows = MassCsvLines(result);
  if (!item.Batch) {
    PrintLines(rows);
    return true;
  }
  if (!csvHeaderDone) PrintLine("formula," + rows.front());
  csvHeaderDone = true;
  const std::string formula = CsvField(item.Text) + ",";
  for (std::size_t i = 1; i < rows.size(); ++i) PrintLine(formula + rows[i]);
  return true;
}

}  // namespace

void AddMassOptions(CLI::App& command, TMassOptions& options) {
  AddFormulaOperand(command, options.Formula);
  command
      .add_option("--threshold", options.Threshold,
                  "Combine peaks closer than this many daltons (read as typed; default 0.5,\n"
                  "at least 0.01)")
      ->type_name("DALTONS");
  command.add_flag("--no-combine", options.NoCombine, "Keep every peak apart");
  command.add_option("--table", options.Table, "Read the element table from FILE")
      ->type_name("FILE");
  auto* csv = command.add_flag("--csv", options.Csv,
                               "Print every peak as mass,intensity rows (6 decimals, '.')");
  auto* json =
      command.add_flag("--json", options.Json, "Print each result as one JSON object (JSON Lines)");
  csv->excludes(json);
}

int RunMass(const TMassOptions& options) {
  const auto session = StartSession(options.Table);
  if (!session) return kExitStartup;
  bool csvHeaderDone = false;
  bool internalFailure = false;
  const int status = ForEachFormula(options.Formula, [&](const TFormulaItem& item) {
    TMassInput input;
    input.Formula = item.Text;
    input.UseCombine = !options.NoCombine;
    input.Threshold = options.Threshold;
    TMassResult result;
    try {
      result = CalculateMass(session->Atoms, input, *session->Log);
    } catch (const TDebugExeption&) {
      // The box hook has already printed the message.
      internalFailure = true;
      return false;
    }
    return PrintMass(item, result, options, csvHeaderDone);
  });
  return internalFailure ? kExitInputError : status;
}

TCommand AddMassCommand(CLI::App& program) {
  return MakeCommand(program, "mass",
                     "Isotope pattern of FORMULA: the threshold line, the header and the 101 most\n"
                     "intense peaks with their intensity relative to the largest.",
                     AddMassOptions, RunMass);
}
