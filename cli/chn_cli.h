#pragma once
// zelmora-cli chn: Calculate CHN from a terminal.

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "report/journal_style.h"

// What the chn command was given, as typed.
struct TChnOptions {
  std::string Formula;  // "-": one formula per line of standard input
  std::string C, H, N;  // observed percentages, read by the leading-number rule
  std::string Table;    // another element table instead of the program's
  std::string Solvents = "all";
  std::vector<std::string> Added;   // NAME=FORMULA rows added to the solvent list
  double Tolerance = 0.4;           // percent: the journal limit of the advice
  double Sigma = 0.1;               // percent: the analyser's repeatability the advice ranks with
  std::vector<std::string> Others;  // SYMBOL=PERCENT: found values of other elements
  std::vector<std::string> Fixed;   // NAME=AMOUNT: solvents held at an amount
  bool AdviceOnly = false;          // the advice without the candidate table
  bool Json = false;
  TJournal Journal = TJournal::Acs;  // the style of the elemental-analysis sentences
};

// Declares the options of chn on `command`.
void AddChnOptions(CLI::App& command, TChnOptions& options);

// Runs chn and returns the exit status.
int RunChn(const TChnOptions& options);

// The chn command of `program`.
TCommand AddChnCommand(CLI::App& program);
