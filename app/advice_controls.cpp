/*
 * Ties the tolerance and sigma fields to the settings and works out which suggestion a copy refers
 * to. A remembered text is checked once, while its field is being made; after that a textChanged
 * handler writes valid edits back. Options() and Problem() read the fields afresh at each call, so
 * callers ask for Problem() first and then take the options. ChosenSuggestion() uses no widget: it
 * resolves a memo line and a table row against the advice passed to it.
 */
#include "app/advice_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/make_widget.h"
#include "app/number_field.h"
#include "app/solvent_settings.h"
#include "chem/numbers.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// A field that starts with the number remembered under `key` in `settings`, else `fallback`,
// and remembers each valid number typed, with '.' whatever the user's separator. A remembered
// text that is not a number within the field's range is replaced by `fallback`, with a note in
// `notes`.
TNumberField* MakeField(QWidget* parent, const char* name, const QString& label,
                        const TNumberRange& range, QSettings& settings, const QString& key,
                        double fallback, QStringList& notes) {
  auto* field = new TNumberField(parent, name, label, range, false);
  field->setFixedWidth(36);
  double value = fallback;
  if (const std::optional<QString> stored = RememberedAdviceText(settings, key)) {
    const TTypedValue reading = ReadTypedValue(stored->toStdString(), range);
    if (reading) {
      value = *reading.Value;
    } else {
      // The note gives the fallback in its short display form, while the settings get its exact
      // text.
      notes.append("The remembered " + label + " " + QString::fromStdString(reading.Problem) +
                   "; " + QString::fromStdString(FormatGeneral(fallback)) + " is used");
      RememberAdviceText(settings, key, QString::fromStdString(ExactNumberText(fallback)));
    }
  }
  // The text is set before textChanged is connected, so filling in the starting number writes
  // nothing to the settings.
  field->setText(QString::fromStdString(FormatGeneral(value)));
  QObject::connect(field, &QLineEdit::textChanged, field, [field, &settings, key] {
    // While the field has a problem, such as a half-typed number, the last valid number stays
    // remembered.
    if (!field->Problem().isEmpty()) return;
    if (const std::optional<double> typed = field->Value())
      RememberAdviceText(settings, key, QString::fromStdString(ExactNumberText(*typed)));
  });
  return field;
}

}  // namespace

TAdviceControls::TAdviceControls(QWidget* parent, QSettings& settings) : QObject(parent) {
  Label8 = MakeLabel(parent, "Label8", "Tol. %");
  eTolerance = MakeField(parent, "eTolerance", "Tol. %", kToleranceRange, settings, "tolerance",
                         TAdviceOptions{}.Tolerance, Notes);
  eTolerance->SetHelp("Largest |found - calculated| of a solvate a journal accepts, percent");
  Label9 = MakeLabel(parent, "Label9", QString::fromUtf8("\u03C3 %"));
  eSigma = MakeField(parent, "eSigma", QString::fromUtf8("\u03C3 %"), kSigmaRange, settings,
                     "sigma", TAdviceOptions{}.Sigma, Notes);
  eSigma->SetHelp(
      "Repeatability of the analyser per element, percent: the solvates are "
      "ranked with it");
  Label8->setBuddy(eTolerance);
  Label9->setBuddy(eSigma);
  bbCopyAnal = Make<QPushButton>(parent, "bbCopyAnal");
  bbCopyAnal->setFixedSize(82, 24);
  bbCopyAnal->setText("Copy Anal.");
  bbCopyAnal->setToolTip(
      "Copy the journal sentence of the best solvate, or of the one chosen in the table or "
      "whose line holds the cursor in the results");
  bbCopyAnal->setEnabled(false);
}

TAdviceOptions TAdviceControls::Options() const {
  TAdviceOptions options;
  // A field without a value leaves the default that TAdviceOptions was made with.
  options.Tolerance = eTolerance->Value().value_or(options.Tolerance);
  options.Sigma = eSigma->Value().value_or(options.Sigma);
  return options;
}

QString TAdviceControls::Problem() const {
  return FirstProblem({eTolerance, eSigma});
}

const TSuggestion* ChosenSuggestion(const TSolvateAdvice& advice, int line, int row) {
  // The sign is tested before the cast, because -1 would become a huge std::size_t. A line that
  // yields no suggestion falls through to the row: line -1 and row 2 with five suggestions give
  // Suggestions[2].
  const TSuggestion* chosen =
      line >= 0 ? SuggestionOnLine(advice, static_cast<std::size_t>(line)) : nullptr;
  if (chosen == nullptr && row >= 0 && static_cast<std::size_t>(row) < advice.Suggestions.size())
    chosen = &advice.Suggestions[static_cast<std::size_t>(row)];
  // The bound check also covers empty advice, which leaves nullptr. The result points into
  // `advice` and is valid only as long as its suggestions are.
  if (chosen == nullptr && advice.JournalRow < advice.Suggestions.size())
    chosen = &advice.Suggestions[advice.JournalRow];
  return chosen;
}
