#pragma once
// The controls of the solvate advice in the main window: the tolerance and σ fields, both
// remembered between runs, and the button that copies the journal sentence of a suggestion.

#include <QObject>

#include "fit/solvate_advisor.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QWidget;

class TAdviceControls : public QObject {
  Q_OBJECT

 public:
  // Makes the labels, fields and button in `parent`, for its layouts to place; the fields
  // start with the texts remembered in `settings` (which must outlive the controls), else 0.4
  // and 0.1, and write them back at every change.
  TAdviceControls(QWidget* parent, QSettings& settings);

  // The advice's options from the fields, read as typed numbers; a σ that is not above 0
  // leaves the advisor's default.
  TAdviceOptions Options() const;

  QLabel* Label8;  // "Tol. %"
  QLineEdit* eTolerance;
  QLabel* Label9;  // "σ %"
  QLineEdit* eSigma;
  QPushButton* bbCopyAnal;  // "Copy Anal."
};

// The journal sentence to copy after a Calculate CHN run: that of the suggestion on the memo
// line `line` (a line of the command's lines), else that of the best; "" without advice.
QString ChosenJournal(const TSolvateAdvice& advice, int line);
