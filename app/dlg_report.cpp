/*
 * Everything shown is derived from the text of the list last read: LoadReport fills Text_,
 * Recompute runs the report over it in the chosen style, and Show puts Report_ into the table. A
 * change of style therefore needs no second read of the file. SaveReport formats Report_ as the
 * last Recompute left it, and Show enables Save only for a report without an error of its own. The
 * button and style handlers run through Guarded, so an exception in one ends in a message box.
 */
#include "app/dlg_report.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/colours.h"
#include "app/guarded.h"
#include "app/make_widget.h"
#include "app/solvent_settings.h"
#include "chem/numbers.h"
#include "report/report_writers.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

std::string Deltas(const TEaResult& ea) {
  std::string text;
  for (const TElementResult& element : ea.Elements) {
    std::string delta = FormatFixedWithPoint(element.Delta, 2);
    if (delta[0] != '-') delta = "+" + delta;
    text += (text.empty() ? "" : ", ") + element.Element + " " + delta;
  }
  return text;
}

}  // namespace

// Keeps a reference to `atoms`, so that table must outlive the window.
TdlgReport::TdlgReport(const TAtomTable& atoms, std::string tableFile, QWidget* parent)
    : QDialog(parent), Atoms_(atoms), TableFile_(std::move(tableFile)) {
  setObjectName("dlgReport");
  setWindowTitle("Report");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  bbOpen = Make<QPushButton>(this, "bbOpen");
  bbOpen->setText("Open list...");
  bbOpen->setToolTip(
      "A CSV or TSV with the columns name, formula, C, H, N (and other elements), "
      "solvate, ion, mz, source");
  cbStyle = Make<QComboBox>(this, "cbStyle");
  // Each item carries its TJournal as data, so the journal is looked up by value and not by its
  // position in the list.
  for (const TJournal journal : Journals())
    cbStyle->addItem(JournalStyle(journal).Title, static_cast<int>(journal));
  // Done before the signals are connected, so restoring the style neither writes the setting back
  // nor starts a Recompute. Without settings the first style stays selected.
  if (const std::unique_ptr<QSettings> settings = OpenSettings())
    cbStyle->setCurrentIndex(cbStyle->findData(static_cast<int>(RememberedJournal(*settings))));
  bbSave = Make<QPushButton>(this, "bbSave");
  bbSave->setText("Save...");
  bbSave->setEnabled(false);
  row->addWidget(bbOpen);
  row->addWidget(new QLabel("Style", this));
  row->addWidget(cbStyle);
  row->addStretch(1);
  row->addWidget(bbSave);
  layout->addLayout(row);
  twReport = Make<QTableWidget>(this, "twReport");
  twReport->setColumnCount(8);
  twReport->setHorizontalHeaderLabels(
      {"Line", "Name", "Formula", "MW", "EA", "Deltas", "HRMS ppm", "Result"});
  twReport->verticalHeader()->setVisible(false);
  twReport->horizontalHeader()->setStretchLastSection(true);
  twReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twReport->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(twReport, 1);
  lStatus = Make<QLabel>(this, "lStatus");
  lStatus->setWordWrap(true);
  layout->addWidget(lStatus);
  resize(860, 420);

  connect(bbOpen, &QPushButton::clicked, this, [this] { Guarded([this] { bbOpenClick(); }); });
  connect(bbSave, &QPushButton::clicked, this, [this] { Guarded([this] { bbSaveClick(); }); });
  // Before a list has been read Recompute returns at once, and the choice is only remembered.
  connect(cbStyle, &QComboBox::currentIndexChanged, this,
          [this] {
            Guarded([this] {
              const auto journal = static_cast<TJournal>(cbStyle->currentData().toInt());
              if (const std::unique_ptr<QSettings> settings = OpenSettings())
                RememberJournal(*settings, journal);
              Recompute();
            });
          });
}

// A file that cannot be opened leaves the previous list, report and table in place; only lStatus
// changes. True means that the file was opened and its text handed on: an error in the list itself
// is shown by Show.
bool TdlgReport::LoadReport(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    lStatus->setText("Cannot open " + path + ": " + file.errorString());
    return false;
  }
  Text_ = file.readAll().toStdString();
  Recompute();
  return true;
}

// Sets only the journal; the tolerances keep the defaults of TReportOptions, and Provenance counts
// on that.
void TdlgReport::Recompute() {
  if (Text_.empty()) return;
  TReportOptions options;
  options.Journal = static_cast<TJournal>(cbStyle->currentData().toInt());
  Report_ = RunReport(Text_, Atoms_, options);
  Show();
}

