#pragma once
// zelmora-cli report: the characterisation report of a compound list.

#include <string>

#include "cli/arguments.h"
#include "report/journal_style.h"

// What the report command was given, as typed (numbers once read).
struct TReportCliOptions {
  std::string File;  // a CSV or TSV; "-" for standard input
  double EaTolerance = 0.4;
  double Sigma = 0.1;
  double MsTolerancePpm = 5.0;
  TJournal Journal = TJournal::Acs;
  std::string Table;
  bool Markdown = false, Html = false, Latex = false, Csv = false, Json = false;
};

// Declares the options of report on `command`.
void AddReportOptions(CLI::App& command, TReportCliOptions& options);

// Runs report and returns the exit status: 0 when every row was computed (a compound outside a
// tolerance is a result), 1 when a row or the file could not be, 3 without an element table.
int RunReport(const TReportCliOptions& options);

// The report command of `program`.
TCommand AddReportCommand(CLI::App& program);

// Adds --style acs|rsc|wiley to `command`, the journal style of the sentences it prints.
CLI::Option* AddStyleOption(CLI::App& command, TJournal& journal);
