#pragma once
// The command line of zelmora-cli, parsed with CLI11 the way GNU tools read theirs:
// --opt=value and --opt value, -Xvalue and -X value, "--" ends the options, -h/--help and
// -V/--version on the program and on every command. An option that takes one value and is
// given twice takes the last (-C 66.65 -C 70 is -C 70); one that may be repeated (--add)
// takes every value. A number option is read with ReadTypedValue within its range. Whatever does
// not fit ends the program with exit status 2 and two lines on stderr:
//   zelmora-cli: unrecognized option '--tresh'
//   zelmora-cli: Try 'zelmora-cli mass --help'.

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chem/numbers.h"

// A command of the program: its CLI11 subcommand (which holds its options) and what runs it
// once the arguments are parsed, returning the exit status.
struct TCommand {
  CLI::App* App = nullptr;
  std::function<int()> Run;
};

// Sets up the program's own CLI11 application: its name and description, -V/--version,
// and help that lists the commands.
void DescribeProgram(CLI::App& program);

// A new command of the program, named `name`, with `description` at the top of its help,
// -h/--help and -V/--version. Options are added to it by the caller.
CLI::App* AddCommand(CLI::App& program, const std::string& name, const std::string& description);

// A command whose options are one `TOptions` value: `addOptions` declares them on the
// command, `run` runs the command with what was given and returns the exit status.
template <class TOptions>
TCommand MakeCommand(CLI::App& program, const std::string& name, const std::string& description,
                     void (*addOptions)(CLI::App&, TOptions&), int (*run)(const TOptions&)) {
  CLI::App* command = AddCommand(program, name, description);
  auto options = std::make_shared<TOptions>();
  addOptions(*command, *options);
  return {command, [options, run] { return run(*options); }};
}

// Adds the operand FORMULA to `command`: a formula, or "-" for one formula per line of
// standard input. A command without it is refused with "missing FORMULA".
CLI::Option* AddFormulaOperand(CLI::App& command, std::string& formula);

// Adds the number option `name` ("--tolerance") to `command`: its text is read with
// ReadTypedValue within `range` (the user's decimal separator or '.') and `target` receives the
// value. A text that is not such a number ends the program with exit status 2:
//   zelmora-cli: --tolerance must be a number from 0 to 5, not "abc"
//   zelmora-cli: Try 'zelmora-cli chn --help'.
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, double& target,
                             const TNumberRange& range, const std::string& description);
// The same for a command that takes the number as text: `target` receives the value as
// ExactNumberText writes it ("0,02" under a ',' separator gives "0.02"), which ReadNumber and
// ReadTypedNumber read back as exactly that value.
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, std::string& target,
                             const TNumberRange& range, const std::string& description);

// Parses argv. Returns the exit status when the program ends here: 0 after --help or
// --version (printed on stdout), 2 after a usage error (reported on stderr); nullopt when a
// command is to run.
std::optional<int> ParseArguments(CLI::App& program, int argc, char** argv);

// Reports a usage error of `command` ("chn"; "" for the program itself): "zelmora-cli: " +
// `message`, then "zelmora-cli: Try 'zelmora-cli chn --help'.". Returns kExitUsage.
int ReportUsageError(const std::string& command, const std::string& message);

// Text of -V/--version: "zelmora-cli 1.0".
std::string VersionText();

// What --version --verbose adds: the provenance block (report/provenance.h) of the shipped
// element table and the default tolerances, σ, combining threshold and style.
std::vector<std::string> DefaultProvenanceLines();
