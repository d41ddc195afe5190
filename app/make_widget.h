#pragma once
// Making a child widget by the name the tests and the style find it by.

#include <QRect>
#include <QWidget>

// A new `TWidget` in `parent`, named `name`, at `place` (parent coordinates).
template <class TWidget>
TWidget* Make(QWidget* parent, const char* name, const QRect& place) {
  auto* widget = new TWidget(parent);
  widget->setObjectName(name);
  widget->setGeometry(place);
  return widget;
}
