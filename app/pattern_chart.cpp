#include "app/pattern_chart.h"

#include <QChart>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/clipboard.h"
#include "app/fonts.h"
#include "app/guarded.h"
#include "chem/numbers.h"
#include "isotope/drawn_profile.h"

namespace {

// Ticks at round numbers (1, 2 or 5 times a power of ten, at most eight over the range), kept so
// when a zoom changes the range. The labels are fixed-point with the decimals the step has, so
// ticks 0.05 Da apart near 44 kDa read 44289.45, 44289.50, ... and 2.4 MDa reads 2427070.
void KeepRoundTicks(QValueAxis* axis) {
  const auto place = [axis](qreal minimum, qreal maximum) {
    const qreal range = maximum - minimum;
    if (!(range > 0.0)) return;
    const qreal rough = range / 8.0;
    const int exponent = static_cast<int>(std::floor(std::log10(rough)));
    const qreal power = std::pow(10.0, exponent);
    qreal step = power;
    int decimals = std::max(0, -exponent);
    for (const qreal factor : {2.0, 5.0, 10.0}) {
      if (step < rough) {
        step = factor * power;
        if (factor == 10.0) decimals = std::max(0, -exponent - 1);
      }
    }
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
  };
  axis->setTickType(QValueAxis::TicksDynamic);
  QObject::connect(axis, &QValueAxis::rangeChanged, axis, place);
  place(axis->min(), axis->max());
}

// The window's font at `pixels` times `scale`.
QFont ScaledFont(double pixels, double scale, bool bold = false) {
  QFont font = FormFont();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * scale))));
  font.setBold(bold);
  return font;
}

const QColor kProfileColour(0, 0, 160);
const QColor kWithinColour(0, 120, 0);
const QColor kOutsideColour(176, 0, 0);

}  // namespace

TPatternChart::TPatternChart(QWidget* parent, double scale) : QChartView(parent), Scale_(scale) {
  setRubberBand(QChartView::RectangleRubberBand);
  // The sticks are drawn over the whole plot; a partial update would leave parts of old ones.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  setFrameStyle(QFrame::NoFrame);
  setBackgroundBrush(Qt::white);
  setRenderHint(QPainter::Antialiasing, true);

  QChart* plot = chart();
  plot->setFont(ScaledFont(11, scale));
  plot->legend()->hide();
  plot->setTitleFont(ScaledFont(12, scale, true));
  plot->setTitle(QString());
  plot->setBackgroundBrush(Qt::white);
  plot->setBackgroundRoundness(0);
  plot->setDropShadowEnabled(false);
  plot->setPlotAreaBackgroundBrush(Qt::white);
  plot->setPlotAreaBackgroundVisible(true);
  const int margin = static_cast<int>(std::lround(5 * scale));
  plot->setMargins(QMargins(0, margin, margin, 0));
  plot->layout()->setContentsMargins(0, 0, 0, 0);
  plot->setAnimationOptions(QChart::NoAnimation);

  Series1 = new QLineSeries(plot);
  Series1->setObjectName("Series1");
  Series1->setPen(Qt::NoPen);
  Series1->setPointsVisible(false);
  plot->addSeries(Series1);
  BottomAxis = new QValueAxis(plot);
  BottomAxis->setObjectName("BottomAxis");
  BottomAxis->setTitleText("mass");
  BottomAxis->setRange(0, 5);
  LeftAxis = new QValueAxis(plot);
  LeftAxis->setObjectName("LeftAxis");
  LeftAxis->setTitleText("%");
  LeftAxis->setRange(0, 110);
  plot->addAxis(BottomAxis, Qt::AlignBottom);
  plot->addAxis(LeftAxis, Qt::AlignLeft);
  // After the chart's theme has given the axes their pens: only the widths are scaled.
  for (QValueAxis* axis : {BottomAxis, LeftAxis}) {
    axis->setLabelsFont(ScaledFont(11, scale));
    axis->setTitleFont(ScaledFont(11, scale));
    QPen line = axis->linePen();
    line.setWidthF(line.widthF() * scale);
    axis->setLinePen(line);
    QPen grid = axis->gridLinePen();
    grid.setWidthF(grid.widthF() * scale);
    axis->setGridLinePen(grid);
    KeepRoundTicks(axis);
  }
  Series1->attachAxis(BottomAxis);
  Series1->attachAxis(LeftAxis);
  Series2 = new QLineSeries(plot);
  Series2->setObjectName("Series2");
  // Series2 holds the profile as drawn; the view draws it, as it draws the sticks, so that no
  // sample is left out of the line.
  Series2->setPen(Qt::NoPen);
  plot->addSeries(Series2);
  Series2->attachAxis(BottomAxis);
  Series2->attachAxis(LeftAxis);

  connect(BottomAxis, &QValueAxis::rangeChanged, this,
          [this] { Guarded([this] { DrawProfile(); }); });
  connect(plot, &QChart::plotAreaChanged, this, [this] { Guarded([this] { DrawProfile(); }); });
}

