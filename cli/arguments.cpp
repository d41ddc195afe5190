/*
 * Turns argv into either an exit status or leave to run a command, on top of CLI11. The set-up
 * functions give the program and its commands the same version flags, exit-status footer and
 * tolerance of extra arguments, so that ParseArguments can judge those itself in a fixed order:
 * help and parse errors, leftovers, version, missing command, missing operand. Usage errors end in
 * ReportUsageError, which gives them one form and status 2. Commands have to be added before
 * ParseArguments runs, since it finds the chosen one among the program's subcommands.
 */
#include "cli/arguments.h"

#include <cstdio>

#include "cli/cli_common.h"
#include "report/provenance.h"

#ifndef ZELMORA_VERSION
#error "ZELMORA_VERSION must be the project's version"
#endif

namespace {

constexpr const char* kVersionFlag = "-V,--version";
constexpr const char* kFormulaOperand = "FORMULA";
constexpr const char* kExitStatuses =
    "Exit status: 0 done, 1 an input was refused (or stdout failed), 2 a usage error,\n"
    "3 the element table could not be read.";

void AddVersionFlag(CLI::App& app) {
  app.add_flag(kVersionFlag)->description("Print the program's version and exit");
  app.add_flag("--verbose")
      ->description(
          "With --version: also what the program computes with (element table and its sources,\n"
          "electron mass, default tolerances)");
}

// CLI11's get_option throws for an option the app lacks, so an app asked here or in
// AskedForVersion must have been through AddVersionFlag.
bool AskedForVerbose(const CLI::App& app) {
  return app.get_option("--verbose")->count() > 0;
}

bool AskedForVersion(const CLI::App& app) {
  return app.get_option("--version")->count() > 0;
}

// The command that was named, or nullptr.
CLI::App* ChosenCommand(CLI::App& program) {
  // Called without a filter, CLI11 returns the subcommands seen on the command line, not those
  // declared; require_subcommand(0, 1) limits them to one.
  const std::vector<CLI::App*> named = program.get_subcommands();
  return named.empty() ? nullptr : named.front();
}

int UsageError(const CLI::App* command, const std::string& message) {
  return ReportUsageError(command == nullptr ? "" : command->get_name(), message);
}

// What is left over after parsing: an option nobody declared, or an operand too many.
std::optional<std::string> LeftOver(const CLI::App& app, bool isProgram) {
  // remaining() covers this app alone, not its subcommands, hence the separate calls for program
  // and command. A lone "-" is one character long and so counts as an operand, not an option.
  for (const std::string& arg : app.remaining()) {
    if (arg == "--") continue;
    if (arg.size() > 1 && arg[0] == '-') return "unrecognized option '" + arg + "'";
    return (isProgram ? "unknown command '" : "extra operand '") + arg + "'";
  }
  return std::nullopt;
}

// CLI11 names the option first in its message of a missing value: "--threshold: 1 required
// TEXT missing".
std::string MissingValueMessage(const CLI::ArgumentMismatch& error) {
  const std::string what = error.what();
  const std::size_t colon = what.find(':');
  if (colon == std::string::npos) return what;
  // "--threshold: 1 required TEXT missing" has its colon at 11, which gives "option '--threshold'
  // requires an argument".
  return "option '" + what.substr(0, colon) + "' requires an argument";
}

}  // namespace

int ReportUsageError(const std::string& command, const std::string& message) {
  Complain(message);
  const std::string name =
      command.empty() ? kProgramName : std::string(kProgramName) + " " + command;
  Complain("Try '" + name + " --help'.");
  return kExitUsage;
}

std::string VersionText() {
  return std::string(kProgramName) + " " + ZELMORA_VERSION;
}

std::vector<std::string> DefaultProvenanceLines() {
  TProvenance provenance;
  provenance.Program = VersionText();
  provenance.TableFile = ShippedTableFile();
  provenance.TableSources = TableSources(provenance.TableFile);
  // 0.4 and 0.1 are also the defaults that the help of chn states for --tolerance and --sigma; a
  // change to one place needs the other.
  provenance.EaTolerance = 0.4;
  provenance.Sigma = 0.1;
  provenance.MsTolerancePpm = 5.0;
  provenance.CombineThreshold = 0.5;
  provenance.Style = "ACS";
  return ProvenanceLines(provenance);
}

void DescribeProgram(CLI::App& program) {
  program.name(kProgramName);
  program.description(
      "The calculations of the Zelmora desktop program from a terminal: composition, CHN\n"
      "analysis with solvates, and isotope patterns of molecular formulas.");
  // Without this CLI11 would throw its own error for unknown arguments; collected instead, they
  // are worded by LeftOver.
  program.allow_extras();
  // Zero commands must parse, or --version alone would fail; ParseArguments reports a missing
  // command later.
  program.require_subcommand(0, 1);
  AddVersionFlag(program);
  program.footer(std::string("Run 'zelmora-cli COMMAND --help' for the options of a command.\n") +
                 kExitStatuses);
}

