/*
 * Declares the chn command and runs it for one formula or a batch. RunChn first checks what needs
 * no element table, so that a mistyped option is refused before a session starts; with the session
 * it then checks the added molecules, the symbols of -e and the solvents of --fix. The solvent
 * rows start as the defaults ticked by ChosenRows and grow by the added molecules, and --fix is
 * looked up only after that, so it can name an added row. ForEachFormula then calculates each
 * formula with the same rows and advice options, and PrintChn divides the outcome between stdout
 * and stderr.
 */
#include "cli/chn_cli.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "chem/chn_command.h"
#include "cli/cli_common.h"
#include "cli/json_writers.h"
#include "cli/report_cli.h"
#include "fit/molecule_check.h"
#include "fit/solvate_advisor.h"
#include "fit/solvate_set_fit.h"
#include "fit/solvent_fit.h"
#include "fit/solvents.h"
#include "log/float_fault.h"
#include "log/message_box.h"
#include "report/styled_advice.h"

namespace {

// The names of --solvents: split at commas, blanks around each name dropped.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = text.find(',', begin);
    // At the last name `comma` is npos and the count becomes huge; substr cuts it off at the end
    // of the text.
    std::string name = text.substr(begin, comma - begin);
    const std::size_t first = name.find_first_not_of(" \t");
    const std::size_t last = name.find_last_not_of(" \t");
    // For " THF " first is 1 and last is 3, so three characters are kept. An empty piece, as in
    // "Water,,THF", stays in the list as "" and has to match a solvent like any other name.
    names.push_back(first == std::string::npos ? "" : name.substr(first, last - first + 1));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return names;
}

// Solvent names as a chemist types them: "water" and "WATER" are Water.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z alone, independent of the locale; other bytes, such as those of UTF-8 letters,
    // must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An added molecule as typed: NAME=FORMULA, split at the first '='.
struct TAddedMolecule {
  std::string Name;
  std::string Formula;
};

std::string KnownNames(const std::vector<TSolventRow>& rows,
                       const std::vector<TAddedMolecule>& added) {
  std::string names;
  for (const TSolventRow& row : rows) names += row.Name + ", ";
  for (const TAddedMolecule& molecule : added) names += molecule.Name + ", ";
  return names + "all or none";
}

// The solvent rows the search tries: the default rows that --solvents names, checked, and
// nullopt after a complaint about an unknown name.
std::optional<std::vector<TSolventRow>> ChosenRows(const std::string& solvents,
                                                   const std::vector<TAddedMolecule>& added) {
  std::vector<TSolventRow> rows = DefaultSolventRows();
  const std::vector<std::string> names = SplitNames(solvents);
  // "all" and "none" are keywords only when they stand alone; in "all,Water" the word is looked up
  // as a solvent name. "none" unticks the default rows, but molecules from --add are still tried.
  if (names.size() == 1 && (SameName(names[0], "all") || SameName(names[0], "none"))) {
    for (TSolventRow& row : rows) row.Checked = SameName(names[0], "all");
    return rows;
  }
  for (TSolventRow& row : rows) row.Checked = false;
  for (const std::string& name : names) {
    bool known = false;
    // The loop does not stop at the first match, so rows that share a name are all ticked.
    for (TSolventRow& row : rows) {
      if (!SameName(row.Name, name)) continue;
      row.Checked = true;
      known = true;
    }
    // An added molecule has no row yet, so there is nothing to tick; its name only has to pass as
    // known, since RunChn adds its row ticked.
    for (const TAddedMolecule& molecule : added) known = known || SameName(molecule.Name, name);
    if (!known) {
      ReportUsageError("chn", "unknown solvent '" + name + "' in --solvents; the solvents are " +
                                  KnownNames(rows, added));
      return std::nullopt;
    }
  }
  return rows;
}

// Prints one formula's result; false when it failed.
bool PrintChn(const TFormulaItem& item, const TCHNResult& result, const TSolvateAdvice& advice,
              bool json) {
  const bool failed = result.InputError || result.Fault;
  if (json) {
    TJson value = ChnJson(item.Text, result);
    // A reader of the JSON must treat these keys as optional: "verdict" and "settle" need both a
    // CHN text and advice that was given, while "advice" needs the CHN text alone.
    if (result.CHNText && advice.Advised) {
      value["verdict"] = VerdictJson(advice);
      value["settle"] = SettleJson(advice);
    }
    if (result.CHNText) value["advice"] = AdviceJson(advice);
    PrintJson(value);
  } else {
    if (item.Batch) PrintLine("# " + item.Text);
    if (result.CHNText) PrintLine(*result.CHNText);
    // On an input error the lines are the refusal and go to stderr below instead; after a fault
    // the lines are still printed here.
    if (!result.InputError) PrintLines(result.Lines);
  }
  // What was read only in part, and every line of a refusal, go to stderr.
  for (const std::string& note : result.Notes) ComplainAbout(item, note);
  if (result.InputError)
    for (const std::string& line : result.Lines) ComplainAbout(item, line);
  if (result.Fault) ComplainAbout(item, *result.Fault);
  return !failed;
}

}  // namespace

