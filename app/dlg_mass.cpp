#include "app/dlg_mass.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/clipboard.h"
#include "app/colours.h"
#include "app/fonts.h"
#include "app/guarded.h"
#include "app/message_boxes.h"
#include "app/number_field.h"
#include "app/solvent_settings.h"
#include "app/window_places.h"
#include "chem/numbers.h"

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

// "Isotope Pattern - C8H9NO", and with an ion "Isotope Pattern - C8H9NO, [M+H]+".
QString PatternTitle(const std::string& formula, const TMassResult& result) {
  QString title = QStringLiteral("Isotope Pattern");
  const QString typed = QString::fromStdString(formula).simplified();
  if (typed.isEmpty()) return title;
  title += " - " + typed;
  if (!result.Spectrum.Ion.Neutral())
    title += ", " + QString::fromStdString(result.Spectrum.Ion.Text());
  return title;
}

// How long a note of what was copied stands in place of the pattern's line.
constexpr int kNoteMilliseconds = 6000;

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
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  setModal(true);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  CreateControls(form);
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
  Series2 = new QLineSeries(chart);
  Series2->setObjectName("Series2");
  Series2->setPen(QPen(QColor(0, 0, 160), 1));
  chart->addSeries(Series2);
  Series2->attachAxis(BottomAxis);
  Series2->attachAxis(LeftAxis);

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
  mMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  pmPattern = new QMenu(this);
  pmPattern->setObjectName("pmPattern");
  pmPattern->addActions({pmiSavePng, pmiSaveSvg, pmiSaveCsv, pmiCopyTable});
  connect(mMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    Guarded([&] { pmPattern->popup(mMemo->viewport()->mapToGlobal(at)); });
  });

  Splitter1->addWidget(cChart);
  Splitter1->addWidget(Panel1);
  // The chart takes the height the window gains; both keep enough to be read.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  cChart->setMinimumHeight(120);
  mMemo->setMinimumHeight(48);
  Splitter1->setSizes({304, 123});

  auto* closeRow = new QHBoxLayout;
  closeRow->setContentsMargins(4, 4, 18, 4);
  bbFindFormula = new QPushButton("Find Formula", this);
  bbFindFormula->setObjectName("bbFindFormula");
  bbFindFormula->setAutoDefault(false);
  bbFindFormula->setEnabled(false);
  bbFindFormula->setFixedHeight(25);
  bbFindFormula->setToolTip("Formulas that explain the found m/z as this ion");
  closeRow->addWidget(bbFindFormula);
  connect(bbFindFormula, &QPushButton::clicked, this, [this] {
    Guarded([&] {
      if (FormulaFinder_) FormulaFinder_(eFound->text(), cbIon->currentText());
    });
  });
  closeRow->addStretch(1);
  bbClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", this);
  bbClose->setObjectName("bbClose");
  bbClose->setFixedSize(75, 25);
  bbClose->setAutoDefault(false);
  closeRow->addWidget(bbClose);
  form->addLayout(closeRow);
  connect(bbClose, &QPushButton::clicked, this, &QDialog::accept);

  layout()->activate();
  std::unique_ptr<QSettings> settings = OpenSettings();
  RestoreWindowPlace(*settings, "pattern", this, QSize(520, 505), {Splitter1});

  connect(cChart, &TPatternChart::undoZoomRequested, this,
          [this] { Guarded([this] { cChartDblClick(); }); });
}

