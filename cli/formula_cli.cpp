/*
 * Turns found m/z values into ranked formulas on stdout. AddFormulaOptions binds the command line
 * to a TFormulaOptions; RunFormula checks it, reads the peak file, starts the session and builds
 * one TFinderInput that holds for the whole run. ForEachFormula then calls a lambda per m/z, which
 * copies that input, fills in what depends on the m/z, asks the finder and prints JSON, CSV or
 * memo lines. The order of the checks decides the exit status: usage errors come before the table
 * is loaded, and element ranges and isotope texts after it.
 */
#include "cli/formula_cli.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "cli/cli_common.h"
#include "cli/json_writers.h"
#include "formula/finder_input.h"
#include "formula/formula_finder.h"
#include "isotope/ion.h"
#include "isotope/profile.h"

namespace {

// The largest m/z taken, as for mass --found.
constexpr double kMaxMz = 1e7;

std::string CsvRow(const TFormulaCandidate& candidate) {
  std::string row = std::to_string(candidate.Rank) + "," + candidate.Formula + "," + candidate.Ion +
                    "," + candidate.IonFormula + "," + FormatFixedWithPoint(candidate.Mz, 6) + "," +
                    FormatFixedWithPoint(candidate.Ppm, 4) + "," +
                    FormatFixedWithPoint(candidate.Rdbe, 1) + ",";
  // Without an isotope fit the column stays empty but keeps its commas, as in "4.0,,87.50", so a
  // row has nine fields either way.
  if (candidate.Isotopes) row += FormatFixedWithPoint(candidate.Isotopes->Score, 2);
  return row + "," + FormatFixedWithPoint(candidate.Score, 2);
}

// The names stand in the order in which CsvRow appends its fields; a column added to one must be
// added to the other.
constexpr const char* kCsvHeader = "rank,formula,ion,ion_formula,mz,ppm,rdbe,isotope_score,score";

}  // namespace

void AddFormulaOptions(CLI::App& command, TFormulaOptions& options) {
  command
      .add_option("MZ", options.Mz,
                  "The found m/z, e.g. 136.0757; - reads one m/z per line from standard input")
      ->required();
  command
      .add_option("--ion", options.Ions,
                  "An ion the m/z may be, repeated or separated by ';' for several at once:\n"
                  "[M+H]+, [M+Na]+, [M+K]+, [M+NH4]+, [M-H]-, [M+2H]2+, [2M+H]+ ...\n"
                  "(default [M+H]+)")
      ->type_name("ION");
  AddNumberOption(command, "--tolerance", options.Tolerance, TNumberRange::AboveUpTo(0, 1000),
                  "Largest error in ppm of a candidate's m/z (default 5, above 0 up to 1000)")
      ->type_name("PPM");
  command
      .add_option("--elements", options.Elements,
                  "Element ranges, with or without blanks: C0-30H0-60N0-6 or 'C0-30 H0-60';\n"
                  "an element without a range takes 0 to its default (default\n"
                  "C0-100 H0-200 N0-10 O0-20 S0-5 P0-3 F0-10 Cl0-5 Br0-3 I0-3)")
      ->type_name("RANGES");
  command
      .add_option("--rdbe", options.Rdbe,
                  "Range of the ring-plus-double-bond equivalent of M (default 0:40)")
      ->type_name("MIN:MAX");
  command
      .add_option("--rules", options.Rules,
                  "golden (the Seven Golden Rules' element ratios and checks, with the valence\n"
                  "rules; default), valence (Lewis and Senior), or none")
      ->type_name("RULES")
      ->check(CLI::IsMember({"golden", "valence", "none"}));
  auto* isotopes =
      command
          .add_option("--isotopes", options.Isotopes,
                      "Found isotope peaks in percent of M, as 'M+1=9.2;M+2=0.6': candidates\n"
                      "are ranked by mass error and isotope fit")
          ->type_name("PEAKS");
  auto* peaks = command
                    .add_option("--peaks", options.Peaks,
                                "A peak list, one 'm/z intensity' a line: the peak nearest MZ is\n"
                                "M, the others its isotope peaks")
                    ->type_name("FILE");
  // Both options fill the same Isotopes field of the finder's input, and a peak list would
  // overwrite the typed percentages.
  isotopes->excludes(peaks);
  AddNumberOption(command, "--resolution", options.Resolution,
                  TNumberRange::From(kMinResolvingPower, kMaxResolvingPower),
                  "Resolving power R: peaks of --peaks are compared with the fine structure\n"
                  "at the width m/R (default: combined at 0.5 Da)")
      ->type_name("R");
  AddNumberOption(command, "--limit", options.Limit, TNumberRange::From(0, 1e9),
                  "Candidates printed, best first (default 20; 0 prints all)")
      ->type_name("N");
  command
      .add_option("--claim", options.Claim,
                  "A formula whose rank among the candidates is said (C8H9NO ranks 1 of 3\n"
                  "within 5 ppm)")
      ->type_name("FORMULA");
  command.add_option("--table", options.Table, "Read the element table from FILE")
      ->type_name("FILE");
  auto* csv = command.add_flag(
      "--csv", options.Csv, "Print the candidates as CSV rows (" + std::string(kCsvHeader) + ")");
  auto* json =
      command.add_flag("--json", options.Json, "Print each result as one JSON object (JSON Lines)");
  // Both formats go to stdout, and RunFormula tests Json first, so the pair is refused instead of
  // one being dropped silently.
  csv->excludes(json);
}