// CLI11 copies the option defaults into an option when it is created, so they are set before the
// caller adds its own. An option that may be repeated has to set TakeAll itself.
CLI::App* AddCommand(CLI::App& program, const std::string& name, const std::string& description) {
  CLI::App* command = program.add_subcommand(name, description);
  command->allow_extras();
  // As GNU tools do, an option given again replaces what it was given before.
  command->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  command->footer(kExitStatuses);
  AddVersionFlag(*command);
  return command;
}

CLI::Option* AddFormulaOperand(CLI::App& command, std::string& formula) {
  return command
      .add_option(kFormulaOperand, formula,
                  "The molecular formula, e.g. C8H9NO; - reads one formula per line from\n"
                  "standard input")
      ->required();
}

namespace {

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name,
                             const std::function<void(double)>& store, const TNumberRange& range,
                             const std::string& description) {
  // The range is captured by value because the reader runs during parsing, long after this
  // function has returned. The validator runs before the callback and an empty Problem means
  // accepted, so by the time the callback dereferences Value the same text has already been read
  // successfully.
  const auto read = [range](const std::string& text) { return ReadTypedValue(text, range); };
  return command
      .add_option_function<std::string>(
          name, [read, store](const std::string& text) { store(*read(text).Value); }, description)
      ->check(CLI::Validator([read](std::string& text) { return read(text).Problem; }, ""));
}

}  // namespace

// CLI11 writes through the captured reference during parsing, so `target` must still exist then.
// MakeCommand keeps the options in a shared_ptr held by the command's Run, so the TCommand has to
// be kept until parsing is over.
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, double& target,
                             const TNumberRange& range, const std::string& description) {
  return AddNumberOption(
      command, name, [&target](double value) { target = value; }, range, description);
}

// When the option is not given the callback does not run, and `target` keeps the text it was
// initialised with.
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, std::string& target,
                             const TNumberRange& range, const std::string& description) {
  return AddNumberOption(
      command, name, [&target](double value) { target = ExactNumberText(value); }, range,
      description);
}

std::optional<int> ParseArguments(CLI::App& program, int argc, char** argv) {
  // Held back rather than reported at once: "chn --version" lacks its FORMULA and makes CLI11
  // throw, yet must print the version.
  std::optional<std::string> missing;
  try {
    program.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // help() of the program describes the command that was named, if any.
    std::fputs(program.help().c_str(), stdout);
    return OutputSucceeded() ? kExitOk : kExitInputError;
  } catch (const CLI::ArgumentMismatch& error) {
    return UsageError(ChosenCommand(program), MissingValueMessage(error));
  } catch (const CLI::ValidationError& error) {
    // CLI11 writes "--tolerance: " before what the number reader said.
    std::string what = error.what();
    // Only the first ": " is replaced, so a colon in the user's quoted text stays as typed.
    if (const std::size_t colon = what.find(": "); colon != std::string::npos)
      what.replace(colon, 2, " ");
    return UsageError(ChosenCommand(program), what);
  } catch (const CLI::RequiredError& error) {
    // Reported below, after anything left over: an unknown option says more.
    const std::string what = error.what();
    // CLI11 says "FORMULA is required" (or "FILE ..."): an operand, named as GNU tools do.
    const std::size_t blank = what.find(' ');
    // The capital first letter tells an operand from an option such as "--name"; 12 is the length
    // of " is required".
    missing = blank != std::string::npos && what.compare(blank, 12, " is required") == 0 &&
                      what[0] >= 'A' && what[0] <= 'Z'
                  ? "missing " + what.substr(0, blank)
                  : what;
  } catch (const CLI::ParseError& error) {
    // ParseError is the base of the exceptions caught above, so this handler must stay last.
    return UsageError(ChosenCommand(program), error.what());
  }

  CLI::App* command = ChosenCommand(program);
  // The program's leftovers come before the missing command: a mistyped command name is left over
  // here and reported as unknown.
  if (auto leftOver = LeftOver(program, true)) return UsageError(nullptr, *leftOver);
  if (command != nullptr) {
    if (auto leftOver = LeftOver(*command, false)) return UsageError(command, *leftOver);
  }
  // Both apps are asked because the flag may stand before or after the command name.
  if (AskedForVersion(program) || (command != nullptr && AskedForVersion(*command))) {
    PrintLine(VersionText());
    if (AskedForVerbose(program) || (command != nullptr && AskedForVerbose(*command)))
      PrintLines(DefaultProvenanceLines());
    return OutputSucceeded() ? kExitOk : kExitInputError;
  }
  // Only a notice: nothing is returned, and a valid command still runs.
  if (AskedForVerbose(program) || (command != nullptr && AskedForVerbose(*command)))
    Complain("--verbose has no effect without --version");
  if (command == nullptr) return UsageError(nullptr, "missing command");
  if (missing) return UsageError(command, *missing);
  return std::nullopt;
}