void TPatternChart::SetFigure(const TPatternFigure& figure) {
  Figure_ = figure;
  QChart* plot = chart();
  // The chart's title is rich text: counts as subscripts, the ion's charge as a superscript.
  plot->setTitle(ChemicalHtml(figure.Title));
  BottomAxis->setTitleText(figure.AxisTitle);
  // Filled in one call: adding thousands of points one by one to a shown series redraws it
  // every time.
  Series1->replace(figure.Sticks);
  BottomAxis->setRange(figure.AxisMin, figure.AxisMax);
  DrawProfile();
  viewport()->update();
}

void TPatternChart::DrawProfile() {
  const int columns = static_cast<int>(std::ceil(chart()->plotArea().width()));
  QList<QPointF> points;
  if (!Figure_.Profile.empty() && columns > 0) {
    const std::vector<TProfilePoint> drawn =
        DrawnProfile(Figure_.Profile, BottomAxis->min(), BottomAxis->max(), columns);
    points.reserve(static_cast<qsizetype>(drawn.size()));
    for (const TProfilePoint& point : drawn) points.append({point.Mass, point.Intensity});
  }
  if (points != Series2->points()) Series2->replace(points);
}

void TPatternChart::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  Guarded([this] { Q_EMIT undoZoomRequested(); });
}

void TPatternChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void TPatternChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    Guarded([this] { Q_EMIT undoZoomRequested(); });
    return;
  }
  QChartView::mouseReleaseEvent(event);
}

void TPatternChart::drawForeground(QPainter* painter, const QRectF& rect) {
  QChartView::drawForeground(painter, rect);
  Labels_.clear();
  QChart* plot = chart();
  const QRectF area = plot->mapRectToScene(plot->plotArea());
  Shown_.clear();
  for (const QPointF& peak : Figure_.Sticks)
    if (peak.x() >= BottomAxis->min() && peak.x() <= BottomAxis->max())
      Shown_.push_back({plot->mapToScene(plot->mapToPosition(peak, Series1)), peak.x()});
  std::sort(Shown_.begin(), Shown_.end(),
            [](const auto& a, const auto& b) { return a.Top.x() < b.Top.x(); });
  if (!Figure_.Sticks.isEmpty()) {
    painter->save();
    painter->setClipRect(area);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(Qt::black, Scale_, Qt::SolidLine, Qt::FlatCap));
    for (const QPointF& peak : Figure_.Sticks) {
      const QPointF base = plot->mapToScene(plot->mapToPosition({peak.x(), 0.0}, Series1));
      const QPointF top = plot->mapToScene(plot->mapToPosition(peak, Series1));
      painter->drawLine(base, top);
    }
    painter->restore();
  }
  if (Series2->count() > 1) {
    QPolygonF line;
    line.reserve(Series2->count());
    for (const QPointF& point : Series2->points())
      line.append(plot->mapToScene(plot->mapToPosition(point, Series2)));
    painter->save();
    painter->setClipRect(area);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(kProfileColour, 1.2 * Scale_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(line);
    painter->restore();
  }
  const bool found =
      Figure_.Found && *Figure_.Found >= BottomAxis->min() && *Figure_.Found <= BottomAxis->max();
  double foundX = 0.0;
  if (found) {
    foundX = plot->mapToScene(plot->mapToPosition({*Figure_.Found, 0.0}, Series1)).x();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(FoundColour(), Scale_, Qt::DashLine, Qt::FlatCap));
    painter->drawLine(QPointF(foundX, area.top()), QPointF(foundX, area.bottom()));
    painter->restore();
  }
  DrawLabels(painter, area);
  if (found) DrawFound(painter, area, foundX);
}

QColor TPatternChart::FoundColour() const {
  return Figure_.FoundWithin ? kWithinColour : kOutsideColour;
}

