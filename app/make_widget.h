#pragma once
// Making a child widget by the name the tests and the style find it by.

#include <QLineEdit>
#include <QRect>
#include <QWidget>
#include <initializer_list>
#include <limits>

// A new `TWidget` in `parent`, named `name`, placed later by its maker.
template <class TWidget>
TWidget* Make(QWidget* parent, const char* name) {
  auto* widget = new TWidget(parent);
  widget->setObjectName(name);
  return widget;
}

// A new `TWidget` in `parent`, named `name`, at `place` (parent coordinates).
template <class TWidget>
TWidget* Make(QWidget* parent, const char* name, const QRect& place) {
  TWidget* widget = Make<TWidget>(parent, name);
  widget->setGeometry(place);
  return widget;
}

// Edit fields take a pasted formula of any length (Qt's default stops at 32767 characters).
inline void TakeAnyLength(std::initializer_list<QLineEdit*> edits) {
  for (QLineEdit* edit : edits) edit->setMaxLength(std::numeric_limits<int>::max());
}
