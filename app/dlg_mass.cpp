#include "app/dlg_mass.h"

#include <QChart>
#include <QFrame>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/fonts.h"
#include "app/guarded.h"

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

}  // namespace

TPatternChart::TPatternChart(QWidget* parent) : QChartView(parent) {
  setRubberBand(QChartView::RectangleRubberBand);
  // The sticks are drawn over the whole plot; a partial update would leave parts of old ones.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

void TPatternChart::SetSticks(const QList<QPointF>& peaks, QAbstractSeries* series) {
  Sticks_ = peaks;
  StickSeries_ = series;
  viewport()->update();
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
  if (StickSeries_ == nullptr || Sticks_.isEmpty()) return;
  QChart* plot = chart();
  painter->save();
  painter->setClipRect(plot->mapRectToScene(plot->plotArea()));
  painter->setRenderHint(QPainter::Antialiasing, false);
  QPen pen(Qt::black, 1);
  pen.setCosmetic(true);
  painter->setPen(pen);
  for (const QPointF& peak : Sticks_) {
    const QPointF base = plot->mapToScene(plot->mapToPosition({peak.x(), 0.0}, StickSeries_));
    const QPointF top = plot->mapToScene(plot->mapToPosition(peak, StickSeries_));
    painter->drawLine(base, top);
  }
  painter->restore();
}

TdlgMass::TdlgMass(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgMass");
  setWindowTitle("Isotope Pattern");
  setFont(FormFont());
  setFixedSize(446, 435);
  setModal(true);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(8);
  Splitter1->setChildrenCollapsible(false);
  form->addWidget(Splitter1);

  cChart = new TPatternChart(Splitter1);
  cChart->setObjectName("cChart");
  cChart->setFrameStyle(QFrame::Panel | QFrame::Raised);
  cChart->setLineWidth(2);
  cChart->setBackgroundBrush(QColor(192, 192, 192));
  QChart* chart = cChart->chart();
  chart->setFont(FormFont());
  chart->legend()->hide();
  chart->setTitle(QString());
  chart->setBackgroundBrush(Qt::white);
  chart->setBackgroundRoundness(0);
  chart->setPlotAreaBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(true);
  chart->setMargins(QMargins(0, 5, 5, 0));
  chart->setAnimationOptions(QChart::NoAnimation);

  // The series holds the tops of the peaks and gives the axes their place; the chart view
  // draws the sticks.
  Series1 = new QLineSeries(chart);
  Series1->setObjectName("Series1");
  Series1->setPen(Qt::NoPen);
  Series1->setPointsVisible(false);
  chart->addSeries(Series1);
  BottomAxis = new QValueAxis(chart);
  BottomAxis->setObjectName("BottomAxis");
  BottomAxis->setTitleText("mass");
  BottomAxis->setRange(0, 5);
  LeftAxis = new QValueAxis(chart);
  LeftAxis->setObjectName("LeftAxis");
  LeftAxis->setTitleText("%");
  LeftAxis->setRange(0, 110);
  for (QValueAxis* axis : {BottomAxis, LeftAxis}) {
    axis->setLabelsFont(FormFont());
    axis->setTitleFont(FormFont());
    KeepRoundTicks(axis);
  }
  chart->addAxis(BottomAxis, Qt::AlignBottom);
  chart->addAxis(LeftAxis, Qt::AlignLeft);
  Series1->attachAxis(BottomAxis);
  Series1->attachAxis(LeftAxis);

  Panel1 = new QFrame(Splitter1);
  Panel1->setObjectName("Panel1");
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  mMemo = new QPlainTextEdit(Panel1);
  mMemo->setObjectName("mMemo");
  mMemo->setFont(MemoFont());
  mMemo->setReadOnly(true);
  mMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  mMemo->setWordWrapMode(QTextOption::NoWrap);
  mMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  panelLayout->addWidget(mMemo);

  Splitter1->addWidget(cChart);
  Splitter1->addWidget(Panel1);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->setSizes({304, 123});

  connect(cChart, &TPatternChart::undoZoomRequested, this,
          [this] { Guarded([this] { cChartDblClick(); }); });
}

void TdlgMass::ShowPattern(const QString& text, const QList<QPointF>& peaks, double minimum,
                           double maximum) {
  mMemo->setPlainText(text);
  // Filled in one call: adding thousands of points one by one to a shown series redraws it
  // every time.
  Series1->replace(peaks);
  cChart->SetSticks(peaks, Series1);
  BottomAxis->setRange(minimum, maximum);
}

void TdlgMass::cChartDblClick() {
  cChart->chart()->zoomReset();
}
