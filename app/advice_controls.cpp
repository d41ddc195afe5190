#include "app/advice_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/make_widget.h"
#include "app/solvent_settings.h"
#include "chem/numbers.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// A field that remembers its text under `key` in `settings` whenever it changes.
QLineEdit* MakeField(QWidget* parent, const char* name, QSettings& settings, const QString& key,
                     double fallback) {
  auto* field = Make<QLineEdit>(parent, name);
  field->setFixedWidth(36);
  field->setText(
      RememberedAdviceText(settings, key, QString::fromStdString(FormatGeneral(fallback))));
  QObject::connect(field, &QLineEdit::textChanged, field, [&settings, key](const QString& text) {
    RememberAdviceText(settings, key, text);
  });
  return field;
}

}  // namespace

TAdviceControls::TAdviceControls(QWidget* parent, QSettings& settings) : QObject(parent) {
  Label8 = MakeLabel(parent, "Label8", "Tol. %");
  eTolerance = MakeField(parent, "eTolerance", settings, "tolerance", TAdviceOptions{}.Tolerance);
  eTolerance->setToolTip("Largest |found - calculated| of a solvate a journal accepts, percent");
  Label9 = MakeLabel(parent, "Label9", QString::fromUtf8("\u03C3 %"));
  eSigma = MakeField(parent, "eSigma", settings, "sigma", TAdviceOptions{}.Sigma);
  eSigma->setToolTip(
      "Repeatability of the analyser per element, percent: the solvates are "
      "ranked with it");
  Label8->setBuddy(eTolerance);
  Label9->setBuddy(eSigma);
  bbCopyAnal = Make<QPushButton>(parent, "bbCopyAnal");
  bbCopyAnal->setFixedSize(82, 24);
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
