// The solvent list of the main window: its rows, its menu commands and their undo.
#include <QAction>
#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/advice_controls.h"
#include "app/dlg_add_mol.h"
#include "app/dlg_main.h"
#include "app/icons.h"
#include "app/make_widget.h"
#include "app/message_boxes.h"
#include "app/solvent_settings.h"
#include "app/whole_text_tips.h"
#include "chem/numbers.h"
#include "fit/solvate_advisor.h"
#include "fit/solvate_set_fit.h"

namespace {

// The solvent list's caption order: the user's language, capitals and small letters alike.
QCollator CaptionCollator() {
  // InsertSolventRow and ReplaceSolventRows must both order by this collator, or a row added later
  // would land in the wrong place among rows laid out earlier.
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

}  // namespace

// Builds the panel from top to bottom, then sets up the table, its menu and the default rows.
// Panel2 and the AdviceControls fields must exist before the call, because the layouts here take
// them in. The table needs its two columns before the first InsertSolventRow, which fills a cell
// in both.
void TdlgMain::CreateSolventList() {
  auto* panel2Layout = new QVBoxLayout(Panel2);
  panel2Layout->setContentsMargins(1, 1, 1, 4);
  panel2Layout->setSpacing(6);
  lvAdds = Make<QTableWidget>(Panel2, "lvAdds");
  lvAdds->setMinimumHeight(120);
  panel2Layout->addWidget(lvAdds, 1);

  auto* addRow = new QHBoxLayout;
  addRow->setContentsMargins(8, 0, 4, 0);
  bbAdd = Make<QPushButton>(Panel2, "bbAdd");
  bbAdd->setText("Add");
  bbAdd->setIcon(AddIcon());
  bbAdd->setFixedSize(75, 25);
  addRow->addWidget(bbAdd);
  bbReport = Make<QPushButton>(Panel2, "bbReport");
  bbReport->setText("Report...");
  bbReport->setToolTip(
      "The EA and HRMS sentences of a compound list (CSV), judged and saved as a report");
  bbReport->setFixedSize(75, 25);
  addRow->addWidget(bbReport);
  bbCopyCharacterisation = Make<QPushButton>(Panel2, "bbCopyCharacterisation");
  bbCopyCharacterisation->setText("Copy characterisation");
  bbCopyCharacterisation->setToolTip(
      "The EA sentence of the formula and found values, in the style of the Report window");
  // Stays off until UpdateCopyCharacterisation finds a sentence to copy.
  bbCopyCharacterisation->setEnabled(false);
  addRow->addStretch(1);
  panel2Layout->addLayout(addRow);
  auto* copyRow = new QHBoxLayout;
  copyRow->setContentsMargins(8, 0, 4, 0);
  copyRow->addWidget(bbCopyCharacterisation);
  copyRow->addStretch(1);
  panel2Layout->addLayout(copyRow);

  auto* adviceRow = new QHBoxLayout;
  adviceRow->setContentsMargins(8, 0, 4, 0);
  adviceRow->setSpacing(2);
  adviceRow->addWidget(AdviceControls->Label8);
  adviceRow->addWidget(AdviceControls->eTolerance);
  adviceRow->addSpacing(10);
  adviceRow->addWidget(AdviceControls->Label9);
  adviceRow->addWidget(AdviceControls->eSigma);
  adviceRow->addStretch(1);
  panel2Layout->addLayout(adviceRow);

  auto* closeRow = new QHBoxLayout;
  closeRow->setContentsMargins(8, 0, 4, 0);
  bbFindFormula = Make<QPushButton>(Panel2, "bbFindFormula");
  bbFindFormula->setText("Find Formula");
  bbFindFormula->setToolTip("Formulas that explain a found m/z, with the rank of this formula");
  bbFindFormula->setFixedHeight(25);
  closeRow->addWidget(bbFindFormula);
  closeRow->addStretch(1);
  bbExit = Make<QPushButton>(Panel2, "bbExit");
  bbExit->setText("Close");
  bbExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  bbExit->setFixedSize(75, 25);
  closeRow->addWidget(bbExit);
  panel2Layout->addLayout(closeRow);

  lvAdds->setColumnCount(2);
  lvAdds->setHorizontalHeaderLabels({"Name", "Composition"});
  lvAdds->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lvAdds->horizontalHeader()->setStretchLastSection(true);
  lvAdds->horizontalHeader()->setSectionsClickable(false);
  lvAdds->horizontalHeader()->setHighlightSections(false);
  lvAdds->setColumnWidth(0, 78);
  lvAdds->verticalHeader()->setVisible(false);
  // Rows are 4 px taller than a line of the font, so a 14 px line gives 18 px rows. The minimum is
  // set to the same height, since the style's own minimum could be larger.
  const int rowHeight = lvAdds->fontMetrics().height() + 4;
  lvAdds->verticalHeader()->setMinimumSectionSize(rowHeight);
  lvAdds->verticalHeader()->setDefaultSectionSize(rowHeight);
  lvAdds->setShowGrid(true);
  lvAdds->setWordWrap(false);
  lvAdds->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvAdds->setSelectionMode(QAbstractItemView::SingleSelection);
  lvAdds->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvAdds->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Space toggles the row's box from either column, not only from the Name cell; the arrows
  // move from row to row, and Tab goes on to the next control.
  lvAdds->installEventFilter(this);
  lvAdds->setTabKeyNavigation(false);
  // A view does not take ownership of its delegate; lvAdds deletes this one as its parent.
  lvAdds->setItemDelegate(new TWholeTextTips(lvAdds));

  pmMenu = Make<QMenu>(lvAdds, "pmMenu");
  pmiSelectall = pmMenu->addAction("Select All");
  pmiSelectall->setObjectName("pmiSelectall");
  pmiSelectNone = pmMenu->addAction("Select None");
  pmiSelectNone->setObjectName("pmiSelectNone");
  pmiInvert = pmMenu->addAction("Invert");
  pmiInvert->setObjectName("pmiInvert");
  pmiFix = pmMenu->addAction(QString::fromUtf8("Fix amount\u2026"));
  pmiFix->setObjectName("pmiFix");
  pmMenu->addSeparator();
  pmiDelete = pmMenu->addAction("Delete");
  pmiDelete->setObjectName("pmiDelete");
  // The Delete key in the list.
  pmiDelete->setShortcut(QKeySequence::Delete);
  // With this context the key works only while a widget that holds the action has the focus. The
  // list therefore gets the action as well as the menu, and Delete keeps its usual meaning in the
  // text fields.
  pmiDelete->setShortcutContext(Qt::WidgetShortcut);
  lvAdds->addAction(pmiDelete);
  pmiReset = pmMenu->addAction("Reset to defaults");
  pmiReset->setObjectName("pmiReset");
  lvAdds->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the place in the coordinates of its viewport, so the viewport and not
  // the table maps it to the screen.
  connect(lvAdds, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& place) { pmMenu->popup(lvAdds->viewport()->mapToGlobal(place)); });

