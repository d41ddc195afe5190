#pragma once
// A cell too narrow for its text ("Ethyl ac…") shows the whole text as its tooltip; a cell
// whose text fits shows its own tooltip, if it has one.

#include <QStyledItemDelegate>

class TWholeTextTips : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};
