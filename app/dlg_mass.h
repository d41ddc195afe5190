#pragma once
// TdlgMass: the isotope pattern window, a new modal one for every run of Calculate Mass. The
// chart above draws every peak as a black stick of its relative intensity (%) at its mass; the
// table below holds the command's lines. Dragging a rectangle with the mouse zooms the chart;
// a double click or a right click brings back the range the command set. The mass axis labels
// carry as many decimals as the distance between two ticks needs.

#include <QChartView>
#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>

class QAbstractSeries;
class QFrame;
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

class TdlgMass : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgMass(QWidget* parent = nullptr);

  // Shows a pattern: `text` in the table, one stick per peak (mass in daltons, intensity in
  // percent of the largest; Series1 holds one point per peak, at its top), and the mass axis
  // from `minimum` to `maximum`.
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
