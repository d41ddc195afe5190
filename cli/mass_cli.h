#pragma once
// zelmora-cli mass: Calculate Mass from a terminal.

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "isotope/mass_command.h"
#include "report/journal_style.h"

// What the mass command was given, as typed.
struct TMassOptions {
  std::string Formula;  // "-": one formula per line of standard input
  std::string Threshold = TMassInput().Threshold;
  bool NoCombine = false;
  std::string Table;  // another element table instead of the program's
  bool Csv = false;
  bool Json = false;
  // The ion, a found m/z, and the profile, as typed.
  std::string Ion;
  std::string Found;
  std::string Source = THrmsSettings().Source;
  double Tolerance = THrmsSettings().TolerancePpm;
  bool Profile = false;
  TJournal Journal = TJournal::Acs;  // the style of the HRMS sentence
  std::string Resolution = TSpectrumInput().ResolvingPower;
  // What was given and has no effect in the output chosen: "--profile has no effect without
  // --csv or --json".
  std::vector<std::string> Unused;
};

// Declares the options of mass on `command`.
void AddMassOptions(CLI::App& command, TMassOptions& options);

// Runs mass and returns the exit status.
int RunMass(const TMassOptions& options);

// The mass command of `program`.
TCommand AddMassCommand(CLI::App& program);