  for (const TSolventRow& row : DefaultSolventRows()) InsertSolventRow(row);
  // 78 px hold the names beside a small check box; a platform whose check box is wider gets
  // the width the default names need.
  lvAdds->resizeColumnToContents(0);
  // If the contents need 70 px the column stays at 78; if they need 92 it becomes 92.
  lvAdds->setColumnWidth(0, std::max(78, lvAdds->columnWidth(0)));
}

// Puts the row before the first caption that sorts after it, or at the end if there is none, so
// the list must already be in caption order. The strict comparison places an equal caption after
// those present: "ethanol" added to Ethanol, Hexane, Water equals the first, sorts before Hexane
// and goes in at row 1.
void TdlgMain::InsertSolventRow(const TSolventRow& row) {
  const QString name = QString::fromStdString(row.Name);
  const QCollator collator = CaptionCollator();
  int place = lvAdds->rowCount();
  for (int r = 0; r < lvAdds->rowCount(); ++r) {
    if (collator.compare(name, lvAdds->item(r, 0)->text()) < 0) {
      place = r;
      break;
    }
  }
  lvAdds->insertRow(place);
  SetSolventRow(place, row);
}

// Fills both cells of a row that already exists; the table owns the items from then on and deletes
// those they replace. Neither cell can be edited in place. Only the caption has a check box, and
// SolventRows, SetEveryCheck and the Space key look for the state there.
void TdlgMain::SetSolventRow(int place, const TSolventRow& row) {
  auto* caption = new QTableWidgetItem(QString::fromStdString(row.Name));
  caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  caption->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
  auto* composition = new QTableWidgetItem(QString::fromStdString(row.Composition));
  composition->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  lvAdds->setItem(place, 0, caption);
  lvAdds->setItem(place, 1, composition);
}