void TdlgMass::CreateControls(QVBoxLayout* form) {
  tbPattern = new QToolBar(this);
  tbPattern->setObjectName("tbPattern");
  tbPattern->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbPattern->setIconSize(QSize(0, 0));
  const auto action = [this](const char* name, const QString& text, const QString& tip) {
    auto* made = new QAction(text, this);
    made->setObjectName(name);
    made->setToolTip(tip);
    tbPattern->addAction(made);
    return made;
  };
  pmiSavePng = action("pmiSavePng", "Save PNG", "Save the chart as a PNG picture");
  pmiSaveSvg = action("pmiSaveSvg", "Save SVG", "Save the chart as an SVG drawing");
  pmiSaveCsv = action("pmiSaveCsv", "Save CSV", "Save every peak as mass,intensity rows");
  pmiCopyTable = action("pmiCopyTable", "Copy table", "Copy the table below the chart");
  tbPattern->addSeparator();
  cbProfile = new QCheckBox("Profile", tbPattern);
  cbProfile->setObjectName("cbProfile");
  cbProfile->setToolTip("Draw the spectrum a spectrometer of resolving power R records");
  tbPattern->addWidget(cbProfile);
  auto* rLabel = new QLabel(" R ", tbPattern);
  tbPattern->addWidget(rLabel);
  eResolution = new TNumberField(tbPattern, "eResolution", "The resolving power",
                                 TNumberRange::From(kMinResolvingPower, kMaxResolvingPower), false);
  eResolution->setText(QString::fromStdString(FormatGeneral(kDefaultResolvingPower)));
  eResolution->setFixedWidth(58);
  eResolution->SetHelp("Resolving power m/Δm, the peak width at half height being m/R");
  // R is read only for the profile.
  eResolution->SetChecked(false);
  connect(cbProfile, &QCheckBox::toggled, eResolution, &TNumberField::SetChecked);
  tbPattern->addWidget(eResolution);
  form->addWidget(tbPattern);

  auto* row = new QWidget(this);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(4, 2, 4, 2);
  rowLayout->setSpacing(4);
  rowLayout->addWidget(new QLabel("Ion", row));
  cbIon = new QComboBox(row);
  cbIon->setObjectName("cbIon");
  cbIon->setEditable(true);
  cbIon->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& ion : CommonIons()) cbIon->addItem(QString::fromStdString(ion));
  cbIon->setMinimumWidth(112);
  rowLayout->addWidget(cbIon);
  rowLayout->addSpacing(6);
  rowLayout->addWidget(new QLabel("Found m/z", row));
  // Empty: nothing was measured.
  eFound = new TNumberField(row, "eFound", "Found m/z", TNumberRange::Above(0), true);
  eFound->setFixedWidth(80);
  eFound->SetHelp("The m/z the spectrometer measured for the ion");
  rowLayout->addWidget(eFound);
  rowLayout->addWidget(new QLabel(QString::fromUtf8("\u00B1"), row));
  ePpm = new TNumberField(row, "ePpm", "The tolerance in ppm", TNumberRange::AboveUpTo(0, 1000),
                          false);
  ePpm->setText(QString::fromStdString(FormatGeneral(THrmsSettings().TolerancePpm)));
  ePpm->setFixedWidth(28);
  ePpm->SetHelp("The tolerance of the found m/z, in ppm");
  rowLayout->addWidget(ePpm);
  rowLayout->addWidget(new QLabel("ppm", row));
  cbSource = new QComboBox(row);
  cbSource->setObjectName("cbSource");
  cbSource->setEditable(true);
  cbSource->setInsertPolicy(QComboBox::NoInsert);
  cbSource->addItems({"ESI", "APCI", "APPI", "EI", "CI", "MALDI", "FAB"});
  cbSource->setFixedWidth(64);
  cbSource->setToolTip("The ionisation the sentence names");
  rowLayout->addWidget(cbSource);
  bbCopyHrms = new QPushButton("Copy HRMS", row);
  bbCopyHrms->setObjectName("bbCopyHrms");
  bbCopyHrms->setAutoDefault(false);
  bbCopyHrms->setEnabled(false);
  bbCopyHrms->setToolTip("Copy the sentence that reports the found m/z in a paper");
  rowLayout->addWidget(bbCopyHrms);
  rowLayout->addStretch(1);
  form->addWidget(row);

  lStatus = new QLabel(this);
  lStatus->setObjectName("lStatus");
  lStatus->setContentsMargins(6, 0, 4, 2);
  lStatus->setFixedHeight(lStatus->fontMetrics().height() + 2);
  form->addWidget(lStatus);

  const auto bind = [this](auto* sender, auto signal, void (TdlgMass::*handler)()) {
    connect(sender, signal, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
  };
  bind(cbIon, &QComboBox::activated, &TdlgMass::Recalculate);
  bind(cbIon->lineEdit(), &QLineEdit::editingFinished, &TdlgMass::Recalculate);
  bind(eFound, &QLineEdit::textEdited, &TdlgMass::Recalculate);
  bind(ePpm, &QLineEdit::textEdited, &TdlgMass::Recalculate);
  bind(cbSource, &QComboBox::currentTextChanged, &TdlgMass::Recalculate);
  bind(cbProfile, &QCheckBox::toggled, &TdlgMass::Recalculate);
  bind(eResolution, &QLineEdit::editingFinished, &TdlgMass::Recalculate);
  connect(pmiSavePng, &QAction::triggered, this, [this] {
    Guarded([&] {
      SaveAs("Save the chart as PNG", "PNG pictures (*.png)", "png", &TdlgMass::SaveChartPng);
    });
  });
  connect(pmiSaveSvg, &QAction::triggered, this, [this] {
    Guarded([&] {
      SaveAs("Save the chart as SVG", "SVG drawings (*.svg)", "svg", &TdlgMass::SaveChartSvg);
    });
  });
  connect(pmiSaveCsv, &QAction::triggered, this, [this] {
    Guarded([&] {
      SaveAs("Save the peaks as CSV", "CSV tables (*.csv)", "csv", &TdlgMass::SavePeaksCsv);
    });
  });
  connect(pmiCopyTable, &QAction::triggered, this, [this] {
    Guarded([&] {
      QApplication::clipboard()->setText(mMemo->toPlainText());
      ShowCopied("Copied the table");
    });
  });
  connect(bbCopyHrms, &QPushButton::clicked, this, [this] { Guarded([&] { CopyHrms(); }); });
}

