/*
 * Turns a TSolvateAdvice into a verdict label and a table whose row r is advice.Suggestions[r].
 * That equality carries the rest: CurrentSuggestion() returns a row and copyRequested sends one,
 * and both serve as suggestion indices. ShowAdvice() rebuilds everything from empty, then records
 * the full widths of the names and formula columns. FitColumns() uses these widths then and after
 * each resize to share out the room, as the table has no horizontal scroll bar.
 */
#include "app/advice_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/colours.h"
#include "app/fonts.h"
#include "app/icons.h"
#include "app/whole_text_tips.h"
#include "chem/numbers.h"
#include "fit/advice_evidence.h"

namespace {

// The width in pixels below which FitColumns does not cut names that need more; names that need
// less get just their own width.
constexpr int kNamesWidth = 150;

// "+0.28", "-0.01": the sign always shown, as in the memo.
QString SignedText(double value) {
  const QString text = QString::fromStdString(FormatF2(value));
  return text.startsWith('-') ? text : "+" + text;
}

// What a suggestion adds, in words: "as it is", "0.5 Water", "0.25 DCM + 0.5 Water",
// "0.5 1,4-Dioxane or Ethyl acetate", "5.0 % residue", "+CH2".
QString NamesText(const TSuggestion& suggestion) {
  return QString::fromStdString(suggestion.Names);
}

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* item = new QTableWidgetItem(text);
  // Setting the flags outright leaves out Qt::ItemIsEditable, which a new item has by default.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

}  // namespace

TAdviceTable::TAdviceTable(QWidget* parent) : QWidget(parent) {
  setObjectName("AdviceTable");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  lVerdict = new QLabel(this);
  lVerdict->setObjectName("lVerdict");
  lVerdict->setTextFormat(Qt::PlainText);
  lVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = lVerdict->font();
  bold.setBold(true);
  lVerdict->setFont(bold);
  lVerdict->hide();
  layout->addWidget(lVerdict);

  tvAdvice = new QTableWidget(this);
  tvAdvice->setObjectName("tvAdvice");
  // A view does not take ownership of its delegate, so the delegate gets the table as its parent
  // to be deleted with it.
  tvAdvice->setItemDelegate(new TWholeTextTips(tvAdvice));
  tvAdvice->verticalHeader()->setVisible(false);
  // The row height follows the font: a font 16 pixels high gives rows of 22. PreferredHeight() and
  // the width of the copy column are derived from the same default section size.
  const int rowHeight = tvAdvice->fontMetrics().height() + 6;
  tvAdvice->verticalHeader()->setMinimumSectionSize(rowHeight);
  tvAdvice->verticalHeader()->setDefaultSectionSize(rowHeight);
  tvAdvice->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  tvAdvice->horizontalHeader()->setHighlightSections(false);
  tvAdvice->horizontalHeader()->setSectionsClickable(false);
  tvAdvice->setSelectionBehavior(QAbstractItemView::SelectRows);
  tvAdvice->setSelectionMode(QAbstractItemView::SingleSelection);
  tvAdvice->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvAdvice->setWordWrap(false);
  tvAdvice->setTabKeyNavigation(false);
  tvAdvice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tvAdvice->setTextElideMode(Qt::ElideRight);
  layout->addWidget(tvAdvice, 1);
}

void TAdviceTable::Clear() {
  lVerdict->clear();
  lVerdict->hide();
  // QTableWidget::clear() removes the items and headers but keeps the dimensions, so both counts
  // are set to 0 as well. With no columns left, FitColumns() returns at once.
  tvAdvice->clear();
  tvAdvice->setRowCount(0);
  tvAdvice->setColumnCount(0);
}

// The verdict's height is counted even while the label is hidden, so the result does not jump when
// advice arrives. With rows 22 pixels high, three rows add 66 to the fixed parts.
int TAdviceTable::PreferredHeight(int rows) const {
  const int frame = 2 * tvAdvice->frameWidth();
  const int header = tvAdvice->horizontalHeader()->sizeHint().height();
  return lVerdict->sizeHint().height() + layout()->spacing() + frame + header +
         rows * tvAdvice->verticalHeader()->defaultSectionSize();
}

