#include "app/dlg_mass.h"

#include <QChart>
#include <QFrame>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "app/fonts.h"
#include "app/guarded.h"

namespace {

// Ticks at round numbers (1, 2 or 5 times a power of ten, at most eight over the range), kept so
// when a zoom changes the range.
void KeepRoundTicks(QValueAxis* axis) {
  const auto place = [axis](qreal minimum, qreal maximum) {
    const qreal range = maximum - minimum;
    if (!(range > 0.0)) return;
    const qreal rough = range / 8.0;
    const qreal power = std::pow(10.0, std::floor(std::log10(rough)));
    qreal step = power;
    for (const qreal factor : {2.0, 5.0, 10.0})
      if (step < rough) step = factor * power;
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
  };
  axis->setTickType(QValueAxis::TicksDynamic);
  QObject::connect(axis, &QValueAxis::rangeChanged, axis, place);
  place(axis->min(), axis->max());
}

}  // namespace

TPatternChart::TPatternChart(QWidget* parent) : QChartView(parent) {
  setRubberBand(QChartView::RectangleRubberBand);
}

void TPatternChart::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  Guarded([this] { Q_EMIT doubleClicked(); });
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

  Series1 = new QLineSeries(chart);
  Series1->setObjectName("Series1");
  Series1->setPen(QPen(Qt::black, 1));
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
    axis->setLabelFormat("%g");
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

  connect(cChart, &TPatternChart::doubleClicked, this,
          [this] { Guarded([this] { cChartDblClick(); }); });
}

void TdlgMass::ShowPattern(const QString& text, const QList<QPointF>& peaks, double minimum,
                           double maximum) {
  mMemo->setPlainText(text);
  // A bar is a line up from the base line and back: one series, filled in one call (adding
  // thousands of points one by one to a shown series redraws it every time).
  QList<QPointF> bars;
  bars.reserve(peaks.size() * 3);
  for (const QPointF& peak : peaks) {
    bars.append(QPointF(peak.x(), 0.0));
    bars.append(peak);
    bars.append(QPointF(peak.x(), 0.0));
  }
  Series1->replace(bars);
  BottomAxis->setRange(minimum, maximum);
}

void TdlgMass::cChartDblClick() {
  cChart->chart()->zoomReset();
}
