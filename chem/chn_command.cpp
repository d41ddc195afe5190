#include "chem/chn_command.h"

#include "chem/formula_parser.h"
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

void RunCHN(const TAtomTable& atoms, const TCHNInput& input, const TCHNFinalStage& finalStage,
            TCHNResult& result) {
  TCHNExp exp;
  std::string error;
  if (!ParseFormula(exp, input.Formula, error, atoms)) {
    result.Lines.push_back(error);
    result.InputError = true;
    return;
  }
  std::string notes;
  MolecularWeight(exp, notes, atoms);
  if (!notes.empty()) {
    result.Lines.push_back(notes);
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
  result.Lines.push_back("Molecular Weight: " + FormatGeneral(mw));
  // The mass a high-resolution spectrum is checked against, beside the weight that elemental
  // analysis uses; a formula without whole atoms has no isotopic species to name.
  if (const auto monoisotopic = MonoisotopicMass(SumAtoms(exp), atoms))
    result.Lines.push_back("Monoisotopic Mass: " + FormatF4(*monoisotopic));

  const double oC = ReadNumber(input.C) * 0.01;
  const double oH = ReadNumber(input.H) * 0.01;
  const double oN = ReadNumber(input.N) * 0.01;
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
                           "): " + FormatF4(value));
  }

  if (oC * oH * oN != 0.0 && finalStage) {
    CheckFloatFaults();
    finalStage(TCHNStage{input, masses, oC, oH, oN}, result);
  }
  CheckFloatFaults();
}

}  // namespace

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
