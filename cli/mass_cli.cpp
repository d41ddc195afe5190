/*
 * Declares the options of the isotope pattern command and runs it for one formula or a batch.
 * Parsing fills a TMassOptions, mostly as text, and notes the options that will have no effect.
 * The run opens one session, then for each formula computes a result, rewrites its HRMS sentence
 * for the chosen journal and prints it as text, CSV or JSON. Whether the CSV header is out and
 * whether an internal failure occurred are kept across the formulas of a batch.
 */
#include "cli/mass_cli.h"

#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/json_writers.h"
#include "cli/report_cli.h"
#include "report/report_writers.h"

namespace {

// The largest found m/z taken: beyond the heaviest ion a spectrometer records, and small
// enough that its error in ppm against any ion stays a number.
constexpr double kMaxFoundMz = 1e7;

// Prints one formula's result; false when it failed. `csvHeaderDone` tells whether a batch
// has printed its one CSV header.
bool PrintMass(const TFormulaItem& item, const TMassResult& result, const TMassOptions& options,
               bool& csvHeaderDone) {
  // The JSON object goes out before any failure is looked at, so a refused formula still gets its
  // line. In a batch the text form needs a heading to tell the tables apart; JSON carries the
  // formula itself and CSV gets it as a column.
  if (options.Json) {
    PrintJson(MassJson(item.Text, result));
  } else if (item.Batch && !options.Csv) {
    PrintLine("# " + item.Text);
  }
  for (const std::string& note : result.Notes) ComplainAbout(item, note);
  if (result.HasPattern() && result.Spectrum.FoundNote)
    ComplainAbout(item, *result.Spectrum.FoundNote);
  // A result without a pattern must carry either a memo line or a fault, since the fault is
  // dereferenced unchecked when the memo line is absent.
  if (!result.HasPattern()) {
    ComplainAbout(item, result.MainMemoLine ? *result.MainMemoLine : *result.Fault);
    return false;
  }
  // What was asked for beyond the pattern and cannot be given is an error of its own.
  const TSpectrumResult& spectrum = result.Spectrum;
  // Only the first refusal is reported, the found m/z before the profile. In text and CSV this
  // comes before the output, so the formula prints no table or rows even though its pattern was
  // computed.
  for (const auto& refusal : {spectrum.FoundRefusal, spectrum.ProfileRefusal})
    if (refusal) {
      ComplainAbout(item, *refusal);
      return false;
    }
  if (options.Json) return true;
  if (!options.Csv) {
    PrintLines(result.TableLines());
    if (spectrum.Hrms) PrintLines({spectrum.Hrms->Line, spectrum.Hrms->Sentence});
    return true;
  }
  // The first row is the header, so there must be at least one row: front() is read below and the
  // data loop starts at 1.
  const std::vector<std::string> rows =
      options.Profile ? ProfileCsvLines(spectrum.Profile) : MassCsvLines(result);
  if (!item.Batch) {
    PrintLines(rows);
    return true;
  }
  // A batch prints one header, with the first formula that gets this far; failed ones have
  // returned earlier. A header mass,intensity becomes formula,mass,intensity, and each data row
  // gets the formula in front in the same way.
  if (!csvHeaderDone) PrintLine("formula," + rows.front());
  csvHeaderDone = true;
  const std::string formula = CsvField(item.Text) + ",";
  for (std::size_t i = 1; i < rows.size(); ++i) PrintLine(formula + rows[i]);
  return true;
}

// The HRMS sentence in the journal style chosen; ACS is the one the command makes.
void RestyleHrms(const TMassOptions& options, TSpectrumResult& spectrum) {
  // The optionals tested here are dereferenced below, so a result without an HRMS report or a
  // found ion is left as it is. Only the sentence is replaced; the line printed before it stays
  // the same.
  if (options.Journal == TJournal::Acs || !spectrum.Hrms || !spectrum.FoundIon || !spectrum.FoundMz)
    return;
  spectrum.Hrms->Sentence =
      HrmsSentence(JournalStyle(options.Journal), options.Source, spectrum.FoundIon->WrittenText(),
                   spectrum.FoundIon->Text(), spectrum.FoundIonFormula, *spectrum.FoundMz,
                   ReadNumber(options.Found));
}

}  // namespace