void AddChnOptions(CLI::App& command, TChnOptions& options) {
  AddFormulaOperand(command, options.Formula);
  // -C, -H and -N are stored as text without a check here, unlike -e; RunChn hands them to
  // TCHNInput as typed.
  command
      .add_option("-C", options.C, "Carbon percentage an elemental analysis found (read as typed)")
      ->type_name("PERCENT");
  command.add_option("-H", options.H, "Hydrogen percentage found")->type_name("PERCENT");
  command.add_option("-N", options.N, "Nitrogen percentage found")->type_name("PERCENT");
  // One value per occurrence: a CLI11 option that fills a list otherwise goes on taking arguments,
  // and "-e S=9.10 C8H9NO" would swallow the formula. TakeAll replaces the take-last default from
  // AddCommand, which would drop earlier values. --fix and --add are declared alike for the same
  // reasons.
  command
      .add_option("-e", options.Others,
                  "Percentage found of another element, for the advice (S=9.10; may be repeated)")
      ->type_name("SYMBOL=PERCENT")
      ->allow_extra_args(false)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command
      .add_option("--fix", options.Fixed,
                  "Hold a solvent at an amount known from NMR in every set of the advice, by\n"
                  "a row's name or its formula (DCM=0.25; may be repeated)")
      ->type_name("NAME=AMOUNT")
      ->allow_extra_args(false)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command
      .add_option("--solvents", options.Solvents,
                  "Solvent rows to try, by name, comma-separated; all (the default) or none")
      ->type_name("NAMES");
  command.add_option("--add", options.Added, "Add a solvent row, always tried (may be repeated)")
      ->type_name("NAME=FORMULA")
      ->allow_extra_args(false)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // The bounds stand both in the range and in the help text, here and for --sigma, and have to be
  // changed together.
  AddNumberOption(command, "--tolerance", options.Tolerance, TNumberRange::From(0, 5),
                  "Largest |found - calculated| of a solvate that passes, percent (default 0.4,\n"
                  "from 0 to 5)")
      ->type_name("PERCENT");
  AddNumberOption(command, "--sigma", options.Sigma, TNumberRange::From(0.01, 2),
                  "Repeatability of the analyser per element, percent, that the solvates are\n"
                  "ranked with (default 0.1, from 0.01 to 2)")
      ->type_name("PERCENT");
  command.add_option("--table", options.Table, "Read the element table from FILE")
      ->type_name("FILE");
  command.add_flag("--advice-only", options.AdviceOnly,
                   "Leave out the table of every solvate that explains C, H and N (the advice "
                   "stays)");
  AddStyleOption(command, options.Journal);
  command.add_flag("--json", options.Json, "Print each result as one JSON object (JSON Lines)");
}

