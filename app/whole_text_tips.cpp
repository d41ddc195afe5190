/*
 * Decides when a tooltip is asked for whether the cell's text is cut off, comparing its width with
 * the place the view's style leaves for it; other cases go to the base delegate.
 */
#include "app/whole_text_tips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

bool TWholeTextTips::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() == QEvent::ToolTip && index.isValid()) {
    QStyleOptionViewItem item = option;
    // Fills in the index's own text and font, which the measurement below needs.
    initStyleOption(&item, index);
    const QStyle* style = view->style();
    const QRect textPlace = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    // The text margins of the style, on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // With margin 3, a 60 px text needs 66 px.
    if (item.fontMetrics.horizontalAdvance(item.text) + 2 * margin > textPlace.width()) {
      QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
      return true;
    }
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}
