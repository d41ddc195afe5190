/*
 * Shows a calculated isotope pattern as a chart, a table and a status line, and recalculates it
 * when the ion, the found m/z, the tolerance, the source or the profile settings change. The
 * opener hands over an input and a command with SetCommand, then a first result with ShowResult.
 * After that Recalculate copies the input, lays the fields over it and passes the command's result
 * to ShowResult. ShowResult also stores the sentence, the CSV and table lines and the file stem,
 * so copying and saving use the last pattern shown without calculating again.
 */
#include "app/dlg_mass.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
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
#include "app/figure_export.h"
#include "app/fonts.h"
#include "app/guarded.h"
#include "app/message_boxes.h"
#include "app/number_field.h"
#include "app/solvent_settings.h"
#include "app/window_places.h"
#include "chem/numbers.h"

namespace {

// "Isotope Pattern - C8H9NO", and with an ion "Isotope Pattern - C8H9NO, [M+H]+".
QString PatternTitle(const std::string& formula, const TMassResult& result) {
  QString title = QStringLiteral("Isotope Pattern");
  // Spaces at the ends go and runs of them inside become one. A blank formula gives the bare
  // title, even with an ion set.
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

// CreateControls runs before the rest because the context menu below shares the actions it makes.
// The window's place is restored last, once the splitter has both its parts.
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
  // In the window the chart sits in a raised panel; its pictures have no frame.
  cChart->setFrameStyle(QFrame::Panel | QFrame::Raised);
  cChart->setLineWidth(2);
  cChart->setBackgroundBrush(QColor(192, 192, 192));
  // These point to parts of the chart, so that they can be reached from the window directly.
  Series1 = cChart->Series1;
  Series2 = cChart->Series2;
  BottomAxis = cChart->BottomAxis;
  LeftAxis = cChart->LeftAxis;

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

  // The order of these two calls makes the chart index 0 and the panel index 1, which the stretch
  // factors and the sizes below rely on.
  Splitter1->addWidget(cChart);
  Splitter1->addWidget(Panel1);
  // The chart takes the height the window gains; both keep enough to be read.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  cChart->setMinimumHeight(120);
  mMemo->setMinimumHeight(48);
  // The starting split; RestoreWindowPlace is given the splitter further down and can replace it.
  Splitter1->setSizes({304, 123});

  auto* closeRow = new QHBoxLayout;
  closeRow->setContentsMargins(4, 4, 18, 4);
  bbFindFormula = new QPushButton("Find Formula", this);
  bbFindFormula->setObjectName("bbFindFormula");
  // Push buttons in a dialog are auto-default, so Enter in a field would press one of them. With
  // this off on the three buttons here, Enter in the ion or R field just ends the edit, which
  // recalculates.
  bbFindFormula->setAutoDefault(false);
  bbFindFormula->setEnabled(false);
  bbFindFormula->setFixedHeight(25);
  bbFindFormula->setToolTip("Formulas that explain the found m/z as this ion");
  closeRow->addWidget(bbFindFormula);
  connect(bbFindFormula, &QPushButton::clicked, this, [this] {
    Guarded([&] {
      // Calling an empty std::function throws, so the finder is tested even though the button is
      // off without one.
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

  // Works out the layout now, so that the minimum sizes are known when the place is restored.
  layout()->activate();
  std::unique_ptr<QSettings> settings = OpenSettings();
  RestoreWindowPlace(*settings, "pattern", this, QSize(520, 505), {Splitter1});

  connect(cChart, &TPatternChart::undoZoomRequested, this,
          [this] { Guarded([this] { cChartDblClick(); }); });
}

// Builds the toolbar, the row of ion and measurement fields and the status line. The connections
// to Recalculate are made last, so filling the fields with their starting values does not set it
// off.
void TdlgMass::CreateControls(QVBoxLayout* form) {
  tbPattern = new QToolBar(this);
  tbPattern->setObjectName("tbPattern");
  tbPattern->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbPattern->setIconSize(QSize(0, 0));
  // The window owns each action, and the toolbar shows them in the order of the calls. The
  // constructor puts the same objects into the context menu, so a changed tooltip or state holds
  // in both places.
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
  // Connected before the box's Recalculate further down, and Qt calls slots in the order of
  // connection. The R field therefore already counts, or no longer counts, when Recalculate looks
  // for a field with a problem.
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
  // A typed ion is used but does not join the list.
  cbIon->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& ion : CommonIons()) cbIon->addItem(QString::fromStdString(ion));
  cbIon->setMinimumWidth(112);
  rowLayout->addWidget(cbIon);
  rowLayout->addSpacing(6);
  rowLayout->addWidget(new QLabel("Found m/z", row));
  // Empty: nothing was measured.
  // The range of zelmora-cli mass --found.
  eFound = new TNumberField(row, "eFound", "Found m/z", TNumberRange::AboveUpTo(0, 1e7), true);
  eFound->setFixedWidth(80);
  eFound->SetHelp("The m/z the spectrometer measured for the ion");
  rowLayout->addWidget(eFound);
  rowLayout->addWidget(new QLabel(QString::fromUtf8("\u00B1"), row));
  ePpm = new TNumberField(row, "ePpm", "The tolerance in ppm", TNumberRange::AboveUpTo(0, 1000),
                          false);
  // Taken from the settings type, so the number is not written down a second time here.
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
  // A fixed height keeps the chart from moving when the line is filled or cleared.
  lStatus->setFixedHeight(lStatus->fontMetrics().height() + 2);
  form->addWidget(lStatus);

  // Connects a signal of any sender to a member without parameters, run inside Guarded. The
  // signal's arguments are dropped.
  const auto bind = [this](auto* sender, auto signal, void (TdlgMass::*handler)()) {
    connect(sender, signal, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
  };
  bind(cbIon, &QComboBox::activated, &TdlgMass::Recalculate);
  // A typed ion counts once the edit ends, while one picked from the list counts at once through
  // activated.
  bind(cbIon->lineEdit(), &QLineEdit::editingFinished, &TdlgMass::Recalculate);
  // textEdited reports typing but not setText, so an opener can fill in the found m/z without a
  // recalculation.
  bind(eFound, &QLineEdit::textEdited, &TdlgMass::Recalculate);
  bind(ePpm, &QLineEdit::textEdited, &TdlgMass::Recalculate);
  bind(cbSource, &QComboBox::currentTextChanged, &TdlgMass::Recalculate);
  bind(cbProfile, &QCheckBox::toggled, &TdlgMass::Recalculate);
  // Read when the edit ends: typing 30000 recalculates once, not for 3, 30, 300 and 3000 on the
  // way.
  bind(eResolution, &QLineEdit::editingFinished, &TdlgMass::Recalculate);
  connect(pmiSavePng, &QAction::triggered, this, [this] {
    Guarded([&] {
      SaveAs("Save the chart as PNG", "PNG pictures (*.png)", "png",
             [this](const QString& name, const TFigureSize& size) {
               return SaveChartPng(name, size);
             });
    });
  });
  connect(pmiSaveSvg, &QAction::triggered, this, [this] {
    Guarded([&] {
      SaveAs("Save the chart as SVG", "SVG drawings (*.svg)", "svg",
             [this](const QString& name, const TFigureSize& size) {
               return SaveChartSvg(name, size);
             });
    });
  });
  connect(pmiSaveCsv, &QAction::triggered, this, [this] {
    Guarded([&] {
      // Asked at the click, because the caption, the suggested name and the lines written must
      // agree on profile or peaks.
      SaveAs(ProfileShown() ? "Save the profile as CSV" : "Save the peaks as CSV",
             "CSV tables (*.csv)", "csv",
             [this](const QString& name, const TFigureSize&) { return SaveCsv(name); });
    });
  });
  connect(pmiCopyTable, &QAction::triggered, this, [this] {
    Guarded([&] {
      // The tab-separated lines of the last ShowResult, not the text of the memo, so that a
      // spreadsheet splits them into columns.
      QApplication::clipboard()->setText(TabLines_.join('\n') + '\n');
      ShowCopied("Copied the table");
    });
  });
  connect(bbCopyHrms, &QPushButton::clicked, this, [this] { Guarded([&] { CopyHrms(); }); });
}

// A sentence outside the tolerance can still be copied, but only after a question. HrmsWithin_ is
// set together with the sentence in ShowResult, so the question is about the sentence at hand.
// Declining leaves the clipboard as it was.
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

// Shows a passing note. StatusText_ and StatusRefusal_ stay as they are, so the line of the
// pattern can come back with its colour.
void TdlgMass::ShowCopied(const QString& text) {
  lStatus->setText(text);
  lStatus->setToolTip(text);
  lStatus->setStyleSheet(QString());
  // Then the line of the pattern again.
  const int number = ++NoteNumber_;
  // Notes and ShowStatus both raise the counter, so only the timer of the newest text acts. With
  // the counter at 4, a note at 0 s takes 5 and one at 4 s takes 6: the timer at 6 s finds 6
  // instead of 5 and does nothing, and the one at 10 s restores the line. With the label as
  // context, the call is dropped once the label is gone.
  QTimer::singleShot(kNoteMilliseconds, lStatus, [this, number] {
    if (number == NoteNumber_) ShowStatus(StatusText_, StatusRefusal_);
  });
}

// A window destroyed while visible is hidden by the base class, when the hideEvent of this class
// can no longer run, so the place is saved here. A window already hidden has saved it in
// hideEvent.
TdlgMass::~TdlgMass() {
  if (isVisible()) RememberPlace();
}

void TdlgMass::RememberPlace() {
  std::unique_ptr<QSettings> settings = OpenSettings();
  // The name "pattern" and the list of splitters must match those given to RestoreWindowPlace in
  // the constructor.
  RememberWindowPlace(*settings, "pattern", this, {Splitter1});
}

void TdlgMass::hideEvent(QHideEvent* event) {
  // A spontaneous hide comes from the window system, as when the window is minimised; only a hide
  // by the program itself saves the place.
  if (!event->spontaneous()) Guarded([this] { RememberPlace(); });
  QDialog::hideEvent(event);
}

// Call this before ShowResult, which reads the formula from Input_. It calculates nothing. Input_
// also carries what the window has no field for, and Recalculate starts from it.
void TdlgMass::SetCommand(const TMassInput& input, TMassCommand command) {
  Input_ = input;
  Command_ = std::move(command);
}

void TdlgMass::SetFormulaFinder(std::function<void(const QString& mz, const QString& ion)> finder) {
  FormulaFinder_ = std::move(finder);
  // An empty finder is allowed and leaves the button off.
  bbFindFormula->setEnabled(FormulaFinder_ != nullptr);
}

// Serves the opener's first pattern and those of Recalculate. It changes none of the input fields,
// so it cannot set off another recalculation.
void TdlgMass::ShowResult(const TMassResult& result) {
  setWindowTitle(PatternTitle(Input_.Formula, result));
  QList<QPointF> peaks;
  peaks.reserve(static_cast<qsizetype>(result.Points.size()));
  for (const TChartPoint& point : result.Points) peaks.append({point.Mass, point.Intensity});
  QStringList lines;
  for (const std::string& line : result.WindowLines()) lines.append(QString::fromStdString(line));
  mMemo->setPlainText(lines.join('\n'));
  const TSpectrumResult& spectrum = result.Spectrum;
  TPatternFigure figure;
  figure.Sticks = peaks;
  figure.Profile = spectrum.Profile;
  figure.AxisMin = result.AxisMin;
  figure.AxisMax = result.AxisMax;
  figure.AxisTitle = QString::fromStdString(spectrum.MassAxisTitle);
  figure.Title = QString::fromStdString(ChartTitle(spectrum));
  // Without a judged m/z the figure keeps its default marker values.
  if (spectrum.Hrms) {
    figure.Found = spectrum.Hrms->Found;
    figure.FoundText = QString::fromStdString(spectrum.Hrms->Marker);
    figure.FoundWithin = spectrum.Hrms->Within;
  }
  // The zoom is undone before the new figure goes in. Done afterwards, it could put back axis
  // ranges that belong to the old pattern.
  cChart->chart()->zoomReset();
  // Must come before the calls of ProfileShown below, which look at the figure the chart holds.
  cChart->SetFigure(figure);

  const auto toList = [](const std::vector<std::string>& from) {
    QStringList to;
    for (const std::string& line : from) to.append(QString::fromStdString(line));
    return to;
  };
  CsvLines_ = toList(MassCsvLines(result));
  ProfileCsvLines_ = toList(ProfileCsvLines(spectrum.Profile));
  TabLines_ = toList(result.TabSeparatedLines());
  FileStem_ = QString::fromStdString(PatternFileStem(spectrum));
  pmiSaveCsv->setToolTip(ProfileShown() ? "Save the profile's samples as mz,intensity rows"
                                        : "Save every peak as mass,intensity rows");
  // Kept even when the m/z is outside the tolerance; CopyHrms then asks first. Without a judgement
  // the old sentence is cleared, so it cannot be copied for the new pattern.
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
  // Comes last so that a refused profile takes the line from whatever was written above. The
  // sentence can still be copied.
  if (spectrum.ProfileRefusal) ShowStatus(QString::fromStdString(*spectrum.ProfileRefusal), true);
}

void TdlgMass::Recalculate() {
  if (!Command_) return;
  // A field that holds no valid number leaves the last pattern, and says why.
  if (const QString problem = FirstProblem({eFound, ePpm, eResolution}); !problem.isEmpty()) {
    // The sentence was made for earlier values, so it must not be copied while a field holds
    // something else.
    Sentence_.clear();
    bbCopyHrms->setEnabled(false);
    ShowStatus(problem, true);
    return;
  }
  // Works on a copy: each recalculation starts from the opener's input, and nothing carries over
  // from the one before.
  TMassInput input = Input_;
  input.Spectrum.Ion = cbIon->currentText().toStdString();
  input.Spectrum.Found = eFound->text().toStdString();
  input.Spectrum.TolerancePpm = ePpm->text().toStdString();
  input.Spectrum.Hrms.Source = cbSource->currentText().toStdString();
  input.Spectrum.Profile = cbProfile->isChecked();
  input.Spectrum.ResolvingPower = eResolution->text().toStdString();
  const TMassResult result = Command_(input);
  // Without a pattern the chart and the table stay and only the status line changes. Fault is read
  // without a test when MainMemoLine is missing, so such a result must carry one of the two.
  if (result.HasPattern()) {
    ShowResult(result);
  } else {
    ShowStatus(QString::fromStdString(result.MainMemoLine ? *result.MainMemoLine : *result.Fault),
               true);
  }
}

// Sets the lasting line, which ShowCopied comes back to. Raising NoteNumber_ outdates a note's
// timer still running, and clearing the style sheet takes away the red or other colour of an
// earlier refusal.
void TdlgMass::ShowStatus(const QString& text, bool refusal) {
  StatusText_ = text;
  StatusRefusal_ = refusal;
  ++NoteNumber_;
  lStatus->setText(text);
  lStatus->setToolTip(text);
  lStatus->setStyleSheet(refusal ? "color: " + kErrorColour.name() : QString());
}

// The tick alone is not enough: a refused profile leaves the box ticked and the figure without
// samples, and the CSV then holds the peaks.
bool TdlgMass::ProfileShown() const {
  return cbProfile->isChecked() && !cChart->Figure().Profile.empty();
}

QString TdlgMass::SuggestedFileName(const QString& suffix) const {
  // With the stem C8H9NO a CSV is named C8H9NO_profile.csv while a profile is shown and C8H9NO.csv
  // otherwise; a PNG is C8H9NO.png in both cases.
  return FileStem_ + (suffix == "csv" && ProfileShown() ? "_profile." : ".") + suffix;
}

// Asks for the size, then for the file name, and then calls save. Cancelling either dialog writes
// nothing, but a size accepted first is kept for the next time.
void TdlgMass::SaveAs(const QString& caption, const QString& filter, const QString& suffix,
                      const std::function<bool(const QString&, const TFigureSize&)>& save) {
  std::unique_ptr<QSettings> settings = OpenSettings();
  TFigureSize size = RememberedFigureSize(*settings);
  // A table has no picture size, so the question is left out and the CSV callback ignores the size
  // it is given.
  if (suffix != "csv") {
    TdlgFigureSize ask(this, size);
    if (ask.exec() != QDialog::Accepted) return;
    size = ask.Size();
    RememberFigureSize(*settings, size);
  }
  const QString suggested = QDir(ExportFolder(*settings)).filePath(SuggestedFileName(suffix));
  QString fileName = QFileDialog::getSaveFileName(this, caption, suggested, filter);
  if (fileName.isEmpty()) return;
  // For a PNG, "pattern" becomes "pattern.png", while "pattern.dat" keeps its own ending.
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += "." + suffix;
  // Done before the write, so the folder is remembered even if the write fails.
  RememberExportFolder(*settings, fileName);
  if (!save(fileName, size)) ShowExceptionMessage("Cannot write the file " + fileName);
}

// Provenance is the text the opener put into the window. The result goes back to SaveAs, which
// shows the message on false.
bool TdlgMass::SaveChartPng(const QString& fileName, const TFigureSize& size) {
  return cChart->SavePng(fileName, QSize(size.Width, size.Height), size.Dpi, Provenance);
}

bool TdlgMass::SaveChartSvg(const QString& fileName, const TFigureSize& size) {
  // The drawing also gets the window title, which ShowResult keeps in step with the formula and
  // the ion.
  return cChart->SaveSvg(fileName, QSize(size.Width, size.Height), size.Dpi, windowTitle(), Provenance);
}

bool TdlgMass::SaveCsv(const QString& fileName) {
  // QSaveFile writes to a temporary file and commit puts it in place. A failed write makes commit
  // return false and leaves an existing file of that name as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QStringList& lines = ProfileShown() ? ProfileCsvLines_ : CsvLines_;
  // The last line gets a newline as well: "a" and "b" are written as a, newline, b, newline.
  file.write((lines.join('\n') + '\n').toUtf8());
  return file.commit();
}

void TdlgMass::cChartDblClick() {
  cChart->chart()->zoomReset();
}
