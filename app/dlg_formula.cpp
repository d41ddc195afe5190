/*
 * Gathers the texts of a formula search, runs the finder and shows the ranked candidates in a
 * table. bbFindClick() passes the raw texts to ReadFinderInput, and only a search that is not
 * refused replaces Result_ and FoundMz_. The table, the copied text and the isotope pattern all
 * draw on that stored result, so they agree with each other even after the fields have been
 * edited. The pattern window is reached through a callback that the owner sets with
 * SetPatternOpener().
 */
#include "app/dlg_formula.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/guarded.h"
#include "app/make_widget.h"
#include "formula/finder_input.h"
#include "isotope/ion.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

TdlgFormula::TdlgFormula(const TAtomTable& atoms, QWidget* parent)
    : QDialog(parent), Atoms_(atoms), Finder_(atoms) {
  setObjectName("dlgFormula");
  setWindowTitle("Find Formula");
  resize(720, 560);
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(6, 6, 6, 6);
  form->setSpacing(4);

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(6);
  fields->setVerticalSpacing(4);
  auto label = [&](const char* text, int row, int column) {
    fields->addWidget(new QLabel(text, this), row, column);
  };
  label("m/z", 0, 0);
  eMz = new TNumberField(this, "eMz", "m/z", TNumberRange::AboveUpTo(0, 1e7), false);
  eMz->SetHelp("The m/z the spectrometer found");
  fields->addWidget(eMz, 0, 1);
  label("Ion", 0, 2);
  cbIons = Make<QComboBox>(this, "cbIons");
  cbIons->setEditable(true);
  // An ion typed by hand is used through currentText() but not added to the list.
  cbIons->setInsertPolicy(QComboBox::NoInsert);
  cbIons->addItem("[M+H]+");
  cbIons->addItem("[M+H]+; [M+Na]+; [M+K]+; [M+NH4]+");
  // "[M+H]+" is skipped because it already heads the list. "M" is left out too, as it is in
  // SetFound().
  for (const std::string& ion : CommonIons())
    if (ion != "[M+H]+" && ion != "M") cbIons->addItem(Q(ion));
  cbIons->setToolTip("The ion the m/z belongs to; several separated by ';'");
  fields->addWidget(cbIons, 0, 3);
  label("\u00B1 ppm", 0, 4);
  ePpm = new TNumberField(this, "ePpm", "The tolerance in ppm", TNumberRange::AboveUpTo(0, 1000),
                          false);
  ePpm->setText("5");
  ePpm->setFixedWidth(48);
  ePpm->SetHelp("The largest error of a candidate's m/z, in ppm");
  fields->addWidget(ePpm, 0, 5);

  label("Elements", 1, 0);
  eElements = Make<QLineEdit>(this, "eElements");
  // The starting ranges come from a default TFinderTexts, so the window and the finder's input
  // share one set of defaults.
  eElements->setText(Q(TFinderTexts().Elements));
  eElements->setToolTip(
      "Element ranges, as C0-30 H0-60 N0-6; an element without a range "
      "takes 0 to its default");
  fields->addWidget(eElements, 1, 1, 1, 3);
  label("RDBE", 1, 4);
  eRdbe = Make<QLineEdit>(this, "eRdbe");
  eRdbe->setText("0:40");
  eRdbe->setFixedWidth(64);
  eRdbe->setToolTip("The range of the ring-plus-double-bond equivalent of M, as MIN:MAX");
  fields->addWidget(eRdbe, 1, 5);

  label("Isotopes", 2, 0);
  eIsotopes = Make<QLineEdit>(this, "eIsotopes");
  eIsotopes->setPlaceholderText("M+1=9.2;M+2=0.6 (percent of M)");
  eIsotopes->setToolTip("The found intensities of the isotope peaks in percent of M");
  fields->addWidget(eIsotopes, 2, 1);
  label("Rules", 2, 2);
  cbRules = Make<QComboBox>(this, "cbRules");
  // Each entry carries its rule set as item data, which bbFindClick() reads back; the entries can
  // be reordered or reworded without changing what they select.
  cbRules->addItem("Golden Rules", static_cast<int>(TRuleSet::Golden));
  cbRules->addItem("Valence rules", static_cast<int>(TRuleSet::Valence));
  cbRules->addItem("None", static_cast<int>(TRuleSet::None));
  cbRules->setToolTip(
      "Golden Rules: the element ratios of known compounds with the Lewis "
      "and Senior valence rules");
  fields->addWidget(cbRules, 2, 3);
  label("R", 2, 4);
  eResolution = new TNumberField(this, "eResolution", "The resolving power",
                                 TNumberRange::From(100, 10000000), true);
  eResolution->setFixedWidth(64);
  eResolution->SetHelp(
      "The resolving power, for a peak list at fine structure; empty: the "
      "peaks combined at 0.5 Da");
  fields->addWidget(eResolution, 2, 5);

  label("Peak list", 3, 0);
  mPeaks = Make<QPlainTextEdit>(this, "mPeaks");
  mPeaks->setPlaceholderText("or paste m/z intensity lines");
  mPeaks->setFixedHeight(48);
  fields->addWidget(mPeaks, 3, 1);
  label("Claimed", 3, 2);
  eClaim = Make<QLineEdit>(this, "eClaim");
  eClaim->setToolTip("A formula whose rank among the candidates is said");
  fields->addWidget(eClaim, 3, 3);
  bbFind = Make<QPushButton>(this, "bbFind");
  bbFind->setText("Find");
  bbFind->setDefault(true);
  fields->addWidget(bbFind, 3, 4, 1, 2);
  fields->setColumnStretch(1, 2);
  fields->setColumnStretch(3, 1);
  form->addLayout(fields);

  lvCandidates = Make<QTableWidget>(this, "lvCandidates");
  lvCandidates->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvCandidates->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvCandidates->setSelectionMode(QAbstractItemView::SingleSelection);
  lvCandidates->verticalHeader()->setVisible(false);
  lvCandidates->horizontalHeader()->setStretchLastSection(true);
  form->addWidget(lvCandidates, 1);

  lStatus = Make<QLabel>(this, "lStatus");
  lStatus->setWordWrap(true);
  form->addWidget(lStatus);

  auto* buttons = new QHBoxLayout;
  bbPattern = Make<QPushButton>(this, "bbPattern");
  bbPattern->setText("Isotope Pattern");
  // With auto-default off, a focused button here does not become the dialog's default, so Enter
  // keeps starting Find.
  bbPattern->setAutoDefault(false);
  bbPattern->setEnabled(false);
  bbCopy = Make<QPushButton>(this, "bbCopy");
  bbCopy->setText("Copy Table");
  bbCopy->setAutoDefault(false);
  bbCopy->setEnabled(false);
  bbClose = Make<QPushButton>(this, "bbClose");
  bbClose->setText("Close");
  bbClose->setAutoDefault(false);
  buttons->addWidget(bbPattern);
  buttons->addWidget(bbCopy);
  buttons->addStretch(1);
  buttons->addWidget(bbClose);
  form->addLayout(buttons);

  // Every handler runs through Guarded: a fault is shown in a box and the window goes on.
  connect(bbFind, &QPushButton::clicked, this, [this] { Guarded([&] { bbFindClick(); }); });
  connect(bbCopy, &QPushButton::clicked, this, [this] { Guarded([&] { bbCopyClick(); }); });
  connect(bbClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(bbPattern, &QPushButton::clicked, this, [this] {
    Guarded([&] {
      // The current row is -1 when no cell is current.
      if (lvCandidates->currentRow() >= 0) OpenPattern(lvCandidates->currentRow());
    });
  });
  connect(lvCandidates, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { Guarded([&] { OpenPattern(row); }); });
  // Opening a pattern needs both a row and an opener. The slot takes only the first of the
  // signal's four arguments, the new row.
  connect(lvCandidates, &QTableWidget::currentCellChanged, this,
          [this](int row) { bbPattern->setEnabled(row >= 0 && Opener_ != nullptr); });
}

TdlgFormula::~TdlgFormula() = default;

// Blank arguments leave their fields as they are, and so does the ion "M", which names no charged
// ion: SetFound("181.07", "M") changes the m/z and keeps the ion shown.
void TdlgFormula::SetFound(const QString& mz, const QString& ion) {
  if (!mz.trimmed().isEmpty()) eMz->setText(mz.trimmed());
  if (!ion.trimmed().isEmpty() && ion.trimmed() != "M") cbIons->setCurrentText(ion.trimmed());
}

void TdlgFormula::SetClaim(const QString& formula) {
  eClaim->setText(formula.trimmed());
}

// The button's state is not refreshed here but at the next change of cell or the next search, so
// the opener is best set before the first search. Without one, OpenPattern() does nothing.
void TdlgFormula::SetPatternOpener(TPatternOpener opener) {
  Opener_ = std::move(opener);
}

void TdlgFormula::ShowStatus(const QString& text, bool refusal) {
  lStatus->setText(text);
  // The empty style sheet takes the red of an earlier refusal away again.
  lStatus->setStyleSheet(refusal ? "color: #b00000;" : "");
}

void TdlgFormula::bbFindClick() {
  TFinderTexts texts;
  texts.Mz = eMz->text().toStdString();
  texts.Ions = cbIons->currentText().toStdString();
  texts.Tolerance = ePpm->text().toStdString();
  texts.Elements = eElements->text().toStdString();
  texts.Rdbe = eRdbe->text().toStdString();
  texts.Rules = static_cast<TRuleSet>(cbRules->currentData().toInt());
  texts.Isotopes = eIsotopes->text().toStdString();
  texts.Peaks = mPeaks->toPlainText().toStdString();
  texts.Resolution = eResolution->text().toStdString();
  texts.Claim = eClaim->text().toStdString();
  // The limit bounds the candidates kept for the table; Result_.Count can be larger, which the
  // status line then says.
  texts.Limit = kShownCandidates;
  std::string error;
  const auto input = ReadFinderInput(texts, Atoms_, error);
  // A refusal here or from the finder returns before Result_ is touched, so the earlier table
  // stays usable together with the buttons that serve it.
  if (!input) return ShowStatus(Q(error), true);
  const TFinderResult result = Finder_.Find(*input);
  if (result.Refusal) return ShowStatus(Q(*result.Refusal), true);
  Result_ = result;
  // Kept with the result, because the m/z field may be edited before a pattern is opened for one
  // of these candidates.
  FoundMz_ = input->FoundMz;

  const auto rows = Result_.TableRows();
  lvCandidates->clear();
  // The first of the rows holds the headings, so six rows make a table of five. rows.front() needs
  // that heading row to be there even when no candidate was found.
  lvCandidates->setRowCount(static_cast<int>(rows.size()) - 1);
  lvCandidates->setColumnCount(static_cast<int>(rows.front().size()));
  QStringList header;
  for (const std::string& cell : rows.front()) header << Q(cell);
  lvCandidates->setHorizontalHeaderLabels(header);
  for (std::size_t r = 1; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(Q(rows[r][c]));
      // Numbers line up on their right, as in a spreadsheet.
      if (c == 0 || (c >= 3 && c <= 6)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Row r of the text goes to table row r - 1, which makes the table's row the candidate index
      // that OpenPattern() expects. The table takes ownership of the item.
      lvCandidates->setItem(static_cast<int>(r - 1), static_cast<int>(c), item);
    }
  lvCandidates->resizeColumnsToContents();
  if (!Result_.Candidates.empty()) lvCandidates->selectRow(0);
  bbCopy->setEnabled(!Result_.Candidates.empty());
  // Set outright rather than left to currentCellChanged, so an empty result disables the button as
  // well.
  bbPattern->setEnabled(!Result_.Candidates.empty() && Opener_ != nullptr);

  const std::string within = "within " + FormatGeneral(input->TolerancePpm) + " ppm";
  // Four cases: no match takes the result's own first line, one match is worded in the singular, a
  // cut list names both numbers, and a full list only the count. With 1200 matches and 100 kept,
  // the text ends in "the best 100 shown".
  std::string status = Result_.Count == 0
                           ? Result_.Lines(input->TolerancePpm, input->FoundMz).front()
                       : Result_.Count == 1 ? "1 formula " + within
                       : Result_.Count > Result_.Candidates.size()
                           ? std::to_string(Result_.Count) + " formulas " + within + ", the best " +
                                 std::to_string(Result_.Candidates.size()) + " shown"
                           : std::to_string(Result_.Count) + " formulas " + within;
  // The line on the claimed formula is added in each of these cases, also when nothing was found.
  if (Result_.Claim) status += "\n" + Result_.Claim->Line;
  ShowStatus(Q(status), false);
}

void TdlgFormula::OpenPattern(int row) {
  // A double click arrives here without regard to the button's state, so the opener and the row
  // are checked again.
  if (!Opener_ || row < 0 || row >= static_cast<int>(Result_.Candidates.size())) return;
  const TFormulaCandidate& candidate = Result_.Candidates[static_cast<std::size_t>(row)];
  // The m/z is passed as its exact text, not in the short display form, so the pattern window does
  // not start from a rounded number.
  Opener_(Q(candidate.Formula), Q(candidate.Ion), Q(ExactNumberText(FoundMz_)));
}

void TdlgFormula::bbCopyClick() {
  if (Result_.Candidates.empty()) return;
  // Copies the whole stored result, whichever row is selected. The message then takes the place of
  // the search summary in the status line.
  QApplication::clipboard()->setText(Q(Result_.TableText()));
  ShowStatus(QString("Copied %1 rows").arg(Result_.Candidates.size()), false);
}
