// The characterisation the main window copies, and the pattern and formula windows it opens.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "app/clipboard.h"
#include "app/dlg_formula.h"
#include "app/dlg_main.h"
#include "app/dlg_mass.h"
#include "app/number_field.h"
#include "app/solvent_settings.h"
#include "chem/numbers.h"
#include "fit/other_found.h"
#include "report/provenance.h"

namespace {

// One line of text per provenance line, without a newline at the end; a provenance without lines
// gives an empty string.
QString ProvenanceText(const TProvenance& provenance) {
  QStringList lines;
  for (const std::string& line : ProvenanceLines(provenance)) lines << QString::fromStdString(line);
  return lines.join('\n');
}

}  // namespace

// The window lives on the stack and exec blocks until it closes, so its callbacks can hold this.
// SetCommand comes before ShowResult, which takes the formula of the title from that input.
// Filling in the ion and the found m/z starts no calculation, because the window listens to the
// user's edits; result must therefore already belong to input.
void TdlgMain::ShowPatternWindow(const TMassInput& input, const TMassResult& result) {
  TdlgMass dlgMass(this);
  dlgMass.SetCommand(
      input, [this](const TMassInput& changed) { return CalculateMass(Atoms, changed, *Log); });
  dlgMass.SetFormulaFinder(
      [this](const QString& mz, const QString& ion) { OpenFormulaFinder(mz, ion); });
  // A candidate's pattern opens with the ion and the found m/z it was found for.
  if (!input.Spectrum.Ion.empty())
    dlgMass.cbIon->setCurrentText(QString::fromStdString(input.Spectrum.Ion));
  if (!input.Spectrum.Found.empty())
    dlgMass.eFound->setText(QString::fromStdString(input.Spectrum.Found));
  TProvenance provenance = ProgramProvenance();
  // The threshold goes into the provenance only with UseCombine set; otherwise the field keeps
  // what ProgramProvenance gave it.
  if (input.UseCombine) provenance.CombineThreshold = ReadTypedNumber(input.Threshold);
  dlgMass.Provenance = ProvenanceText(provenance);
  dlgMass.ShowResult(result);
  dlgMass.exec();
}

// Reads the fields afresh at each call, so the button's state and the copied text come from the
// same reading. Blank C, H and N fields are left out instead of being passed on as empty values.
TCharacterisation TdlgMain::CurrentCharacterisation() const {
  TCompoundInput input;
  input.Formula = eEdit->text().trimmed().toStdString();
  const std::pair<const char*, TNumberField*> found[] = {{"C", eC}, {"H", eH}, {"N", eN}};
  for (const auto& [symbol, field] : found)
    if (!field->text().trimmed().isEmpty())
      input.Found.emplace_back(symbol, field->text().trimmed().toStdString());
  for (const TFoundValue& other : ReadOtherFound(eOther->text().toStdString(), Atoms).Values)
    input.Found.emplace_back(other.Symbol, FormatFixedWithPoint(other.Percent, 6));
  TReportOptions options;
  options.Journal = RememberedJournal(*Settings);
  options.Solvents = SolventRows();
  return Characterise(Atoms, input, options);
}

void TdlgMain::UpdateCopyCharacterisation() {
  const TCharacterisation c = CurrentCharacterisation();
  bbCopyCharacterisation->setEnabled(!c.Error && (c.Ea || c.Hrms));
}

void TdlgMain::bbCopyCharacterisationClick() {
  const TCharacterisation c = CurrentCharacterisation();
  // The test that enables the button, made again because the fields have just been read anew.
  if (c.Error || !(c.Ea || c.Hrms)) return;
  QStringList lines;
  if (c.Ea) lines << QString::fromStdString(c.Ea->Sentence);
  if (c.Hrms) lines << QString::fromStdString(c.Hrms->Sentence);
  const QString text = lines.join('\n');
  TProvenance provenance = ProgramProvenance();
  // CurrentCharacterisation sets only the journal and the solvents, so default options hold the
  // tolerance and the sigma it worked with.
  const TReportOptions options;
  provenance.EaTolerance = options.EaTolerance;
  provenance.Sigma = options.Sigma;
  provenance.Style = JournalStyle(RememberedJournal(*Settings)).Title;
  CopyChemicalText(text, ProvenanceText(provenance));
  ShowNote("Copied: " + text, TNote::Done);
}

void TdlgMain::bbFindFormulaClick() {
  OpenFormulaFinder(QString(), QString());
}

// This window and the pattern window can open each other, each in a modal exec nested inside the
// last.
void TdlgMain::OpenFormulaFinder(const QString& mz, const QString& ion) {
  TdlgFormula dlgFormula(Atoms, this);
  dlgFormula.SetFound(mz, ion);
  dlgFormula.SetClaim(eEdit->text());
  dlgFormula.SetPatternOpener(
      [this](const QString& formula, const QString& candidateIon, const QString& found) {
        TMassInput input{formula.toStdString(), true, "0.5"};
        input.Spectrum.Ion = candidateIon.toStdString();
        input.Spectrum.Found = found.toStdString();
        const TMassResult result = CalculateMass(Atoms, input, *Log);
        // A candidate without a pattern opens no window.
        if (result.HasPattern()) ShowPatternWindow(input, result);
      });
  // With an m/z given, the search runs before the window shows; bbFindFormulaClick passes none and
  // leaves the search to the user.
  if (!mz.trimmed().isEmpty()) dlgFormula.bbFindClick();
  dlgFormula.exec();
}
