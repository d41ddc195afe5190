#pragma once
// TNumberField: an edit field for one number that checks what is typed as it is typed. A text
// that is not a number within the field's range gets a red frame and a tooltip that says what
// is wrong ("Tol. % must be a number from 0 to 5, not "abc""); a command reads the field only
// when it holds a valid number, so nothing is ever guessed from a half-typed or foreign text.
// Numbers are read with the user's decimal separator or '.', blanks around them allowed
// (ReadTypedValue).

#include <QLineEdit>
#include <QString>
#include <optional>

#include "chem/numbers.h"

class TNumberField : public QLineEdit {
  Q_OBJECT

 public:
  // `label` names the field in its messages ("Tol. %", "Found C"); `range` is what it takes.
  // With `emptyAllowed` an empty (or blank) field is valid and means "not given".
  TNumberField(QWidget* parent, const char* name, const QString& label, const TNumberRange& range,
               bool emptyAllowed);

  // Whether the field is read at all: a field whose value is not used now (the combining width
  // while "Use" is unchecked) is never shown as wrong.
  void SetChecked(bool checked);
  bool Checked() const { return Checked_; }

  // The number, or nullopt when the field is empty and may be.
  // Only meaningful when Problem() is empty.
  std::optional<double> Value() const;
  // What is wrong with the text, naming the field ("Tol. % must be a number from 0 to 5, not
  // "abc""); empty when it holds a valid number, may be empty, or is not checked.
  QString Problem() const;

  // The tooltip the field shows while its text is valid.
  void SetHelp(const QString& help);
  const QString& Label() const { return Label_; }
  const TNumberRange& Range() const { return Range_; }

 private:
  void Check();

  QString Label_;
  TNumberRange Range_;
  bool EmptyAllowed_;
  bool Checked_ = true;
  QString Help_;
  bool ShownWrong_ = false;
};

// The problem of the first field in `fields` that holds no valid number, or empty.
QString FirstProblem(std::initializer_list<const TNumberField*> fields);
