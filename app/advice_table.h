#pragma once
// TAdviceTable: the solvate advice of the last Calculate CHN run as a table above the memo.
// The verdict line, then one row per suggestion, best first: a button that copies its journal
// sentence, what it adds by name and amount ("0.5 Water"), the calculated percentages and
// found − calculated of the measured elements (green within the tolerance, red outside it), its
// evidence and probability, and its formula; the rows the verdict names in bold. A fit
// that is exact by construction (as many solvents as measured elements) tells nothing and is
// greyed. Cells too narrow for their text show it whole as a tooltip.

#include <QWidget>

#include "fit/solvate_advisor.h"

class QLabel;
class QTableWidget;

class TAdviceTable : public QWidget {
  Q_OBJECT

 public:
  explicit TAdviceTable(QWidget* parent = nullptr);

  // Shows `advice` (emptied when it has no suggestions) with deltas coloured against
  // `tolerance` (percent).
  void ShowAdvice(const TSolvateAdvice& advice, double tolerance);
  void Clear();

  // The height that shows the verdict, the header and `rows` rows.
  int PreferredHeight(int rows) const;

  // The suggestion of the current row, or -1 when no row is current.
  int CurrentSuggestion() const;

  // The columns, by what they hold: the number, the copy button, what is added, the
  // calculated values and the deltas of the measured elements, and the formula last, where a
  // long one runs off the edge rather than the figures.
  static constexpr int kNumberColumn = 0;
  static constexpr int kCopyColumn = 1;
  static constexpr int kNamesColumn = 2;
  static constexpr int kFirstValueColumn = 3;

  QLabel* lVerdict;  // the verdict and the notes on the found values, above the rows
  QTableWidget* tvAdvice;

 Q_SIGNALS:
  // The copy button of the row of suggestion `index` was clicked.
  void copyRequested(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitColumns();

  int NamesWidth_ = 0;  // the names' and the formulas' widths in full
  int FormulaWidth_ = 0;
};
