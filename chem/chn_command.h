#pragma once
// Calculate CHN: the composition report, molecular weight, calculated C/H/N percentages and
// the delta lines for the observed values of a formula, as a value that the window and the
// terminal print the same way.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chem/composition.h"
#include "chem/element_table.h"

// What the user typed: the formula and the observed (found) C, H and N percentages, as texts.
// A found text is read with ReadTypedNumber, so the user's decimal separator serves beside '.'
// ("66,65" under a comma separator is 66.65). Empty or blank means not measured; a text that
// does not start with a number, or a number outside 0 to 100, is refused with a line naming
// the element; text after the number is noted and left out.
struct TCHNInput {
  std::string Formula;
  std::string C;
  std::string H;
  std::string N;
};

struct TCHNResult {
  // The result memo's lines, in order (the report's line break splits it into two lines).
  std::vector<std::string> Lines;
  // The text for the "CHN calc." field, set only when the formula parsed and every symbol is
  // defined: "CHN calc.: C: 92.26; H: 7.74; N: 0.00;".
  std::optional<std::string> CHNText;
  // The C, H and N masses and the molecular weight (daltons) behind CHNText, set with it.
  std::optional<TCHNMasses> Masses;
  // True when the molecular weight is built with nuclide masses (HasNuclideMasses: CD3OD,
  // [13C]6H12O6) or an electron's (a charged formula), and so printed to kNuclideWeightDecimals
  // decimals ("Molecular Weight: 36.066").
  bool NuclideMasses = false;
  // The formula's charge (SO4^2-: -2), set with Masses; the weight the memo prints is then
  // Masses->MolecularWeight − Charge × kElectronMass (ChargedWeight).
  int Charge = 0;
  // The molecular weight as the memo prints it: of the atoms less the charge's electrons.
  double ChargedWeight() const;
  // True when the command stopped at an input error, whose lines are then all of Lines: the
  // parser's message, kFormulaHasNoAtoms, the undefined atoms (one line each, "Undefined atom:
  // Xx"), or the refused found values (one line each: "Found C is not a number: abc", "Found N is
  // outside 0 to 100: 150").
  bool InputError = false;
  // What the command read only in part, one line each, printed apart from Lines (the window
  // above them, the terminal on stderr): text of the formula that was not read (SkippedTextNote)
  // and text after a found value ("Found C was read as 66.65; \"abc\" was not read.").
  std::vector<std::string> Notes;
  // The input as the command read it, once the found values passed: the formula as typed and
  // each found text as the number it was read as, with '.' and as many digits as give the same
  // double ("66,65" under a comma separator is "66.65"; "0" when not measured). What a later
  // stage reads again with ReadNumber is then what the command used.
  std::optional<TCHNInput> ReadInput;
  // Set when a floating-point fault stopped the command: its message ("Floating point
  // overflow", ...). The lines added before it stay in Lines; the fault is not one of them.
  std::optional<std::string> Fault;
};

// What the final stage (the solvent fit) is given when all three observed values are non-zero.
struct TCHNStage {
  // The formula as typed; the found texts as the command read them, written with '.' and as
  // many digits as give the same double, so a stage that reads them again with ReadNumber gets
  // the very values OC, OH and ON come from.
  const TCHNInput& Input;
  const TCHNMasses& Masses;  // of the compound, daltons; MolecularWeight never 0
  double OC, OH, ON;         // observed fractions (percent × 0.01)
};

// The final stage: appends its lines to `result.Lines`. May throw TFloatFault, which stops the
// command like any other fault.
using TCHNFinalStage = std::function<void(const TCHNStage& stage, TCHNResult& result)>;

// Runs the command. With `finalStage` empty, the command ends after the delta lines. The
// molecular weight line is followed by "Monoisotopic Mass: " + the monoisotopic mass in
// "0.0000" when the formula has one (whole counts of elements with isotopes; MonoisotopicMass).
//   C6H6 -> CHNText "CHN calc.: C: 92.26; H: 7.74; N: 0.00;", Lines
//   {"Calculated (C6 H6 ): ", "  C: 92.26; H: 7.74; ", "Molecular Weight: 78.114",
//    "Monoisotopic Mass: 78.0470"}
//
// A charged formula (SO4^2-) weighs its atoms less z electrons (m − z·me, kElectronMass): the
// "Molecular Weight" and "Monoisotopic Mass" lines give that, followed for |z| > 1 by "m/z: "
// + the monoisotopic mass per charge; a note (ElectronNote) says so. Its C, H and N
// percentages, the delta lines and the final stage are those of its atoms.
TCHNResult CalculateCHN(const TAtomTable& atoms, const TCHNInput& input,
                        const TCHNFinalStage& finalStage = {});

// The note on the weights of a formula of charge `charge` (not 0):
//   -2 -> "With charge 2- the weights are those of the atoms plus 2 electrons (0.0011 Da); the
//          C, H and N percentages are those of the atoms."
std::string ElectronNote(int charge);

// Appends a text to memo lines as a memo shows it: every CR LF, LF or CR starts a new line.
void AddMemoText(std::vector<std::string>& lines, const std::string& text);
