/*
 * Turns a compound list into a report on standard output. The options are parsed into a
 * TReportCliOptions, the whole input is read into memory, the report library computes the rows,
 * and one writer renders them together with a record of the settings used. Complaints about the
 * input and its rows follow the report, and the exit status is settled last. The --style option
 * declared here is also used by the mass command.
 */
#include "cli/report_cli.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/cli_common.h"
#include "report/batch_report.h"
#include "report/report_writers.h"

namespace {

// The whole input: the file, or standard input for "-"; nullopt after a complaint.
std::optional<std::string> ReadInput(const std::string& file) {
  std::string text;
  if (file == "-") {
    // Read in blocks and appended by length, so zero bytes in the input are kept.
    char buffer[65536];
    std::size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, read);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, so a partly
    // read list is not reported on as if it were whole.
    if (std::ferror(stdin)) {
      Complain("cannot read standard input");
      return std::nullopt;
    }
    return text;
  }
  // Binary mode hands the bytes on unchanged, leaving line ends to the report's own parser.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Complain("cannot open " + file);
    return std::nullopt;
  }
  std::ostringstream whole;
  whole << in.rdbuf();
  return whole.str();
}

}  // namespace

CLI::Option* AddStyleOption(CLI::App& command, TJournal& journal) {
  // The callback dereferences the journal name without a test. That holds because CLI11 runs the
  // check below first and skips the callback when it fails. The journal is captured by reference
  // and must outlive the parsing.
  return command
      .add_option_function<std::string>(
          "--style", [&journal](const std::string& name) { journal = *ReadJournalName(name); },
          "Journal style of the sentences: acs (the default), rsc or wiley")
      ->type_name("STYLE")
      ->check(CLI::Validator(
          [](std::string& name) {
            // An empty string tells CLI11 that the value is accepted; any other text is the error
            // shown to the user.
            return ReadJournalName(name)
                       ? std::string()
                       : "must be one of " + JournalNames() + ", not \"" + name + "\"";
          },
          ""));
}

void AddReportOptions(CLI::App& command, TReportCliOptions& options) {
  command
      .add_option("FILE", options.File,
                  "A CSV or TSV whose header names its columns: name, formula, C, H, N and\n"
                  "other element symbols (found percentages), solvate, ion, mz, source;\n"
                  "- reads it from standard input")
      ->required();
  AddNumberOption(command, "--ea-tolerance", options.EaTolerance, TNumberRange::From(0, 5),
                  "Largest |found - calculated| that passes, percent (default 0.4, from 0 to 5)")
      ->type_name("PERCENT");
  AddNumberOption(command, "--sigma", options.Sigma, TNumberRange::From(0.01, 2),
                  "Repeatability of the analyser the advisor ranks solvates with, percent\n"
                  "(default 0.1, from 0.01 to 2)")
      ->type_name("PERCENT");
  AddNumberOption(command, "--ms-tolerance", options.MsTolerancePpm,
                  TNumberRange::AboveUpTo(0, 1000),
                  "Largest HRMS error that passes, ppm (default 5, above 0 up to 1000)")
      ->type_name("PPM");
  AddStyleOption(command, options.Journal);
  command.add_option("--table", options.Table, "Read the element table from FILE")
      ->type_name("FILE");
  auto* markdown = command.add_flag("--markdown", options.Markdown, "Print the report as Markdown");
  auto* html = command.add_flag("--html", options.Html, "Print the report as an HTML document");
  auto* latex = command.add_flag("--latex", options.Latex, "Print the report as a LaTeX document");
  auto* csv = command.add_flag("--csv", options.Csv, "Print one CSV row a compound");
  auto* json = command.add_flag("--json", options.Json, "Print one JSON object a compound");
  // Every format excludes every other, so at most one flag is set when RunReport picks its writer.
  // A new format belongs in this list as well as in that chain. The inner test keeps an option
  // from excluding itself, which CLI11 does not accept.
  const std::vector<CLI::Option*> formats = {markdown, html, latex, csv, json};
  for (CLI::Option* one : formats)
    for (CLI::Option* other : formats)
      if (one != other) one->excludes(other);
}

int RunReport(const TReportCliOptions& options) {
  // The table is opened before the input is read, so without one the startup status is returned
  // and standard input is left untouched.
  const auto session = StartSession(options.Table);
  if (!session) return kExitStartup;
  const std::optional<std::string> text = ReadInput(options.File);
  if (!text) return kExitInputError;
  TReportOptions reportOptions;
  reportOptions.EaTolerance = options.EaTolerance;
  reportOptions.Sigma = options.Sigma;
  reportOptions.MsTolerancePpm = options.MsTolerancePpm;
  reportOptions.Journal = options.Journal;
  // This is the three-argument RunReport of the report library, not a recursive call.
  const TReport report = RunReport(*text, session->Atoms, reportOptions);

  // The tolerances, sigma and style repeat what was passed to the computation above. An option
  // added to one must be added to the other, or the report would state settings it was not
  // computed with.
  TProvenance provenance;
  provenance.Program = VersionText();
  provenance.TableFile = session->TableFile;
  provenance.TableSources = TableSources(session->TableFile);
  provenance.EaTolerance = options.EaTolerance;
  provenance.Sigma = options.Sigma;
  provenance.MsTolerancePpm = options.MsTolerancePpm;
  provenance.Style = JournalStyle(options.Journal).Title;

  // The report is rendered whole and written in one piece, even when it carries an error. With no
  // format flag the plain text writer is used.
  std::string out;
  if (options.Markdown)
    out = ReportMarkdown(report, provenance);
  else if (options.Html)
    out = ReportHtml(report, provenance);
  else if (options.Latex)
    out = ReportLatex(report, provenance);
  else if (options.Csv)
    out = ReportCsv(report, provenance);
  else if (options.Json)
    out = ReportJson(report, provenance);
  else
    out = ReportText(report, provenance);
  std::fwrite(out.data(), 1, out.size(), stdout);

  if (report.Error) Complain(*report.Error);
  for (const TReportRow& row : report.Rows)
    if (row.Result.Error) Complain("line " + std::to_string(row.Line) + ": " + *row.Result.Error);
  // Text formats end with the summary; for the machine-read ones it is said here.
  if (!report.Error && (options.Csv || options.Json)) Complain(report.Summary());
  // Output that could not be written fails the run even when every row was computed.
  if (!OutputSucceeded()) return kExitInputError;
  return report.Error || report.Unread() > 0 ? kExitInputError : kExitOk;
}

TCommand AddReportCommand(CLI::App& program) {
  return MakeCommand(
      program, "report",
      "The characterisation report of a compound list (CSV or TSV): for each compound its\n"
      "formula and molecular weight, the elemental analysis sentence of the solvate claimed or\n"
      "advised with the deltas judged at --ea-tolerance, and the HRMS sentence with its error\n"
      "judged at --ms-tolerance, in the journal style chosen; then a summary line and what the\n"
      "report was computed with.",
      AddReportOptions, RunReport);
}