int RunChn(const TChnOptions& options) {
  std::vector<TAddedMolecule> added;
  for (const std::string& molecule : options.Added) {
    // The split is at the first '=', so a later one stays in the formula. Only a missing '=' is
    // refused here; name and formula wait for CheckMolecule, which needs the element table.
    const std::size_t equals = molecule.find('=');
    if (equals == std::string::npos) {
      return ReportUsageError("chn", "--add needs NAME=FORMULA, not '" + molecule + "'");
    }
    added.push_back({molecule.substr(0, equals), molecule.substr(equals + 1)});
  }
  std::optional<std::vector<TSolventRow>> rows = ChosenRows(options.Solvents, added);
  if (!rows) return kExitUsage;
  TAdviceOptions advice;
  for (const std::string& other : options.Others) {
    const std::size_t equals = other.find('=');
    // Without an '=' this takes the whole text, which the next check refuses before the symbol is
    // used.
    const std::string symbol = other.substr(0, equals);
    if (equals == std::string::npos || symbol.empty())
      return ReportUsageError("chn", "-e needs SYMBOL=PERCENT, not '" + other + "'");
    if (symbol == "C" || symbol == "H" || symbol == "N")
      return ReportUsageError("chn", "-e " + other + ": give " + symbol + " with -" + symbol);
    const TTypedValue value = ReadTypedValue(other.substr(equals + 1), TNumberRange::From(0, 100));
    if (!value) return ReportUsageError("chn", "-e " + symbol + " " + value.Problem);
    // A symbol given again replaces its earlier value, like an option that takes the last: "-e
    // S=9.10 -e S=9.3" leaves one entry for S, 9.3.
    advice.OtherFound.erase(
        std::remove_if(advice.OtherFound.begin(), advice.OtherFound.end(),
                       [&](const TFoundValue& f) { return f.Symbol == symbol; }),
        advice.OtherFound.end());
    advice.OtherFound.push_back({symbol, *value.Value});
  }
  for (const std::string& fixed : options.Fixed) {
    const std::size_t equals = fixed.find('=');
    if (equals == std::string::npos || equals == 0)
      return ReportUsageError("chn", "--fix needs NAME=AMOUNT, not '" + fixed + "'");
    // The lower bound is excluded, so an amount of 0 is refused.
    const TTypedValue amount =
        ReadTypedValue(fixed.substr(equals + 1), TNumberRange::AboveUpTo(0, kMaxAmount));
    if (!amount)
      return ReportUsageError("chn", "--fix " + fixed.substr(0, equals) + " " + amount.Problem);
    advice.Fixed.push_back({fixed.substr(0, equals), *amount.Value});
  }

  const auto session = StartSession(options.Table);
  if (!session) return kExitStartup;
  for (const TAddedMolecule& molecule : added) {
    // The row's check reports through the error box: each of its lines names the row.
    const std::string row = "--add " + molecule.Name + "=" + molecule.Formula + ": ";
    // The hook lasts for one turn of the loop, so each message carries the name of its own
    // molecule; `row` is captured by reference and is declared first so that it outlives the hook.
    const TScopedMessageBoxHook naming(
        [&row](const std::string& text, const std::string&, TBoxKind) {
          std::string named;
          std::size_t begin = 0;
          // With "a\nb" (size 3) the pieces start at 0 and 2, and begin = 4 ends the loop. The <=
          // lets an empty text still produce one line, the row's name alone.
          while (begin <= text.size()) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos) end = text.size();
            named += (named.empty() ? "" : "\n") + row + text.substr(begin, end - begin);
            begin = end + 1;
          }
          Complain(named);
        });
    std::optional<std::string> normalised;
    try {
      normalised = CheckMolecule(molecule.Name, molecule.Formula, session->Atoms, *session->Log);
    } catch (const TFloatFault& fault) {
      // `normalised` stays empty after a fault, so a fault and a refusal leave through the same
      // exit below.
      Complain(row + fault.what());
    }
    if (!normalised) return kExitInputError;
    // The row gets the formula as CheckMolecule returned it, not as typed, and is ticked whatever
    // --solvents said.
    AddSolventRow(*rows, {molecule.Name, *normalised, true});
  }
  // Whether an element exists depends on the table, so a missing one counts as refused input with
  // status 1, not as a usage error with status 2.
  for (const TFoundValue& other : advice.OtherFound)
    if (session->Atoms.FindAtom(other.Symbol) == nullptr) {
      Complain("-e " + other.Symbol + ": the element table has no " + other.Symbol);
      return kExitInputError;
    }
  // Must follow the loop that adds the rows, or a --fix that names an added molecule would be
  // refused as unknown.
  for (const TFixedAmount& fixed : advice.Fixed)
    if (!FixedRow(*rows, fixed.Solvent, session->Atoms)) {
      std::string names;
      for (const TSolventRow& row : *rows) names += (names.empty() ? "" : ", ") + row.Name;
      return ReportUsageError("chn", "unknown solvent '" + fixed.Solvent +
                                         "' in --fix; give a row's name or formula: " + names);
    }
  return ForEachFormula(options.Formula, [&](const TFormulaItem& item) {
    const TCHNInput input{item.Text, options.C, options.H, options.N};
    advice.Tolerance = options.Tolerance;
    advice.Sigma = options.Sigma;
    // Turns off only the table of candidates; the advice itself is still worked out.
    advice.CandidateTable = !options.AdviceOnly;
    // Made anew for each formula, so that no advice carries over to the next line of a batch.
    TSolvateAdvice solvates;
    TCHNResult result = CalculateCHNWithAdvice(session->Atoms, input, *rows, advice, &solvates);
    // Has to come before PrintChn, which prints these lines as text or builds the JSON from
    // `solvates`.
    RestyleAdvice(solvates, result.Lines, options.Journal);
    return PrintChn(item, result, solvates, options.Json);
  });
}

TCommand AddChnCommand(CLI::App& program) {
  return MakeCommand(
      program, "chn",
      "Composition, molecular weight and C/H/N percentages of FORMULA; with -C, -H and\n"
      "-N the delta lines; with two of them the solvates the found values most plausibly\n"
      "belong to, with the sentence a journal prints, and with all three also every solvate\n"
      "of the solvent rows that explains them, best first.",
      AddChnOptions, RunChn);
}