// Copies the list in the order shown, for the settings, the undo snapshots and the report options.
// Both items of a row must be in place by now, as they are read without a test for null.
std::vector<TSolventRow> TdlgMain::SolventRows() const {
  std::vector<TSolventRow> rows;
  for (int r = 0; r < lvAdds->rowCount(); ++r) {
    const QTableWidgetItem* caption = lvAdds->item(r, 0);
    rows.push_back({caption->text().toStdString(), lvAdds->item(r, 1)->text().toStdString(),
                    caption->checkState() == Qt::Checked});
  }
  return rows;
}

// Hands the present state of each box to the function and sets what it returns. The parameter is a
// plain function pointer, so a lambda passed in cannot capture anything. Nothing is saved here:
// the menu commands call RememberRows once afterwards.
void TdlgMain::SetEveryCheck(bool (*state)(bool checked)) {
  // The former value comes back at the end instead of false, so a caller that has set FillingRows
  // itself, as FormShow does, still finds it set.
  const bool filling = FillingRows;
  FillingRows = true;
  for (int r = 0; r < lvAdds->rowCount(); ++r) {
    QTableWidgetItem* caption = lvAdds->item(r, 0);
    caption->setCheckState(state(caption->checkState() == Qt::Checked) ? Qt::Checked
                                                                       : Qt::Unchecked);
  }
  FillingRows = filling;
}

bool TdlgMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvAdds && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only Space without a modifier is taken; other keys go on to the base class and the table.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      // Without a current row the index is -1, for which item returns null, and nothing is
      // toggled.
      if (QTableWidgetItem* caption = lvAdds->item(lvAdds->currentRow(), 0))
        caption->setCheckState(caption->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      // The key ends here. Passed on, it would let the table toggle the box of a current Name cell
      // a second time and so leave it as it was.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Remembered check states win over the start with every row checked.
void TdlgMain::FormShow() {
  if (RememberedRows) return;
  FillingRows = true;
  SetEveryCheck([](bool) { return true; });
  FillingRows = false;
}

// Writes the whole list, so it belongs after a change is complete. SaySettingsProblem follows the
// write so that it can tell of a failure in it.
void TdlgMain::RememberRows() {
  RememberSolventRows(*Settings, SolventRows());
  SaySettingsProblem();
}

// Lays the list out anew in caption order, whatever order rows has. The sorted pairs point into
// rows, which must stay alive and unchanged until the end. FillingRows ends as false, not at its
// former value, so this is not for use inside another fill.
void TdlgMain::ReplaceSolventRows(const std::vector<TSolventRow>& rows) {
  FillingRows = true;
  // Sorted once and then laid out: inserting each row at its place in caption order would
  // compare it with the rows before it. Rows of equal captions keep their order, as inserting
  // them one by one does.
  const QCollator collator = CaptionCollator();
  std::vector<std::pair<QString, const TSolventRow*>> sorted;
  sorted.reserve(rows.size());
  for (const TSolventRow& row : rows) sorted.emplace_back(QString::fromStdString(row.Name), &row);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
    return collator.compare(a.first, b.first) < 0;
  });
  // Going down to 0 rows deletes the old items. The rows made next have no items until
  // SetSolventRow fills them, and SolventRows must not run in between.
  lvAdds->setRowCount(0);
  lvAdds->setRowCount(static_cast<int>(sorted.size()));
  for (std::size_t i = 0; i < sorted.size(); ++i)
    SetSolventRow(static_cast<int>(i), *sorted[i].second);
  FillingRows = false;
}

// Held amounts are found by the caption's text. The dialog starts with the amount held for that
// name, or empty if there is none.
void TdlgMain::pmiFixClick() {
  const int row = lvAdds->currentRow();
  if (row < 0) return;
  const QString name = lvAdds->item(row, 0)->text();
  const auto held = std::find_if(FixedAmounts.begin(), FixedAmounts.end(),
                                 [&](const auto& f) { return f.Solvent == name.toStdString(); });
  QInputDialog dialog(this);
  dialog.setObjectName("dlgFixAmount");
  dialog.setWindowTitle(QString::fromUtf8("Fix amount"));
  dialog.setLabelText(QString::fromUtf8("Molecules of %1 per formula unit, from \u00B9H NMR "
                                        "(above 0 up to 3; empty: fitted again):")
                          .arg(name));
  dialog.setTextValue(
      held == FixedAmounts.end() ? QString() : QString::fromStdString(FormatGeneral(held->Amount)));
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string text = dialog.textValue().toStdString();
  if (held != FixedAmounts.end()) FixedAmounts.erase(held);
  // Empty text or spaces alone ask for a fitted amount, so they are told apart before the text is
  // read as a number.
  if (text.find_first_not_of(' ') == std::string::npos) {
    ShowNote(name + " is fitted again", TNote::Done);
    return;
  }
  const TTypedValue amount = ReadTypedValue(text, TNumberRange::AboveUpTo(0, kMaxAmount));
  if (!amount)
    return RefuseField("Amount of " + name + " " + QString::fromStdString(amount.Problem));
  FixedAmounts.push_back({name.toStdString(), *amount.Value});
  ShowNote(QString::fromStdString(AmountText(*amount.Value)) + " " + name +
               " held in every solvate of the advice",
           TNote::Done);
}

