#pragma once
// zelmora-cli formula: the formula finder from a terminal.

#include <string>
#include <vector>

#include "cli/arguments.h"

// What the formula command was given, as typed (numbers once read).
struct TFormulaOptions {
  std::string Mz;  // "-": one m/z per line of standard input
  std::vector<std::string> Ions;
  double Tolerance = 5.0;
  std::string Elements;
  std::string Rdbe = "0:40";
  std::string Rules = "golden";
  std::string Isotopes;
  std::string Peaks;  // a file of "m/z intensity" lines
  std::string Resolution;
  double Limit = 20;
  std::string Claim;
  std::string Table;
  bool Json = false;
  bool Csv = false;
};

// Declares the options of formula on `command`.
void AddFormulaOptions(CLI::App& command, TFormulaOptions& options);

// Runs formula and returns the exit status.
int RunFormula(const TFormulaOptions& options);

// The formula command of `program`.
TCommand AddFormulaCommand(CLI::App& program);
