#include "report/characterisation.h"

#include <cmath>

#include "chem/charge.h"
#include "chem/composition.h"
#include "chem/formula_reading.h"
#include "chem/note_quote.h"
#include "chem/nuclide.h"
#include "chem/numbers.h"
#include "fit/solvate_advisor.h"
#include "isotope/ion.h"
#include "isotope/masses.h"
#include "log/float_fault.h"

namespace {

// One solvent molecule of the sample, with its amount per formula unit.
struct TSamplePart {
  double Amount = 0.0;
  std::string Formula;  // Hill order: "H2O"
  TComposition Atoms;
};

// The solvate the advisor settles on, or the compound as it is.
struct TAdvisedSample {
  std::string Verdict;
  std::vector<TSamplePart> Parts;
};

// Case-insensitive ASCII comparison, as solvent names are typed.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The composition of a formula whose every symbol the table holds, or why not.
std::optional<std::string> ReadComposition(const std::string& formula, const TAtomTable& atoms,
                                           TComposition& composition,
                                           std::vector<std::string>* notes = nullptr) {
  TFormulaReading reading = ReadFormula(formula, atoms);
  if (notes != nullptr) *notes = reading.Notes;
  if (reading.Refusal) return *reading.Refusal;
  std::string undefined;
  MolecularWeight(reading.Exp, undefined, atoms);
  if (!undefined.empty()) return undefined;
  composition = SumAtoms(reading.Exp);
  return std::nullopt;
}

// The claimed solvate "0.5H2O;0.1DCM" as its parts, or why it cannot be read.
std::optional<std::string> ReadClaimedSolvate(const std::string& text, const TAtomTable& atoms,
                                              const std::vector<TSolventRow>& rows,
                                              std::vector<TSamplePart>& parts) {
  if (SameName(Trimmed(text), "none")) return std::nullopt;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find(';', begin);
    if (end == std::string::npos) end = text.size();
    const std::string part = Trimmed(std::string_view(text).substr(begin, end - begin));
    begin = end + 1;
    if (part.empty()) continue;
    std::size_t length = 0;
    const double amount = ReadTypedNumber(part, &length);
    const std::string what = Trimmed(std::string_view(part).substr(length));
    if (length == 0 || !(amount > 0.0) || what.empty())
      return "the solvate part \"" + NoteQuote(part) +
             "\" must be an amount and a formula or solvent name, as in 0.5H2O or 0.1 DCM";
    std::string formula = what;
    for (const TSolventRow& row : rows)
      if (SameName(row.Name, what)) formula = row.Composition;
    TSamplePart sample;
    sample.Amount = amount;
    if (auto refusal = ReadComposition(formula, atoms, sample.Atoms))
      return "the solvate part \"" + NoteQuote(part) + "\": " + *refusal;
    sample.Formula = HillFormula(sample.Atoms);
    parts.push_back(std::move(sample));
  }
  return std::nullopt;
}

// The advisor's reading of the found C, H and N values: its leading row when that is a
// solvate within the tolerance, else the compound as it is.
TAdvisedSample AdvisedSample(const TAtomTable& atoms, const TCompoundInput& input,
                             const TReportOptions& options) {
  TCHNInput chn{input.Formula, "", "", ""};
  for (const auto& [element, text] : input.Found) {
    if (element == "C") chn.C = text;
    if (element == "H") chn.H = text;
    if (element == "N") chn.N = text;
  }
  TAdviceOptions advice;
  advice.Tolerance = options.EaTolerance;
  advice.Sigma = options.Sigma;
  advice.Count = 1;
  const TSolvateAdvice advised = AdviseSolvates(atoms, chn, options.Solvents, advice);
  TAdvisedSample sample{"unexplained", {}};
  if (!advised.Advised) return sample;
  // The verdict is named whatever it is; only a compound that passes or a solvate that
  // explains the values is claimed, the compound as it is otherwise.
  const TVerdictKind kind = advised.Verdict.Kind;
  sample.Verdict = VerdictName(kind);
  if (advised.Verdict.Rows.empty() ||
      (kind != TVerdictKind::Passes && kind != TVerdictKind::Solvate))
    return sample;
  const TSuggestion& lead = advised.Suggestions[advised.Verdict.Rows.front()];
  if (!lead.WithinTolerance) return sample;
  for (const TAdvisedSolvent& solvent : lead.Solvents) {
    TSamplePart part;
    part.Amount = solvent.Amount;
    part.Formula = solvent.Formula;
    if (ReadComposition(solvent.Formula, atoms, part.Atoms)) return {"unexplained", {}};
    sample.Parts.push_back(std::move(part));
  }
  return sample;
}

// Percent of `element` (its labelled atoms and nuclides counted with it) in the sample.
double ElementPercent(const std::string& element, const TComposition& compound,
                      const std::vector<TSamplePart>& parts, const TAtomTable& atoms) {
  double total = 0.0;
  double of = 0.0;
  const auto add = [&](const TComposition& composition, double amount) {
    for (const TElementCount& item : composition.Items()) {
      const double mass = amount * item.Count * atoms.FindAtom(item.Symbol)->Mass;
      total += mass;
      if (ElementOfSymbol(item.Symbol) == element) of += mass;
    }
  };
  add(compound, 1.0);
  for (const TSamplePart& part : parts) add(part.Atoms, part.Amount);
  return total > 0.0 ? of / total * 100.0 : 0.0;
}

double TwoDecimals(double value) {
  return ReadNumber(FormatFixedWithPoint(value, 2));
}

