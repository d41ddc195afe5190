#pragma once
// TdlgFormula: the "Find Formula" window. From a found m/z, its ion(s), a tolerance in ppm,
// element ranges, an RDBE range and the rules (and, when given, the M+1/M+2 intensities or a
// pasted peak list), it lists the formulas that explain the m/z, best first; a double click
// on a row (or "Isotope Pattern") opens that formula's isotope pattern window with the ion and
// the found m/z filled in; "Copy Table" puts the table on the clipboard for a spreadsheet. A
// claimed formula (the main window's) is said where it ranks.

#include <QDialog>
#include <QString>
#include <functional>

#include "app/number_field.h"
#include "chem/element_table.h"
#include "formula/formula_finder.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// Opens the isotope pattern window of `formula` as `ion`, with `found` as its found m/z.
using TPatternOpener =
    std::function<void(const QString& formula, const QString& ion, const QString& found)>;

// The most candidates the table shows; the status line says how many there are in all.
inline constexpr std::size_t kShownCandidates = 200;

class TdlgFormula : public QDialog {
  Q_OBJECT

 public:
  // Searches with `atoms`, which must outlive the window.
  explicit TdlgFormula(const TAtomTable& atoms, QWidget* parent = nullptr);
  ~TdlgFormula() override;

  // Fills the found m/z and the ion (several separated by ';'); an empty text leaves a field.
  void SetFound(const QString& mz, const QString& ion);
  // The formula whose rank the status line gives; empty for none.
  void SetClaim(const QString& formula);
  void SetPatternOpener(TPatternOpener opener);

  // Searches with the fields' values and fills the table, or says in lStatus what is wrong.
  void bbFindClick();
  // Opens the isotope pattern of the candidate in `row` (from 0).
  void OpenPattern(int row);
  void bbCopyClick();
  const TFinderResult& Result() const { return Result_; }

  TNumberField* eMz;
  QComboBox* cbIons;
  TNumberField* ePpm;
  QLineEdit* eElements;
  QLineEdit* eRdbe;
  QComboBox* cbRules;
  QLineEdit* eIsotopes;
  TNumberField* eResolution;
  QPlainTextEdit* mPeaks;
  QLineEdit* eClaim;
  QPushButton* bbFind;
  QTableWidget* lvCandidates;
  QLabel* lStatus;
  QPushButton* bbPattern;
  QPushButton* bbCopy;
  QPushButton* bbClose;

 private:
  void ShowStatus(const QString& text, bool refusal);

  const TAtomTable& Atoms_;
  TFormulaFinder Finder_;
  TFinderResult Result_;
  double FoundMz_ = 0.0;
  TPatternOpener Opener_;
};
