/*
 * Validates a typed number on every text change and shows the outcome as a tooltip and a frame.
 * Problem() makes the decision, and Check() turns it into what the user sees. The text, the
 * checked flag and the help text all feed that display, so each change to one of them ends in
 * Check().
 */
#include "app/number_field.h"

#include "app/colours.h"

TNumberField::TNumberField(QWidget* parent, const char* name, const QString& label,
                           const TNumberRange& range, bool emptyAllowed)
    : QLineEdit(parent), Label_(label), Range_(range), EmptyAllowed_(emptyAllowed) {
  setObjectName(name);
  connect(this, &QLineEdit::textChanged, this, &TNumberField::Check);
}

void TNumberField::SetChecked(bool checked) {
  Checked_ = checked;
  Check();
}

void TNumberField::SetHelp(const QString& help) {
  Help_ = help;
  Check();
}

std::optional<double> TNumberField::Value() const {
  if (EmptyAllowed_ && text().trimmed().isEmpty()) return std::nullopt;
  // Checked_ is not consulted here: an unchecked field reports no problem, yet its text is still
  // read.
  return ReadTypedValue(text().toStdString(), Range_).Value;
}

QString TNumberField::Problem() const {
  if (!Checked_ || (EmptyAllowed_ && text().trimmed().isEmpty())) return QString();
  const TTypedValue reading = ReadTypedValue(text().toStdString(), Range_);
  if (reading) return QString();
  return Label_ + " " + QString::fromStdString(reading.Problem);
}

void TNumberField::Check() {
  const QString problem = Problem();
  const bool wrong = !problem.isEmpty();
  // Set before the early return, because the message can change while the field stays wrong, as
  // when "abc" becomes "abcd".
  setToolTip(wrong ? problem : Help_);
  // The style sheet is replaced only when validity flips, not on every keystroke.
  if (wrong == ShownWrong_) return;
  ShownWrong_ = wrong;
  // The frame alone turns red: the text stays as readable as in any other field.
  setStyleSheet(wrong ? QStringLiteral("TNumberField { border: 1px solid %1; border-radius: 2px; "
                                       "padding: 1px; }")
                            .arg(kErrorColour.name())
                      : QString());
  setProperty("wrong", wrong);
}

// The order of the list decides which problem is reported when several fields are wrong.
QString FirstProblem(std::initializer_list<const TNumberField*> fields) {
  for (const TNumberField* field : fields) {
    const QString problem = field->Problem();
    if (!problem.isEmpty()) return problem;
  }
  return QString();
}