void TPatternChart::DrawFound(QPainter* painter, const QRectF& area, double x) {
  const QFont font = ScaledFont(11, Scale_);
  const QFontMetricsF metrics(font);
  const double gap = 3 * Scale_;
  // Beside the line, right or left, as high as the peaks' labels and sticks leave room.
  QRectF box(0, 0, metrics.horizontalAdvance(Figure_.FoundText) + 2 * gap, metrics.height());
  bool placed = false;
  for (double top = area.top() + gap; !placed && top + box.height() <= area.bottom();
       top += box.height() / 2) {
    box.moveTop(top);
    for (const double left : {x + gap, x - gap - box.width()}) {
      box.moveLeft(left);
      if (box.left() >= area.left() && box.right() <= area.right() && Free(box, {})) {
        placed = true;
        break;
      }
    }
  }
  if (!placed) {
    box.moveTop(area.top() + gap);
    box.moveLeft(std::min(x + gap, area.right() - box.width()));
  }
  painter->save();
  painter->fillRect(box, Qt::white);
  painter->setFont(font);
  painter->setPen(FoundColour());
  painter->drawText(box, Qt::AlignCenter, Figure_.FoundText);
  painter->restore();
  Labels_.append({Figure_.FoundText, box});
}

bool TPatternChart::Free(const QRectF& box, std::optional<double> own) const {
  for (const TPeakLabel& label : Labels_)
    if (label.Box.intersects(box)) return false;
  // No stick that reaches into the box, but the one the box labels.
  auto stick = std::lower_bound(Shown_.begin(), Shown_.end(), box.left(),
                                [](const TShownStick& s, double x) { return s.Top.x() < x; });
  for (; stick != Shown_.end() && stick->Top.x() <= box.right(); ++stick)
    if (stick->Top.y() <= box.bottom() && !(own && stick->Mass == *own)) return false;
  return true;
}

void TPatternChart::DrawLabels(QPainter* painter, const QRectF& area) {
  const QFont font = ScaledFont(10, Scale_);
  const QFontMetricsF metrics(font);
  const double gap = 2 * Scale_;
  painter->save();
  painter->setFont(font);
  painter->setPen(Qt::black);
  // Figure_.Sticks is most intense first: the tallest peaks are labelled first.
  QChart* plot = chart();
  for (const QPointF& peak : Figure_.Sticks) {
    if (peak.y() < kLeastLabelledIntensity) break;
    if (peak.x() < BottomAxis->min() || peak.x() > BottomAxis->max()) continue;
    const QPointF top = plot->mapToScene(plot->mapToPosition(peak, Series1));
    const QString text = QString::fromStdString(FormatF4(peak.x()));
    QRectF box(0, 0, metrics.horizontalAdvance(text) + gap, metrics.height());
    box.moveBottom(top.y() - gap);
    box.moveLeft(top.x() - box.width() / 2);
    if (box.top() < area.top()) box.moveTop(area.top());
    if (box.left() < area.left()) box.moveLeft(area.left());
    if (box.right() > area.right()) box.moveRight(area.right());
    if (!Free(box, peak.x())) continue;
    // On white, over the grid and the found m/z's line.
    painter->fillRect(box, Qt::white);
    painter->drawText(box, Qt::AlignCenter, text);
    Labels_.append({text, box});
  }
  painter->restore();
}

std::unique_ptr<TPatternChart> TPatternChart::Copy(QSize size, int dpi) const {
  auto figure = std::make_unique<TPatternChart>(nullptr, dpi / 96.0);
  figure->resize(size);
  figure->SetFigure(Figure_);
  // What the user looks at: a zoomed range stays zoomed.
  figure->BottomAxis->setRange(BottomAxis->min(), BottomAxis->max());
  // Shown nowhere but laid out now, at its size, before it is drawn: the chart places its
  // title, axes and plot on events that a figure drawn at once would otherwise not get.
  figure->setAttribute(Qt::WA_DontShowOnScreen);
  figure->show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return figure;
}

QImage TPatternChart::Picture(QSize size, int dpi) const {
  const std::unique_ptr<TPatternChart> figure = Copy(size, dpi);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  static_cast<QWidget*>(figure.get())->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  painter.end();
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

bool TPatternChart::SavePng(const QString& fileName, QSize size, int dpi,
                            const QString& provenance) const {
  QImage image = Picture(size, dpi);
  if (!provenance.isEmpty()) image.setText("Description", provenance);
  return image.save(fileName, "PNG");
}

bool TPatternChart::SaveSvg(const QString& fileName, QSize size, int dpi,
                            const QString& title, const QString& provenance) const {
  const std::unique_ptr<TPatternChart> figure = Copy(size, dpi);
  QSvgGenerator svg;
  svg.setFileName(fileName);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(dpi);
  svg.setTitle(title);
  if (!provenance.isEmpty()) svg.setDescription(provenance);
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  // Through the widget, so that what the view draws over the chart is drawn as well.
  static_cast<QWidget*>(figure.get())->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return painter.end() && QFileInfo(fileName).size() > 0;
}