void TdlgMain::pmiDeleteClick() {
  const int row = lvAdds->currentRow();
  if (row < 0) return;
  const QString name = lvAdds->item(row, 0)->text();
  // The snapshot is taken while the row is still there; taken after removeRow, it would bring back
  // a list without the row.
  UndoRows.push_back({"Delete " + name, SolventRows()});
  lvAdds->removeRow(row);
  RememberRows();
  ShowUndo("Deleted " + name);
}

void TdlgMain::pmiResetClick() {
  if (!AskBox("Reset the solvent list to its 11 default solvents, all checked? The rows you "
              "added or deleted are lost (Undo brings them back).",
              "Reset"))
    return;
  // Taken only once the question is answered with yes, so a cancelled reset leaves no step for
  // Undo.
  UndoRows.push_back({"Reset to defaults", SolventRows()});
  std::vector<TSolventRow> rows = DefaultSolventRows();
  // The question promises that all are checked, so the state is set here whatever the defaults
  // hold.
  for (TSolventRow& row : rows) row.Checked = true;
  ReplaceSolventRows(rows);
  RememberRows();
  ShowUndo("Reset to the 11 default solvents");
}

// Call this after the snapshot is pushed: the tooltip reads UndoRows.back(), which is undefined on
// an empty vector.
void TdlgMain::ShowUndo(const QString& done) {
  ShowNote(done + ". Ctrl+Z in the list, or Undo, brings back what was there.", TNote::Done);
  sbUndo->setToolTip("Undo: " + UndoRows.back().What);
  sbUndo->show();
}

// Goes back one snapshot at a time, newest first. After "Delete Water" and then a reset, the first
// call restores the list before the reset and the button offers "Undo: Delete Water"; the second
// brings Water back and hides the button. The restored list is saved, and the undo itself cannot
// be undone.
void TdlgMain::UndoListChange() {
  if (UndoRows.empty()) return;
  // Moved out before pop_back destroys the element, because the rows and the text are still needed
  // below.
  const TListUndo undo = std::move(UndoRows.back());
  UndoRows.pop_back();
  ReplaceSolventRows(undo.Rows);
  RememberRows();
  ShowNote("Undone: " + undo.What, TNote::Done);
  sbUndo->setVisible(!UndoRows.empty());
  if (!UndoRows.empty()) sbUndo->setToolTip("Undo: " + UndoRows.back().What);
}

// The three check commands push no snapshot. An Undo after one of them goes back to the last
// Delete or Reset and restores the check states of that time as well.
void TdlgMain::pmiSelectallClick() {
  SetEveryCheck([](bool) { return true; });
  RememberRows();
}

void TdlgMain::pmiSelectNoneClick() {
  SetEveryCheck([](bool) { return false; });
  RememberRows();
}

// Each box turns by its own state: two checked and one clear become one checked and two clear.
void TdlgMain::pmiInvertClick() {
  SetEveryCheck([](bool checked) { return !checked; });
  RememberRows();
}

// The new row comes in unchecked at its place in caption order; a cancelled dialog leaves the list
// and the undo steps alone.
void TdlgMain::bbAddClick() {
  TdlgAddMol dlgAddMol(Atoms, *Log, this);
  if (dlgAddMol.exec() != QDialog::Accepted) return;
  FillingRows = true;
  InsertSolventRow(
      {dlgAddMol.eName->text().toStdString(), dlgAddMol.eFormula->text().toStdString(), false});
  FillingRows = false;
  // Undoing a Delete or Reset now would lose the row just added.
  UndoRows.clear();
  // With no steps left UndoListChange would return at once, so its button goes too.
  sbUndo->hide();
  RememberRows();
}
