#include "app/advice_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/make_widget.h"
#include "app/solvent_settings.h"
#include "chem/numbers.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = Make<QLabel>(parent, name, place);
  label->setText(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// A field that remembers its text under `key` in `settings` whenever it changes.
QLineEdit* MakeField(QWidget* parent, const char* name, const QRect& place, QSettings& settings,
                     const QString& key, double fallback) {
  auto* field = Make<QLineEdit>(parent, name, place);
  field->setText(
      RememberedAdviceText(settings, key, QString::fromStdString(FormatGeneral(fallback))));
  QObject::connect(field, &QLineEdit::textChanged, field, [&settings, key](const QString& text) {
    RememberAdviceText(settings, key, text);
  });
  return field;
}

}  // namespace

TAdviceControls::TAdviceControls(QWidget* fieldsParent, QPoint fields, QWidget* buttonParent,
                                 QRect button, QSettings& settings)
    : QObject(fieldsParent) {
  const int x = fields.x(), y = fields.y();
  Label8 = MakeLabel(fieldsParent, "Label8", "Tol. %", QRect(x, y, 36, 21));
  eTolerance = MakeField(fieldsParent, "eTolerance", QRect(x + 38, y, 36, 21), settings,
                         "tolerance", TAdviceOptions{}.Tolerance);
  eTolerance->setToolTip("Largest |found - calculated| of a solvate a journal accepts, percent");
  Label9 =
      MakeLabel(fieldsParent, "Label9", QString::fromUtf8("\u03C3 %"), QRect(x + 84, y, 28, 21));
  eSigma = MakeField(fieldsParent, "eSigma", QRect(x + 114, y, 36, 21), settings, "sigma",
                     TAdviceOptions{}.Sigma);
  eSigma->setToolTip(
      "Repeatability of the analyser per element, percent: the solvates are "
      "ranked with it");
  Label8->setBuddy(eTolerance);
  Label9->setBuddy(eSigma);
  bbCopyAnal = Make<QPushButton>(buttonParent, "bbCopyAnal", button);
  bbCopyAnal->setText("Copy Anal.");
  bbCopyAnal->setToolTip(
      "Copy the journal sentence of the best solvate, or of the one whose line holds the "
      "cursor in the results");
}

TAdviceOptions TAdviceControls::Options() const {
  TAdviceOptions options;
  options.Tolerance = ReadTypedNumber(eTolerance->text().toStdString());
  options.Sigma = ReadTypedNumber(eSigma->text().toStdString());
  return options;
}

QString ChosenJournal(const TSolvateAdvice& advice, int line) {
  const TSuggestion* chosen =
      line >= 0 ? SuggestionOnLine(advice, static_cast<std::size_t>(line)) : nullptr;
  if (chosen == nullptr && !advice.Suggestions.empty()) chosen = &advice.Suggestions.front();
  return chosen == nullptr ? QString() : QString::fromStdString(chosen->Journal);
}
