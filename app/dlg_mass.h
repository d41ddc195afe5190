#pragma once
// TdlgMass: the isotope pattern window, a new modal one for every run of Calculate Mass. The
// chart above draws every peak as a black bar of its relative intensity (%) at its mass; the
// table below holds the command's lines. Dragging a rectangle with the mouse zooms the chart,
// and a double click brings back the range the command set.

#include <QChartView>
#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>

class QFrame;
class QLineSeries;
class QMouseEvent;
class QPlainTextEdit;
class QSplitter;
class QValueAxis;

// The chart view of the window: rubber-band zoom with the left mouse button, and a signal for
// a double click.
class TPatternChart : public QChartView {
  Q_OBJECT

 public:
  explicit TPatternChart(QWidget* parent = nullptr);

 Q_SIGNALS:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TdlgMass : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgMass(QWidget* parent = nullptr);

  // Shows a pattern: `text` in the table, one bar per peak (mass in daltons, intensity in
  // percent of the largest), and the mass axis from `minimum` to `maximum`.
  void ShowPattern(const QString& text, const QList<QPointF>& peaks, double minimum,
                   double maximum);

  QSplitter* Splitter1;
  TPatternChart* cChart;
  QLineSeries* Series1;
  QValueAxis* BottomAxis;
  QValueAxis* LeftAxis;
  QFrame* Panel1;
  QPlainTextEdit* mMemo;

 private:
  void cChartDblClick();
};