void TdlgMass::CopyHrms() {
  if (Sentence_.isEmpty()) return;
  if (!HrmsWithin_ &&
      !AskBox("The found m/z is not within " + ePpm->text() +
                  " ppm of the ion's: a journal would not accept it. Copy the sentence anyway?",
              "Copy anyway")) {
    ShowCopied("Not copied: the found m/z is not within the tolerance");
    return;
  }
  CopyChemicalText(Sentence_);
  ShowCopied("Copied: " + Sentence_);
}

void TdlgMass::ShowCopied(const QString& text) {
  lStatus->setText(text);
  lStatus->setToolTip(text);
  lStatus->setStyleSheet(QString());
  // Then the line of the pattern again.
  const int number = ++NoteNumber_;
  QTimer::singleShot(kNoteMilliseconds, lStatus, [this, number] {
    if (number == NoteNumber_) ShowStatus(StatusText_, StatusRefusal_);
  });
}

TdlgMass::~TdlgMass() {
  if (isVisible()) RememberPlace();
}

void TdlgMass::RememberPlace() {
  std::unique_ptr<QSettings> settings = OpenSettings();
  RememberWindowPlace(*settings, "pattern", this, {Splitter1});
}

void TdlgMass::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) Guarded([this] { RememberPlace(); });
  QDialog::hideEvent(event);
}

void TdlgMass::SetCommand(const TMassInput& input, TMassCommand command) {
  Input_ = input;
  Command_ = std::move(command);
}

void TdlgMass::SetFormulaFinder(
    std::function<void(const QString& mz, const QString& ion)> finder) {
  FormulaFinder_ = std::move(finder);
  bbFindFormula->setEnabled(FormulaFinder_ != nullptr);
}