// Goes by the selection, not by the current cell. Rows are selected whole and one at a time, so
// whichever item comes first gives the right row.
int TAdviceTable::CurrentSuggestion() const {
  const QList<QTableWidgetItem*> selected = tvAdvice->selectedItems();
  return selected.isEmpty() ? -1 : selected.front()->row();
}

void TAdviceTable::ShowAdvice(const TSolvateAdvice& advice, double tolerance) {
  Clear();
  // The return comes after Clear(), so advice without suggestions also takes away the table of the
  // run before.
  if (!advice.Advised || advice.Suggestions.empty()) return;
  // The verdict, and what the found values themselves are remarked on.
  QString verdict = QString::fromStdString(advice.Verdict.Line);
  for (const std::string& note : advice.Notes) verdict += "  " + QString::fromStdString(note);
  lVerdict->setText(verdict);
  lVerdict->setToolTip(verdict);
  lVerdict->setVisible(!verdict.isEmpty());
  std::vector<std::size_t> elements;
  for (std::size_t e = 0; e < advice.Elements.size(); ++e) elements.push_back(e);
  // The headers must keep the order in which the cells of a row are pushed below, since a cell's
  // place in `cells` becomes its column.
  QStringList headers{"#", QString(), "Suggestion"};
  for (const std::string& symbol : advice.Elements) headers.append(QString::fromStdString(symbol));
  for (const std::string& symbol : advice.Elements)
    headers.append(QString::fromUtf8("\u0394") + QString::fromStdString(symbol));
  headers.append("Evidence");
  headers.append("p");
  // Taken just before "Formula" is appended, so the size is that column's index. With C, H and N
  // the values take columns 3 to 5, the deltas 6 to 8, evidence 9, p 10 and the formula 11.
  const int formulaColumn = static_cast<int>(headers.size());
  headers.append("Formula");
  tvAdvice->setColumnCount(static_cast<int>(headers.size()));
  tvAdvice->setHorizontalHeaderLabels(headers);
  tvAdvice->horizontalHeaderItem(kNamesColumn)
      ->setToolTip("What the suggestion adds to the compound, molecules per formula unit");
  for (int c = kFirstValueColumn; c < formulaColumn; ++c)
    tvAdvice->horizontalHeaderItem(c)->setToolTip(
        c < kFirstValueColumn + static_cast<int>(elements.size())
            ? "Calculated for the suggestion, percent"
            : "Found - calculated, percent: green within the tolerance, red outside it");

  const int rows = static_cast<int>(advice.Suggestions.size());
  tvAdvice->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    const TSuggestion& suggestion = advice.Suggestions[static_cast<std::size_t>(r)];
    std::vector<QTableWidgetItem*> cells;
    cells.push_back(Cell(QString::number(r + 1), Qt::AlignRight));
    // An empty item holds the place of the copy column, which keeps the later cells in step with
    // their headers; the button is laid over it further down.
    cells.push_back(Cell(QString()));
    cells.push_back(Cell(NamesText(suggestion)));
    for (const std::size_t e : elements)
      cells.push_back(Cell(QString::fromStdString(FormatF2(suggestion.Calcd[e])), Qt::AlignRight));
    for (const std::size_t e : elements) {
      // The delta is judged after rounding to two decimals: against a tolerance of 0.4, 0.404
      // reads 0.40 and passes, while 0.406 reads 0.41 and fails. The added 1e-9 absorbs binary
      // rounding in the comparison.
      const double delta = suggestion.Delta[e];
      QTableWidgetItem* cell = Cell(SignedText(delta), Qt::AlignRight);
      // As printed: a delta that reads 0.40 passes a tolerance of 0.40.
      const bool within = std::fabs(ReadNumber(FormatFixedWithPoint(delta, 2))) <= tolerance + 1e-9;
      // An exactly determined row gets no pass or fail colour, as agreement by construction is no
      // evidence; the whole row is greyed below.
      if (!suggestion.ExactlyDetermined) cell->setForeground(within ? kPassColour : kErrorColour);
      cells.push_back(cell);
    }
    cells.push_back(Cell(QString::fromUtf8(EvidenceName(suggestion.Evidence))));
    cells.push_back(Cell(QString::fromStdString(FormatF2(suggestion.Probability)), Qt::AlignRight));
    cells.push_back(Cell(QString::fromStdString(suggestion.Formula)));
    // The rows the verdict names stand out.
    if (std::find(advice.Verdict.Rows.begin(), advice.Verdict.Rows.end(),
                  static_cast<std::size_t>(r)) != advice.Verdict.Rows.end()) {
      for (QTableWidgetItem* cell : cells) {
        QFont font = cell->font();
        font.setBold(true);
        cell->setFont(font);
      }
    }
    if (suggestion.ExactlyDetermined) {
      for (QTableWidgetItem* cell : cells) {
        cell->setForeground(kQuietColour);
        cell->setToolTip(
            "As many solvents as measured elements: this fit matches any found values exactly "
            "and tells nothing");
      }
    }
    // setItem() hands each cell over to the table, which deletes it when the table is cleared.
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) tvAdvice->setItem(r, c, cells[c]);

    auto* copy = new QToolButton(tvAdvice);
    copy->setObjectName(QStringLiteral("sbCopyRow%1").arg(r + 1));
    copy->setIcon(CopyIcon());
    copy->setAutoRaise(true);
    copy->setFocusPolicy(Qt::NoFocus);
    copy->setToolTip(
        suggestion.WithinTolerance
            ? QStringLiteral("Copy the journal sentence of this suggestion")
            : QStringLiteral("Copy the journal sentence of this suggestion (outside the "
                             "tolerance: asks first)"));
    // The row is captured by value, so each button keeps its own index after the loop has moved
    // on.
    connect(copy, &QToolButton::clicked, this, [this, r] { Q_EMIT copyRequested(r); });
    tvAdvice->setCellWidget(r, kCopyColumn, copy);
  }
  tvAdvice->resizeColumnsToContents();
  // Sizing to contents sees only the empty item here, so the column is given the row height plus 4
  // pixels to hold the button.
  tvAdvice->setColumnWidth(kCopyColumn, tvAdvice->verticalHeader()->defaultSectionSize() + 4);
  // The full width has to be kept, because FitColumns() overwrites the column's width and could
  // not widen it again from the table alone.
  NamesWidth_ = tvAdvice->columnWidth(kNamesColumn);
  FormulaWidth_ = tvAdvice->columnWidth(formulaColumn);
  tvAdvice->horizontalHeader()->setStretchLastSection(true);
  FitColumns();
}

void TAdviceTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitColumns();
}

// Three solvents by name take much room: in a narrow table their names are cut, and shown
// whole as a tooltip; in a wide one they get what the formula, last, leaves.
void TAdviceTable::FitColumns() {
  if (tvAdvice->columnCount() <= kFirstValueColumn) return;
  // Adds up all columns except the names, which are being fitted, and the last, whose live width
  // is stretched; FormulaWidth_ stands in for that one.
  int others = 0;
  for (int c = 0; c < tvAdvice->columnCount() - 1; ++c)
    if (c != kNamesColumn) others += tvAdvice->columnWidth(c);
  // With a viewport of 900, others 500 and a formula of 150, the room is 250, so names needing 300
  // get 250. At a viewport of 700 the room is 50 and they get the minimum of 150; names needing
  // 120 get 120 in both cases.
  const int room = tvAdvice->viewport()->width() - others - FormulaWidth_;
  tvAdvice->setColumnWidth(kNamesColumn, std::min(NamesWidth_, std::max(kNamesWidth, room)));
}