void TdlgReport::Show() {
  // Dropping the old rows first leaves an empty table when the whole list is refused. An error in
  // a single row is kept in that row's Result and does not stop the others.
  twReport->setRowCount(0);
  if (Report_.Error) {
    lStatus->setText(Q(*Report_.Error));
    bbSave->setEnabled(false);
    return;
  }
  twReport->setRowCount(static_cast<int>(Report_.Rows.size()));
  for (int i = 0; i < twReport->rowCount(); ++i) {
    const TReportRow& row = Report_.Rows[static_cast<std::size_t>(i)];
    const TCharacterisation& r = row.Result;
    // The error is tested before Passes, here and for the colour below, so a row that was not read
    // counts as neither pass nor fail.
    const QString result = r.Error ? "not read" : r.Passes() ? "pass" : "fail";
    // The order must match the header labels set in the constructor. Ea and Hrms may be absent,
    // and their cells then stay blank.
    const QStringList cells = {QString::number(row.Line),
                               Q(r.Name),
                               Q(r.Formula),
                               r.Error ? "" : Q(r.MolecularWeightText),
                               r.Ea ? Q(r.Ea->Verdict) : "",
                               r.Ea ? Q(Deltas(*r.Ea)) : "",
                               r.Hrms ? Q(FormatFixedWithPoint(r.Hrms->Ppm, 2)) : "",
                               r.Error ? "not read: " + Q(*r.Error) : result};
    const QColor colour = r.Error ? kQuietColour : r.Passes() ? kPassColour : kErrorColour;
    for (int column = 0; column < cells.size(); ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      item->setForeground(colour);
      // The sentences, as they are copied into a paper, on the row's tooltip.
      QString tip;
      if (r.Ea) tip += Q(r.Ea->Sentence);
      // The line break is added only when an EA sentence comes before it.
      if (r.Hrms) tip += (tip.isEmpty() ? "" : "\n") + Q(r.Hrms->Sentence);
      if (!tip.isEmpty()) item->setToolTip(tip);
      // The table takes ownership of the item, and setRowCount(0) deletes it at the next Show.
      twReport->setItem(i, column, item);
    }
  }
  twReport->resizeColumnsToContents();
  lStatus->setText(Q(Report_.Summary()));
  bbSave->setEnabled(true);
}

TProvenance TdlgReport::Provenance() const {
  TProvenance provenance;
  provenance.Program = std::string("Zelmora ") + ZELMORA_VERSION;
  provenance.TableFile = TableFile_;
  provenance.TableSources = TableSources(TableFile_);
  // Default options stand for those of the run, since Recompute changes nothing but the journal. A
  // tolerance set there must be set here too.
  const TReportOptions options;
  provenance.EaTolerance = options.EaTolerance;
  provenance.Sigma = options.Sigma;
  provenance.MsTolerancePpm = options.MsTolerancePpm;
  provenance.Style = cbStyle->currentText().toStdString();
  return provenance;
}

bool TdlgReport::SaveReport(const QString& path) const {
  // Only the last extension counts, in any case: "list.v2.CSV" is written as CSV.
  const QString suffix = QFileInfo(path).suffix().toLower();
  const TProvenance provenance = Provenance();
  std::string text;
  if (suffix == "md")
    text = ReportMarkdown(Report_, provenance);
  else if (suffix == "html" || suffix == "htm")
    text = ReportHtml(Report_, provenance);
  else if (suffix == "tex")
    text = ReportLatex(Report_, provenance);
  else if (suffix == "csv")
    text = ReportCsv(Report_, provenance);
  else if (suffix == "json" || suffix == "jsonl")
    text = ReportJson(Report_, provenance);
  else
    text = ReportText(Report_, provenance);
  // Opened only once the text is complete, because Truncate empties an existing file: an exception
  // from a writer leaves the old one as it was.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    lStatus->setText("Cannot write " + path + ": " + file.errorString());
    return false;
  }
  const bool written =
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
  file.close();
  lStatus->setText(written ? "Saved " + path : "Cannot write " + path + ": " + file.errorString());
  return written;
}

void TdlgReport::bbOpenClick() {
  const QString path = QFileDialog::getOpenFileName(
      this, "Open compound list", QString(), "Compound lists (*.csv *.tsv *.txt);;All files (*)");
  // A cancelled dialog gives an empty path. The result can be ignored, as LoadReport has already
  // put a failure in lStatus.
  if (!path.isEmpty()) LoadReport(path);
}

void TdlgReport::bbSaveClick() {
  const QString path =
      QFileDialog::getSaveFileName(this, "Save report", "report.html",
                                   "HTML (*.html);;Markdown (*.md);;LaTeX (*.tex);;CSV "
                                   "(*.csv);;JSON Lines (*.json);;Text (*.txt)");
  // The format follows the extension of the returned name, so the suggested report.html gives
  // HTML.
  if (!path.isEmpty()) SaveReport(path);
}