void TdlgMass::ShowResult(const TMassResult& result) {
  setWindowTitle(PatternTitle(Input_.Formula, result));
  QList<QPointF> peaks;
  peaks.reserve(static_cast<qsizetype>(result.Points.size()));
  for (const TChartPoint& point : result.Points) peaks.append({point.Mass, point.Intensity});
  QStringList lines;
  for (const std::string& line : result.WindowLines()) lines.append(QString::fromStdString(line));
  cChart->chart()->zoomReset();
  ShowPattern(lines.join('\n'), peaks, result.AxisMin, result.AxisMax);
  BottomAxis->setTitleText(QString::fromStdString(result.Spectrum.MassAxisTitle));

  QList<QPointF> profile;
  profile.reserve(static_cast<qsizetype>(result.Spectrum.Profile.size()));
  for (const TProfilePoint& point : result.Spectrum.Profile)
    profile.append({point.Mass, point.Intensity});
  Series2->replace(profile);

  CsvLines_.clear();
  for (const std::string& line : MassCsvLines(result))
    CsvLines_.append(QString::fromStdString(line));
  const TSpectrumResult& spectrum = result.Spectrum;
  Sentence_ = spectrum.Hrms ? QString::fromStdString(spectrum.Hrms->Sentence) : QString();
  bbCopyHrms->setEnabled(spectrum.Hrms.has_value());
  HrmsWithin_ = spectrum.Hrms && spectrum.Hrms->Within;
  if (spectrum.Hrms) {
    std::string status = spectrum.Hrms->Line;
    if (spectrum.FoundNote) status += ". " + *spectrum.FoundNote;
    // A found m/z outside the tolerance stands out as a failure.
    ShowStatus(QString::fromStdString(status), !spectrum.Hrms->Within);
  } else if (spectrum.FoundRefusal) {
    ShowStatus(QString::fromStdString(*spectrum.FoundRefusal), true);
  } else {
    ShowStatus(QString(), false);
  }
  if (spectrum.ProfileRefusal) ShowStatus(QString::fromStdString(*spectrum.ProfileRefusal), true);
}

void TdlgMass::Recalculate() {
  if (!Command_) return;
  // A field that holds no valid number leaves the last pattern, and says why.
  if (const QString problem = FirstProblem({eFound, ePpm, eResolution}); !problem.isEmpty()) {
    Sentence_.clear();
    bbCopyHrms->setEnabled(false);
    ShowStatus(problem, true);
    return;
  }
  TMassInput input = Input_;
  input.Spectrum.Ion = cbIon->currentText().toStdString();
  input.Spectrum.Found = eFound->text().toStdString();
  input.Spectrum.TolerancePpm = ePpm->text().toStdString();
  input.Spectrum.Hrms.Source = cbSource->currentText().toStdString();
  input.Spectrum.Profile = cbProfile->isChecked();
  input.Spectrum.ResolvingPower = eResolution->text().toStdString();
  const TMassResult result = Command_(input);
  if (result.HasPattern()) {
    ShowResult(result);
  } else {
    ShowStatus(QString::fromStdString(result.MainMemoLine ? *result.MainMemoLine : *result.Fault),
               true);
  }
}

void TdlgMass::ShowStatus(const QString& text, bool refusal) {
  StatusText_ = text;
  StatusRefusal_ = refusal;
  ++NoteNumber_;
  lStatus->setText(text);
  lStatus->setToolTip(text);
  lStatus->setStyleSheet(refusal ? "color: " + kErrorColour.name() : QString());
}

void TdlgMass::SaveAs(const QString& caption, const QString& filter, const QString& suffix,
                      bool (TdlgMass::*save)(const QString&)) {
  QString fileName = QFileDialog::getSaveFileName(this, caption, QString(), filter);
  if (fileName.isEmpty()) return;
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += "." + suffix;
  if (!(this->*save)(fileName)) ShowExceptionMessage("Cannot write the file " + fileName);
}

bool TdlgMass::SaveChartPng(const QString& fileName) {
  return cChart->grab().save(fileName, "PNG");
}

bool TdlgMass::SaveChartSvg(const QString& fileName) {
  QSvgGenerator svg;
  svg.setFileName(fileName);
  svg.setSize(cChart->size());
  svg.setViewBox(QRect(QPoint(0, 0), cChart->size()));
  svg.setTitle(windowTitle());
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  // Through the widget, so that the sticks the view draws over the chart are drawn as well.
  static_cast<QWidget*>(cChart)->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  return painter.end() && QFileInfo(fileName).size() > 0;
}

bool TdlgMass::SavePeaksCsv(const QString& fileName) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write((CsvLines_.join('\n') + '\n').toUtf8());
  return file.commit();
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
