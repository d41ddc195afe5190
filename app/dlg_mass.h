#pragma once
// TdlgMass: the isotope pattern window, a new modal one for every run of Calculate Mass. The
// chart above (TPatternChart) draws the pattern as a figure, with the profile at a resolving
// power when asked for; the table below holds the command's lines. Above the chart, a tool bar
// saves the chart as a picture (PNG, SVG) of the size asked for, the peaks or the profile (CSV),
// each under a name made from the formula and the ion in the folder last used, and copies the
// table as tab-separated text (the table's context menu has the same); a row of controls chooses
// the ion, takes a found m/z (its error in ppm below, the sentence for a paper, naming the
// ionisation chosen, copied by a button) and turns the profile on.

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/number_field.h"
#include "app/figure_export.h"
#include "app/pattern_chart.h"
#include "isotope/mass_command.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QHideEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QVBoxLayout;
class QLineSeries;
class QPlainTextEdit;
class QSplitter;
class QValueAxis;

// Runs Calculate Mass again when the window's own controls change what is to be shown.
using TMassCommand = std::function<TMassResult(const TMassInput&)>;

class TdlgMass : public QDialog {
  Q_OBJECT

 public:
  // What the pattern was computed with, one fact a line: saved in the chart's PNG and SVG.
  QString Provenance;
  // Opens at the size and division the user last left it (520 × 505 the first time).
  explicit TdlgMass(QWidget* parent = nullptr);
  // Remembers the size and division while the window is still shown.
  ~TdlgMass() override;

  // The input the pattern was calculated from and the command that calculates it: the ion,
  // found m/z and profile controls run it again with `input` and their own values.
  void SetCommand(const TMassInput& input, TMassCommand command);
  // What "Find Formula" opens with the found m/z and the ion; without it the button stays
  // disabled.
  void SetFormulaFinder(std::function<void(const QString& mz, const QString& ion)> finder);
  // Shows a result that has a pattern: the title (the formula and the ion), the table (the
  // molecule's masses, then the command's lines), the sticks, the profile, the mass axis ("mass" or
  // "m/z") and its range, the ppm.
  void ShowResult(const TMassResult& result);
  // Calculates with the controls' values and shows the result; a refusal (a malformed ion) is
  // shown in lStatus and leaves the last pattern.
  void Recalculate();

  // What the tool bar and the context menu do, each after asking for a file name (and for a
  // picture its size): the chart as shown, the profile's samples when Profile is ticked and
  // drawn, else every peak.
  bool SaveChartPng(const QString& fileName, const TFigureSize& size = {});
  bool SaveChartSvg(const QString& fileName, const TFigureSize& size = {});
  bool SaveCsv(const QString& fileName);
  // The name the save dialog suggests: "C8H9NO_M+H_1+.png", "C8H9NO_M+H_1+_profile.csv".
  QString SuggestedFileName(const QString& suffix) const;

  QToolBar* tbPattern;
  QAction* pmiSavePng;
  QAction* pmiSaveSvg;
  QAction* pmiSaveCsv;
  QAction* pmiCopyTable;
  QCheckBox* cbProfile;
  TNumberField* eResolution;
  QComboBox* cbIon;
  TNumberField* eFound;  // empty: none measured
  TNumberField* ePpm;    // the tolerance of the found m/z, ppm
  QComboBox* cbSource;
  QPushButton* bbCopyHrms;
  QPushButton* bbFindFormula;
  QLabel* lStatus;
  QMenu* pmPattern;
  QSplitter* Splitter1;
  TPatternChart* cChart;
  QLineSeries* Series1;
  QLineSeries* Series2;  // the profile
  QValueAxis* BottomAxis;
  QValueAxis* LeftAxis;
  QFrame* Panel1;
  QPlainTextEdit* mMemo;
  QPushButton* bbClose;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void RememberPlace();
  void CreateControls(QVBoxLayout* form);
  void cChartDblClick();
  void SaveAs(const QString& caption, const QString& filter, const QString& suffix,
              const std::function<bool(const QString&, const TFigureSize&)>& save);
  bool ProfileShown() const;
  // The line below the controls: the found m/z's report, or in the error colour a refusal or a
  // report outside the tolerance.
  void ShowStatus(const QString& text, bool refusal);
  // Says for a few seconds what was copied, then the line again.
  void ShowCopied(const QString& text);
  // Copies the HRMS sentence (plain and HTML); one outside the tolerance only when the user
  // says so.
  void CopyHrms();

  TMassInput Input_;
  TMassCommand Command_;
  QStringList CsvLines_;
  QStringList ProfileCsvLines_;
  QStringList TabLines_;
  QString FileStem_;
  QString Sentence_;
  bool HrmsWithin_ = false;
  QString StatusText_;
  bool StatusRefusal_ = false;
  int NoteNumber_ = 0;
  std::function<void(const QString&, const QString&)> FormulaFinder_;
};