std::optional<std::string> Measure(const TAtomTable& atoms, const TCompoundInput& input,
                                   const TReportOptions& options, const TComposition& compound,
                                   TCharacterisation& result) {
  std::vector<std::string> elements;
  std::vector<double> found;
  for (const auto& [element, text] : input.Found) {
    if (Trimmed(text).empty()) continue;
    const TTypedValue value = ReadTypedValue(text, TNumberRange::From(0, 100));
    if (!value) return element + " " + value.Problem;
    elements.push_back(element);
    found.push_back(*value.Value);
  }
  if (elements.size() == 1)
    return "an elemental analysis gives two found values or more, not only " + elements[0];

  if (!elements.empty()) {
    TEaResult ea;
    std::vector<TSamplePart> parts;
    if (!Trimmed(input.Solvate).empty()) {
      if (auto refusal = ReadClaimedSolvate(input.Solvate, atoms, options.Solvents, parts))
        return refusal;
      ea.Verdict = "claimed";
    } else {
      TAdvisedSample advised = AdvisedSample(atoms, input, options);
      ea.Verdict = advised.Verdict;
      parts = std::move(advised.Parts);
    }
    ea.Formula = HillFormula(compound);
    for (const TSamplePart& part : parts)
      ea.Formula += "\u00B7" + AmountText(part.Amount) + part.Formula;
    const std::vector<std::string> order = PrintOrder(elements);
    std::vector<double> calcd, printedFound;
    ea.Within = true;
    for (const std::string& element : order) {
      TElementResult one;
      one.Element = element;
      for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i] == element) one.Found = found[i];
      one.Calcd = ElementPercent(element, compound, parts, atoms);
      one.Delta = TwoDecimals(TwoDecimals(one.Found) - TwoDecimals(one.Calcd));
      one.Within = WithinOnPrinted(one.Found, one.Calcd, options.EaTolerance);
      ea.Within = ea.Within && one.Within;
      calcd.push_back(one.Calcd);
      printedFound.push_back(one.Found);
      ea.Elements.push_back(one);
    }
    ea.Sentence = EaSentence(JournalStyle(options.Journal), ea.Formula, order, calcd, printedFound);
    result.Ea = std::move(ea);
  }

  if (!Trimmed(input.Mz).empty()) {
    const TTypedValue mz = ReadTypedValue(input.Mz, TNumberRange::AboveUpTo(0, 1e7));
    if (!mz) return "mz " + mz.Problem;
    THrmsResult hrms;
    hrms.Source = Trimmed(input.Source).empty() ? "ESI" : Trimmed(input.Source);
    std::string error;
    const std::optional<TIon> ion = Trimmed(input.Ion).empty()
                                        ? DefaultFoundIon(hrms.Source, atoms, error)
                                        : ParseIon(input.Ion, atoms, error);
    if (!ion) return "ion " + error;
    const auto masses = MolecularMasses(compound, *ion, atoms, error);
    if (!masses) return error;
    if (!masses->MonoisotopicMz)
      return "without whole atoms of isotopic elements the formula has no monoisotopic m/z";
    const THrmsReport report = HrmsReport(*ion, masses->IonFormula, *masses->MonoisotopicMz,
                                          *mz.Value, {hrms.Source, options.MsTolerancePpm});
    hrms.Ion = ion->Text();
    hrms.IonFormula = masses->IonFormula;
    hrms.Calcd = *masses->MonoisotopicMz;
    hrms.Found = *mz.Value;
    hrms.Ppm = report.Ppm;
    hrms.Within = report.Within;
    hrms.Sentence = HrmsSentence(JournalStyle(options.Journal), hrms.Source, ion->WrittenText(),
                                 ion->Text(), hrms.IonFormula, hrms.Calcd, hrms.Found);
    result.Hrms = std::move(hrms);
  }
  return std::nullopt;
}

}  // namespace

bool TCharacterisation::Passes() const {
  return !Error && (!Ea || Ea->Within) && (!Hrms || Hrms->Within);
}

TCharacterisation Characterise(const TAtomTable& atoms, const TCompoundInput& input,
                               const TReportOptions& options) {
  TCharacterisation result;
  result.Name = input.Name;
  result.Formula = input.Formula;
  try {
    ClearFloatFaults();
    TFormulaReading reading = ReadFormula(input.Formula, atoms);
    result.Notes = reading.Notes;
    if (reading.Refusal) {
      result.Error = *reading.Refusal;
      return result;
    }
    std::string undefined;
    const double weight = MolecularWeight(reading.Exp, undefined, atoms);
    if (!undefined.empty()) {
      result.Error = undefined;
      return result;
    }
    const TComposition compound = SumAtoms(reading.Exp);
    const int charge = reading.Exp.Charge;
    result.MolecularWeight = weight - charge * kElectronMass;
    result.MolecularWeightText = MolecularWeightText(
        result.MolecularWeight, charge != 0 || HasNuclideMasses(compound, atoms));
    if (auto refusal = Measure(atoms, input, options, compound, result)) {
      TCharacterisation refused;
      refused.Name = input.Name;
      refused.Formula = input.Formula;
      refused.Notes = std::move(result.Notes);
      refused.Error = std::move(refusal);
      return refused;
    }
    CheckFloatFaults();
  } catch (const TFloatFault& fault) {
    TCharacterisation refused;
    refused.Name = input.Name;
    refused.Formula = input.Formula;
    refused.Error = fault.what();
    return refused;
  }
  return result;
}