void AddMassOptions(CLI::App& command, TMassOptions& options) {
  AddFormulaOperand(command, options.Formula);
  // The threshold is kept as text and turned into a number only where RunMass compares it with the
  // minimum.
  AddNumberOption(command, "--threshold", options.Threshold, TNumberRange::AboveUpTo(0, 1000),
                  "Combine peaks closer than this many daltons (default 0.5, above 0 up to\n"
                  "1000; below 0.01 combines within 0.01)")
      ->type_name("DALTONS");
  command.add_flag("--no-combine", options.NoCombine, "Keep every peak apart");
  command.add_option("--table", options.Table, "Read the element table from FILE")
      ->type_name("FILE");
  command
      .add_option("--ion", options.Ion,
                  "The pattern of this ion, masses as m/z: [M+H]+, [M+Na]+, [M-H]-,\n"
                  "[M+2H]2+, [2M+H]+, [M+H-H2O]+, [M]+. (or [M]+\xE2\x80\xA2) ...\n"
                  "(default: the molecule M)")
      ->type_name("ION");
  AddNumberOption(command, "--found", options.Found, TNumberRange::AboveUpTo(0, kMaxFoundMz),
                  "Found m/z: its error in ppm against the monoisotopic m/z of the ion, and\n"
                  "the sentence that reports it (HRMS (ESI) m/z: ... Calcd for ...; Found ...);\n"
                  "without --ion the ion is [M]+. for EI and [M+H]+ for any other source")
      ->type_name("MZ");
  command.add_option("--source", options.Source, "Ionisation named in the sentence (default ESI)")
      ->type_name("LABEL");
  AddNumberOption(command, "--tolerance", options.Tolerance, TNumberRange::AboveUpTo(0, 1000),
                  "Largest error in ppm that counts as within (default 5, above 0 up to 1000)")
      ->type_name("PPM");
  command.add_flag("--profile", options.Profile,
                   "The profile at --resolution: with --csv its samples as mz,intensity rows\n"
                   "instead of the peaks, with --json as \"profile\"");
  AddNumberOption(command, "--resolution", options.Resolution,
                  TNumberRange::From(kMinResolvingPower, kMaxResolvingPower),
                  "Resolving power R of the profile, peak width m/R at half height\n"
                  "(default 10000, from 100 to 10000000)")
      ->type_name("R");
  AddStyleOption(command, options.Journal);
  auto* csv = command.add_flag("--csv", options.Csv,
                               "Print every peak as mass,intensity rows (6 decimals, '.')");
  auto* json =
      command.add_flag("--json", options.Json, "Print each result as one JSON object (JSON Lines)");
  // PrintMass tests Json before Csv and relies on the two not being set together.
  csv->excludes(json);
  // Options that change nothing in the output chosen are said on stderr; the run goes on.
  command.parse_complete_callback([&command, &options] {
    // Asks whether the option was typed, which its value cannot tell: the threshold, source and
    // resolution hold defaults when not given.
    const auto given = [&command](const char* name) { return command.count(name) > 0; };
    // Each row pairs an option with the condition that makes it idle. For example, --csv
    // --resolution 5000 without --profile gives "--resolution has no effect without --profile".
    const struct {
      const char* Option;
      bool Unused;
      const char* Why;
    } rules[] = {
        {"--profile", !options.Csv && !options.Json, "without --csv or --json"},
        {"--resolution", !options.Profile, "without --profile"},
        {"--threshold", options.NoCombine, "with --no-combine"},
        {"--tolerance", options.Found.empty(), "without --found"},
        {"--source", options.Found.empty(), "without --found"},
        {"--style", options.Found.empty(), "without --found"},
    };
    options.Unused.clear();
    for (const auto& rule : rules)
      if (rule.Unused && given(rule.Option))
        options.Unused.push_back(std::string(rule.Option) + " has no effect " + rule.Why);
  });
}

int RunMass(const TMassOptions& options) {
  // Said once before any formula is calculated, not repeated for each line of a batch.
  for (const std::string& unused : options.Unused) Complain(unused);
  if (!options.NoCombine) {
    // This only warns: a threshold of 0.005 is reported as below the minimum, yet goes on to
    // CalculateMass as typed. With --no-combine the threshold plays no part, so nothing is said.
    const double threshold = ReadNumber(options.Threshold);
    if (threshold < kMinCombineThreshold)
      Complain("--threshold " + FormatGeneral(threshold) + " is below " +
               FormatGeneral(kMinCombineThreshold) + " Da: peaks are combined within " +
               FormatGeneral(kMinCombineThreshold) + " Da");
  }
  // One session serves the whole batch, so the element table and the log are shared by all its
  // formulas.
  const auto session = StartSession(options.Table);
  if (!session) return kExitStartup;
  // Both flags live outside the callback because they must outlast a single formula.
  bool csvHeaderDone = false;
  bool internalFailure = false;
  const int status = ForEachFormula(options.Formula, [&](const TFormulaItem& item) {
    TMassInput input;
    input.Formula = item.Text;
    input.UseCombine = !options.NoCombine;
    input.Threshold = options.Threshold;
    input.Spectrum.Ion = options.Ion;
    input.Spectrum.Found = options.Found;
    input.Spectrum.Hrms = {options.Source, options.Tolerance};
    input.Spectrum.Profile = options.Profile;
    input.Spectrum.ResolvingPower = options.Resolution;
    TMassResult result;
    // Caught for each formula, so the exception does not escape through ForEachFormula. The
    // formula counts as failed, and the flag then decides the exit status whatever ForEachFormula
    // returns.
    try {
      result = CalculateMass(session->Atoms, input, *session->Log);
    } catch (const TDebugExeption&) {
      // The box hook has already printed the message.
      internalFailure = true;
      return false;
    }
    // Must come before printing, because PrintMass writes the sentence out in both text and JSON.
    RestyleHrms(options, result.Spectrum);
    return PrintMass(item, result, options, csvHeaderDone);
  });
  return internalFailure ? kExitInputError : status;
}

TCommand AddMassCommand(CLI::App& program) {
  return MakeCommand(program, "mass",
                     "Isotope pattern of FORMULA (or of an ion of it): its monoisotopic and\n"
                     "average mass, the threshold line, the header and the 101 most intense\n"
                     "peaks with their intensity relative to the largest.",
                     AddMassOptions, RunMass);
}
