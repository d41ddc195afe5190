#pragma once
// The controls of the solvate advice in the main window: the tolerance and σ fields, both
// remembered between runs, and the button that copies the journal sentence of a suggestion.

#include <QObject>
#include <QStringList>

#include "app/number_field.h"
#include "chem/numbers.h"
#include "fit/solvate_advisor.h"

class QLabel;
class QPushButton;
class QSettings;
class QWidget;

class TAdviceControls : public QObject {
  Q_OBJECT

 public:
  // Makes the labels, fields and button in `parent`, for its layouts to place; the fields
  // start with the numbers remembered in `settings` (which must outlive the controls), else 0.4
  // and 0.1, and remember every valid number typed. A remembered text outside its field's range
  // is replaced by the default, and Notes says so.
  TAdviceControls(QWidget* parent, QSettings& settings);

  // The advice's options from the fields; read them only when Problem() is empty.
  TAdviceOptions Options() const;
  // What is wrong with the first field that holds no valid number, naming it; else empty.
  QString Problem() const;

  QLabel* Label8;  // "Tol. %"
  TNumberField* eTolerance;
  QLabel* Label9;  // "σ %"
  TNumberField* eSigma;
  QPushButton* bbCopyAnal;  // "Copy Anal."
  // The remembered values that were replaced by their defaults, one sentence each.
  QStringList Notes;
};

// The ranges of the two fields, those of zelmora-cli's --tolerance and --sigma.
inline const TNumberRange kToleranceRange = TNumberRange::From(0, 5);
inline const TNumberRange kSigmaRange = TNumberRange::From(0.01, 2);

// The suggestion whose sentence Copy Anal. copies after a Calculate CHN run: the one on the
// memo line `line` (a line of the command's lines), else the one of the advice table's row
// `row` (-1: none), else the verdict's (TSolvateAdvice::JournalRow); nullptr without advice.
const TSuggestion* ChosenSuggestion(const TSolvateAdvice& advice, int line, int row);
