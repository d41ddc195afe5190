#pragma once
// TdlgMass: the isotope pattern window, a new modal one for every run of Calculate Mass. The
// chart above draws every peak as a black stick of its relative intensity (%) at its mass (its
// m/z for an ion), and the profile at a resolving power as a line when asked for; the table
// below holds the command's lines. Above the chart, a tool bar saves the chart (PNG, SVG), the
// peaks (CSV) and copies the table (the table's context menu has the same), and a row of
// controls chooses the ion, takes a found m/z (its error in ppm below, the sentence for a
// paper, naming the ionisation chosen, copied by a button) and turns the profile on. Dragging a
// rectangle with the mouse zooms the chart; a double click or a right click brings back the range
// the command set. The mass axis labels carry as many decimals as the distance between two ticks
// needs.

#include <QChartView>
#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/number_field.h"
#include "isotope/mass_command.h"

class QAbstractSeries;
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
class QMouseEvent;
class QPainter;
class QPlainTextEdit;
class QSplitter;
class QValueAxis;

// The chart view of the window: rubber-band zoom with the left mouse button, a signal when a
// double click or a right click asks to undo the zoom, and the sticks of the peaks, each drawn
// on its own from the 0 % line up to its intensity and clipped to the plot area.
class TPatternChart : public QChartView {
  Q_OBJECT

 public:
  explicit TPatternChart(QWidget* parent = nullptr);

  // The peaks to draw, (mass in daltons, intensity in percent), placed through `series`' axes.
  void SetSticks(const QList<QPointF>& peaks, QAbstractSeries* series);

 Q_SIGNALS:
  void undoZoomRequested();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The right button undoes the zoom instead of zooming out by a step.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

 private:
  QList<QPointF> Sticks_;
  QAbstractSeries* StickSeries_ = nullptr;
};

// Runs Calculate Mass again when the window's own controls change what is to be shown.
using TMassCommand = std::function<TMassResult(const TMassInput&)>;

class TdlgMass : public QDialog {
  Q_OBJECT

 public:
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

  // What the tool bar and the context menu do, each after asking for a file name.
  bool SaveChartPng(const QString& fileName);
  bool SaveChartSvg(const QString& fileName);
  bool SavePeaksCsv(const QString& fileName);

  // Shows a pattern: `text` in the table, one stick per peak (mass in daltons, intensity in
  // percent of the largest; Series1 holds one point per peak, at its top), and the mass axis
  // from `minimum` to `maximum`.
  void ShowPattern(const QString& text, const QList<QPointF>& peaks, double minimum,
                   double maximum);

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
              bool (TdlgMass::*save)(const QString&));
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
  QString Sentence_;
  bool HrmsWithin_ = false;
  QString StatusText_;
  bool StatusRefusal_ = false;
  int NoteNumber_ = 0;
  std::function<void(const QString&, const QString&)> FormulaFinder_;
};