int RunFormula(const TFormulaOptions& options) {
  // The limit is read as a double, so a fraction has to be caught here: 2.5 differs from its floor
  // 2 and is refused, where the cast to std::size_t below would cut it to 2.
  if (options.Limit != std::floor(options.Limit))
    return ReportUsageError("formula",
                            "--limit must be a whole number, not " + FormatGeneral(options.Limit));
  std::string error;
  const auto rdbe = ReadRdbeRange(options.Rdbe, error);
  if (!rdbe) return ReportUsageError("formula", "--rdbe: " + error);
  // Being optional, it tells "no --peaks" from a file with no text in it: the latter still goes to
  // ParsePeakList as an empty string.
  std::optional<std::string> peakText;
  if (!options.Peaks.empty()) {
    std::ifstream file(options.Peaks, std::ios::binary);
    if (!file.is_open()) {
      Complain("Cannot open file " + options.Peaks);
      return kExitInputError;
    }
    std::ostringstream text;
    // The file is read once and kept as text, because its peaks are parsed anew around each m/z of
    // a batch.
    text << file.rdbuf();
    if (file.bad()) {
      Complain("Cannot read file " + options.Peaks);
      return kExitInputError;
    }
    peakText = text.str();
  }
  const auto session = StartSession(options.Table);
  if (!session) return kExitStartup;

  TFinderInput base;
  // The input may come with ions of its own; they are dropped so that the typed ones replace them.
  // Each --ion value can hold several ions, and [M+H]+ steps in when the splitting leaves none, so
  // Ions.front() below has an element to return.
  base.Ions.clear();
  for (const std::string& text : options.Ions)
    for (const std::string& ion : SplitIonTexts(text)) base.Ions.push_back(ion);
  if (base.Ions.empty()) base.Ions = {"[M+H]+"};
  base.TolerancePpm = options.Tolerance;
  base.RdbeMin = rdbe->first;
  base.RdbeMax = rdbe->second;
  // The option's IsMember check has already limited the name to three; Golden is the fallback if
  // ReadRuleSet does not know one of them.
  base.Rules = ReadRuleSet(options.Rules).value_or(TRuleSet::Golden);
  base.Limit = static_cast<std::size_t>(options.Limit);
  base.Claim = options.Claim;
  if (!options.Resolution.empty()) base.ResolvingPower = ReadNumber(options.Resolution);
  // Without --elements the ranges that TFinderInput starts with stay in force.
  if (!options.Elements.empty()) {
    const auto ranges = ParseElementRanges(options.Elements, session->Atoms, error);
    if (!ranges) {
      Complain("--elements: " + error);
      return kExitInputError;
    }
    base.Elements = *ranges;
  }
  if (!options.Isotopes.empty()) {
    base.Isotopes = ParseIsotopeText(options.Isotopes, error);
    if (!base.Isotopes) {
      Complain("--isotopes: " + error);
      return kExitInputError;
    }
  }
  // The peak list is read with the charge of the first ion, since isotope peaks of a doubly
  // charged ion lie about 0.5 m/z apart, not 1. Further ions do not change it, and a first ion
  // that cannot be parsed leaves it at 1 without a message here.
  int charge = 1;
  {
    std::string ionError;
    if (const auto ion = ParseIon(base.Ions.front(), session->Atoms, ionError))
      charge = ion->Charge;
  }

  // The finder and the header flag live outside the lambda, so they last over all lines of a
  // batch.
  TFormulaFinder finder(session->Atoms);
  bool csvHeaderDone = false;
  return ForEachFormula(options.Mz, [&](const TFormulaItem& item) {
    const TTypedValue mz = ReadTypedValue(item.Text, TNumberRange::AboveUpTo(0, kMaxMz));
    if (!mz) {
      ComplainAbout(item, "the m/z " + mz.Problem);
      return false;
    }
    // Each m/z works on its own copy, so the peaks and m/z of one line cannot reach the next.
    TFinderInput input = base;
    input.FoundMz = *mz.Value;
    if (peakText) {
      std::string peakError;
      input.Isotopes = ParsePeakList(*peakText, input.FoundMz, charge, peakError);
      if (!input.Isotopes) {
        ComplainAbout(item, peakError);
        return false;
      }
    }
    const TFinderResult result = finder.Find(input);
    if (result.Refusal) {
      // In JSON mode a refusal gives an object with an "error" on stdout besides the message on
      // stderr, so a reader of the output sees which m/z was refused.
      if (options.Json) PrintJson(FormulaJson(input.FoundMz, input, result));
      ComplainAbout(item, *result.Refusal);
      return false;
    }
    if (options.Json) {
      PrintJson(FormulaJson(input.FoundMz, input, result));
      return true;
    }
    if (options.Csv) {
      // The header waits for the first m/z that the finder accepts and is printed even if that one
      // has no candidates. In a batch a found_mz column leads, matching the prefix of the rows
      // below, because rows of several m/z values share one table.
      if (!csvHeaderDone)
        PrintLine(item.Batch ? std::string("found_mz,") + kCsvHeader : kCsvHeader);
      csvHeaderDone = true;
      const std::string prefix = item.Batch ? FormatFixedWithPoint(input.FoundMz, 6) + "," : "";
      for (const TFormulaCandidate& candidate : result.Candidates)
        PrintLine(prefix + CsvRow(candidate));
      return true;
    }
    // Marks where the results of the next line of the batch begin.
    if (item.Batch) PrintLine("# " + item.Text);
    PrintLines(result.Lines(input.TolerancePpm, input.FoundMz));
    return true;
  });
}

TCommand AddFormulaCommand(CLI::App& program) {
  return MakeCommand(program, "formula",
                     "Formulas whose ion explains the found m/z MZ, best first: every neutral\n"
                     "formula M within the element ranges whose ion's monoisotopic m/z lies\n"
                     "within the tolerance and that passes the rules, with its ion, m/z, error\n"
                     "in ppm, RDBE and, when isotope peaks are given, their fit.",
                     AddFormulaOptions, RunFormula);
}
