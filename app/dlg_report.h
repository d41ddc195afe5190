#pragma once
// TdlgReport: the "Report" window. It reads a compound list (CSV or TSV, the columns of
// zelmora-cli report), shows one row a compound with its verdicts in colour (green within the
// tolerances, red outside, grey for a row that could not be read), and saves the report in any
// of the report's formats: text, Markdown, HTML, LaTeX, CSV or JSON Lines.

#include <QDialog>
#include <QString>
#include <string>

#include "chem/element_table.h"
#include "report/batch_report.h"
#include "report/provenance.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TdlgReport : public QDialog {
  Q_OBJECT

 public:
  // `tableFile` is the element table `atoms` was read from, named in the provenance.
  TdlgReport(const TAtomTable& atoms, std::string tableFile, QWidget* parent = nullptr);

  // Reads the compound list at `path` and shows its report; false (with the reason in lStatus)
  // when the file cannot be read.
  bool LoadReport(const QString& path);
  // Writes the shown report to `path` in the format its extension names (.txt, .md, .html,
  // .tex, .csv, .json; another extension gives text); false when it cannot be written.
  bool SaveReport(const QString& path) const;

  const TReport& Report() const { return Report_; }

  QPushButton* bbOpen = nullptr;
  QPushButton* bbSave = nullptr;
  QComboBox* cbStyle = nullptr;
  QTableWidget* twReport = nullptr;
  QLabel* lStatus = nullptr;

 private:
  void bbOpenClick();
  void bbSaveClick();
  void Recompute();
  void Show();
  TProvenance Provenance() const;

  const TAtomTable& Atoms_;
  std::string TableFile_;
  std::string Text_;  // the list last read
  TReport Report_;
};
