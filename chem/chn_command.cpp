#include "chem/chn_command.h"

#include <cstdlib>
#include <string_view>

#include "chem/charge.h"
#include "chem/formula_reading.h"
#include "chem/monoisotopic_mass.h"
#include "chem/numbers.h"
#include "log/float_fault.h"

void AddMemoText(std::vector<std::string>& lines, const std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(std::move(line));
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A found percentage as typed: 0 when not measured (empty), else its value. A refused text
// adds its line to `refusals`; text after the number adds a note.
double ReadFound(const char* element, const std::string& typed, std::vector<std::string>& refusals,
                 std::vector<std::string>& notes) {
  const std::string_view text = Trimmed(typed);
  if (text.empty()) return 0.0;
  std::size_t length = 0;
  const double percent = ReadTypedNumber(text, &length);
  const std::string name = std::string("Found ") + element;
  if (length == 0) {
    refusals.push_back(name + " is not a number: " + NoteQuote(text));
    return 0.0;
  }
  if (!(percent >= 0.0 && percent <= 100.0)) {
    refusals.push_back(name + " is outside 0 to 100: " + NoteQuote(text.substr(0, length)));
    return 0.0;
  }
  if (length < text.size())
    notes.push_back(name + " was read as " + FormatGeneral(percent) + "; \"" +
                    NoteQuote(text.substr(length)) + "\" was not read.");
  return percent;
}

// "0.0000", unless that would run past 20 characters (a found value near 0 makes the delta
// huge): then the general format, 9.6088E305 rather than 306 digits.
std::string DeltaText(double value) {
  std::string text = FormatF4(value);
  return text.size() > 20 ? FormatGeneral(value) : text;
}

void RunCHN(const TAtomTable& atoms, const TCHNInput& input, const TCHNFinalStage& finalStage,
            TCHNResult& result) {
  TFormulaReading reading = ReadFormula(input.Formula, atoms);
  result.Notes = std::move(reading.Notes);
  if (reading.Refusal) {
    result.Lines.push_back(*reading.Refusal);
    result.InputError = true;
    return;
  }
  const TCHNExp& exp = reading.Exp;
  std::string notes;
  MolecularWeight(exp, notes, atoms);
  if (!notes.empty()) {
    AddMemoText(result.Lines, notes);
    result.InputError = true;
    return;
  }
  std::vector<std::string> refusals;
  const double pC = ReadFound("C", input.C, refusals, result.Notes);
  const double pH = ReadFound("H", input.H, refusals, result.Notes);
  const double pN = ReadFound("N", input.N, refusals, result.Notes);
  if (!refusals.empty()) {
    result.Lines = std::move(refusals);
    result.InputError = true;
    return;
  }
  const std::string report = CompositionReport(exp, atoms);
  CheckFloatFaults();
  AddMemoText(result.Lines, report);

  const TCHNMasses masses = CHNMasses(exp, atoms);
  const double mw = masses.MolecularWeight;
  const std::string chn = "CHN calc.: C: " + FormatF2(masses.C / mw * 100.0) +
                          "; H: " + FormatF2(masses.H / mw * 100.0) +
                          "; N: " + FormatF2(masses.N / mw * 100.0) + ";";
  CheckFloatFaults();
  result.CHNText = chn;
  result.Masses = masses;
  // A charged formula weighs its atoms less the electrons its charge took away (or plus those
  // it brought); its percentages stay those of its atoms.
  const int charge = exp.Charge;
  result.Charge = charge;
  const double electrons = charge * kElectronMass;  // ChargedWeight
  if (charge != 0) result.Notes.push_back(ElectronNote(charge));
  // Nuclide and electron masses are known far better than the standard atomic weights they
  // are added to: the weight is good to the weights' 3 decimals, not to 15 digits.
  result.NuclideMasses = charge != 0 || HasNuclideMasses(SumAtoms(exp), atoms);
  result.Lines.push_back("Molecular Weight: " +
                         MolecularWeightText(mw - electrons, result.NuclideMasses));
  // The mass a high-resolution spectrum is checked against, beside the weight that elemental
  // analysis uses; a formula without whole atoms has no isotopic species to name.
  if (const auto monoisotopic = MonoisotopicMass(SumAtoms(exp), atoms)) {
    result.Lines.push_back("Monoisotopic Mass: " + FormatF4(*monoisotopic - electrons));
    if (charge > 1 || charge < -1)
      result.Lines.push_back("m/z: " + FormatF4((*monoisotopic - electrons) / std::abs(charge)));
  }

  result.ReadInput =
      TCHNInput{input.Formula, ExactNumberText(pC), ExactNumberText(pH), ExactNumberText(pN)};
  const double oC = pC * 0.01;
  const double oH = pH * 0.01;
  const double oN = pN * 0.01;
  const struct {
    const char* Name;
    double Mass;
    double Observed;
  } deltas[] = {{"C", masses.C, oC}, {"H", masses.H, oH}, {"N", masses.N, oN}};
  for (const auto& delta : deltas) {
    if (delta.Observed == 0.0) continue;
    const double value = delta.Mass / delta.Observed - mw;
    CheckFloatFaults();
    result.Lines.push_back(std::string("Delta molecular weight (") + delta.Name +
                           "): " + DeltaText(value));
  }

  if (oC * oH * oN != 0.0 && finalStage) {
    CheckFloatFaults();
    finalStage(TCHNStage{*result.ReadInput, masses, oC, oH, oN}, result);
  }
  CheckFloatFaults();
}

}  // namespace

double TCHNResult::ChargedWeight() const {
  return Masses ? Masses->MolecularWeight - Charge * kElectronMass : 0.0;
}

std::string ElectronNote(int charge) {
  const int electrons = std::abs(charge);
  const std::string count =
      std::to_string(electrons) + (electrons == 1 ? " electron" : " electrons");
  return "With charge " + ChargeText(charge) + " the weights are those of the atoms " +
         (charge > 0 ? "less " : "plus ") + count + " (" + FormatF4(electrons * kElectronMass) +
         " Da); the C, H and N percentages are those of the atoms.";
}

TCHNResult CalculateCHN(const TAtomTable& atoms, const TCHNInput& input,
                        const TCHNFinalStage& finalStage) {
  TCHNResult result;
  ClearFloatFaults();
  try {
    RunCHN(atoms, input, finalStage, result);
  } catch (const TFloatFault& fault) {
    result.Fault = fault.what();
  }
  return result;
}
