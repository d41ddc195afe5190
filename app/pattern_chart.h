#pragma once
// TPatternChart: the isotope pattern as a figure. Every peak is a black stick of its relative
// intensity (%) at its mass (its m/z for an ion); a profile is a blue line, redrawn from its
// samples for the range shown, so that its peaks stand at their true height at every zoom; the
// main peaks carry their mass with four decimals where their labels do not overlap; a found m/z
// is a dashed line with its error in ppm; the title names the formula, the ion and R. Dragging
// a rectangle zooms, a double click or a right click asks for the range the command set. The
// same figure is drawn into pictures (PNG with its DPI, SVG) of any size, without the window's
// frame.

#include <QChartView>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "isotope/profile.h"

class QLineSeries;
class QMouseEvent;
class QPainter;
class QValueAxis;

// What the figure shows.
struct TPatternFigure {
  // (mass, intensity in percent of the tallest), most intense first.
  QList<QPointF> Sticks;
  // The whole profile, ascending in mass; empty for none.
  std::vector<TProfilePoint> Profile;
  // The mass axis the command set, and its title ("mass" or "m/z").
  double AxisMin = 0.0;
  double AxisMax = 5.0;
  QString AxisTitle = QStringLiteral("mass");
  QString Title;
  // A found m/z, with its text ("136.0760 (2.28 ppm)") and whether it lies within tolerance.
  std::optional<double> Found;
  QString FoundText;
  bool FoundWithin = true;
};

// A label placed over a stick, where the last drawing put it (scene coordinates).
struct TPeakLabel {
  QString Text;
  QRectF Box;
};

// Peaks below this percentage of the tallest get no label.
inline constexpr double kLeastLabelledIntensity = 0.1;

class TPatternChart : public QChartView {
  Q_OBJECT

 public:
  // `scale` multiplies every font and line: 1 on the screen, DPI / 96 for a picture.
  explicit TPatternChart(QWidget* parent = nullptr, double scale = 1.0);

  // Shows `figure` with the mass axis at the range it gives.
  void SetFigure(const TPatternFigure& figure);
  const TPatternFigure& Figure() const { return Figure_; }
  // The labels of the last drawing: the peaks', then the found m/z's when there is one.
  const QList<TPeakLabel>& Labels() const { return Labels_; }

  // The figure as it is shown (the same mass range), drawn at `size` pixels for `dpi` dots per
  // inch: fonts and lines in proportion to the DPI, on white to the edges, the DPI written into
  // the picture.
  QImage Picture(QSize size, int dpi) const;
  // `provenance` (what the pattern was computed with) goes into the file as text a reader of
  // the picture can see: the PNG's "Description" text, the SVG's <desc>.
  bool SavePng(const QString& fileName, QSize size, int dpi,
               const QString& provenance = QString()) const;
  bool SaveSvg(const QString& fileName, QSize size, int dpi, const QString& title,
               const QString& provenance = QString()) const;

  // Series1 holds the tops of the sticks and gives the axes their place; Series2 the profile's
  // samples as drawn for the range shown. The view draws both.
  QLineSeries* Series1;
  QLineSeries* Series2;
  QValueAxis* BottomAxis;
  QValueAxis* LeftAxis;

 Q_SIGNALS:
  void undoZoomRequested();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The right button undoes the zoom instead of zooming out by a step.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

 private:
  // A figure of its own with what this one shows, at `size` and `dpi`, for a picture.
  std::unique_ptr<TPatternChart> Copy(QSize size, int dpi) const;
  // Draws the profile again from its samples for the range and width shown.
  void DrawProfile();
  // The labels of the main peaks, then the found m/z's text (its line at `x`) where they leave
  // room.
  void DrawLabels(QPainter* painter, const QRectF& area);
  void DrawFound(QPainter* painter, const QRectF& area, double x);
  QColor FoundColour() const;
  // Whether `box` covers no label and no stick (but the one at mass `own`).
  bool Free(const QRectF& box, std::optional<double> own) const;

  // A stick in view, where the plot puts its top; by x.
  struct TShownStick {
    QPointF Top;
    double Mass;
  };

  double Scale_;
  TPatternFigure Figure_;
  QList<TPeakLabel> Labels_;
  std::vector<TShownStick> Shown_;
};
