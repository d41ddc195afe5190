/*
 * Builds the main window and takes the Calculate CHN and Calculate Mass commands from the typed
 * fields to the shown results. All constructors end in the one that takes TProgramPlaces, which
 * opens the settings, creates the controls, restores the window's place, opens the log and then
 * loads the element table. A CHN run fills Advice, Candidates and MemoLinesStart together; the
 * advice table and the copy commands read them until the next run replaces them. Bind leads
 * signals to handlers through Guarded, and refusals and short notes meet in ShowNote, which owns
 * the status bar's text and colour.
 */
#include "app/dlg_main.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/advice_controls.h"
#include "app/advice_table.h"
#include "app/clipboard.h"
#include "app/colours.h"
#include "app/dlg_report.h"
#include "app/fonts.h"
#include "app/guarded.h"
#include "app/icons.h"
#include "app/make_widget.h"
#include "app/message_boxes.h"
#include "app/number_field.h"
#include "app/solvent_settings.h"
#include "app/url_label.h"
#include "app/window_places.h"
#include "chem/abbreviations.h"
#include "chem/numbers.h"
#include "fit/other_found.h"
#include "fit/solvate_advisor.h"
#include "fit/solvate_set_fit.h"
#include "isotope/mass_command.h"
#include "report/provenance.h"

namespace {

// The formula field's tooltip: what a formula may hold beside symbols, and the abbreviation
// table in a fixed-pitch block so that its columns stand.
QString FormulaToolTip(const TAtomTable& atoms) {
  QString text =
      "<p>Counts, groups in brackets, a hydrate dot (CuSO4\u00B75H2O), a charge at the end "
      "(SO4^2-, NH4+, [Fe(CN)6]4-), isotope labels ([13C]6H12O6, D) and these "
      "abbreviations:</p><pre>";
  // The lines go into HTML, so a '<' or '&' in one must be escaped or it would be read as markup;
  // the newline counts as a line break because the block is <pre>.
  for (const std::string& line : AbbreviationLines(atoms))
    text += QString::fromStdString(line).toHtmlEscaped() + "\n";
  return text + "</pre>";
}

}  // namespace

namespace {

// A label for a layout to place.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(text);
  return label;
}

// A panel with a raised bevel of one pixel; its children sit inside the bevel.
QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = Make<QFrame>(parent, name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  return panel;
}

// What the fields take, as zelmora-cli's options do.
const TNumberRange kFoundRange = TNumberRange::From(0, 100);
const TNumberRange kCombineWidthRange = TNumberRange::AboveUpTo(0, 1000);
// How long a note of what was done stays in the status bar.
constexpr int kNoteMilliseconds = 6000;

// "/opt/zelmora" becomes "/opt/zelmora/" and a folder that already ends in '/' stays as it is, so
// a second call changes nothing. File names are appended to the result without a separator. An
// empty folder becomes "/", the root.
QString FolderWithSlash(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// Qt's text in the 8-bit encoding of the system's file names, as the standard library and POSIX
// calls take it; the constructor goes the other way with decodeName.
std::string FileName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// Everything in one folder, as a portable copy has it.
TProgramPlaces PlacesIn(const QString& appPath) {
  TProgramPlaces places;
  places.DataFolder = FileName(FolderWithSlash(appPath));
  places.LogFile = places.DataFolder + "log.data";
  return places;
}

// The places of the running program, installed or portable.
TProgramPlaces ProgramPlaces() {
  // access() asks whether the user may write in the program's folder, which is one of the facts
  // the choice of places rests on. getenv gives a null pointer for a variable that is not set, and
  // that is passed on as it is.
  const std::string folder = FileName(FolderWithSlash(QCoreApplication::applicationDirPath()));
  return LocateProgramPlaces(folder, ::access(folder.c_str(), W_OK) == 0,
                             std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

// Puts a newline between lines and none after the last, so as long as no line holds a newline
// itself, line n of the vector is text block n of the memo. bbCopyAnalClick counts on this when it
// turns the cursor's block into a suggestion.
QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) list.append(QString::fromStdString(line));
  return list.join('\n');
}

// The address the link opens: the configured web page, or else the user guide beside the
// program.
QString LinkAddress(const QString& appPath) {
  // `appPath` must end in '/', since the guide's name is appended directly. fromLocalFile makes
  // the path a file URL, which URLLabel1OpenFailed turns back into a plain path for its message.
  const QString page = QStringLiteral(ZELMORA_WEB_PAGE);
  if (!page.isEmpty()) return page;
  return QUrl::fromLocalFile(appPath + QStringLiteral(ZELMORA_GUIDE_FILE)).toString();
}

// What the link opens, as it reads on the status bar.
QString LinkText() {
  // The same test as in LinkAddress; the two must change together, or the caption would name
  // something other than what opens.
  return QStringLiteral(ZELMORA_WEB_PAGE).isEmpty() ? QStringLiteral("User guide")
                                                    : QStringLiteral("Zelmora web page");
}

// Moves the memo's view to its last line, where a command has just written.
void ShowLastLine(QPlainTextEdit* memo) {
  // End alone would leave a long unwrapped line scrolled to its right end; going back to the start
  // of the line shows its beginning.
  memo->moveCursor(QTextCursor::End);
  memo->moveCursor(QTextCursor::StartOfLine);
  memo->ensureCursorVisible();
}

}  // namespace

TdlgMain::TdlgMain(QWidget* parent) : TdlgMain(ProgramPlaces(), parent) {}

TdlgMain::TdlgMain(const QString& appPath, QWidget* parent) : TdlgMain(PlacesIn(appPath), parent) {}

TdlgMain::TdlgMain(const TProgramPlaces& places, QWidget* parent) : QDialog(parent) {
  // Opened before the controls are created, because CreateInputs hands *Settings to
  // TAdviceControls.
  Settings = OpenSettings();
  CreateControls();
  qint64 ignoredRows = 0;
  // The test is whether the store gave a list, not whether the list has rows: a remembered list
  // that is empty still replaces the default one and sets RememberedRows.
  if (const std::optional<std::vector<TSolventRow>> rows =
          RememberedSolventRows(*Settings, &ignoredRows)) {
    ReplaceSolventRows(*rows);
    RememberedRows = true;
  }
  if (ignoredRows > 0)
    AddNote(QString("Only the first %1 remembered solvent rows are listed; the other %2 "
                    "were ignored")
                .arg(kMaxSolventRows)
                .arg(ignoredRows));
  // Laid out now, so that the window's least size is known before it is first shown.
  layout()->activate();
  RestoreWindowPlace(*Settings, "main", this, QSize(750, 450), {Splitter1, Splitter2});
  SaySettingsProblem();
  AppPath = FolderWithSlash(QFile::decodeName(places.DataFolder.c_str()));
  // Needs AppPath, set on the line before, since the guide's address is built from it.
  URLLabel1->SetURL(LinkAddress(AppPath));
  std::string problem;
  // The log is used below even when a problem is reported, so this call must return an object in
  // that case too, not null.
  Log = OpenProgramLog(places, problem);
  if (!problem.empty())
    Log->TellOnFirstEntry(problem, [](const std::string& note) {
      std::fprintf(stderr, "zelmora: %s\n", note.c_str());
    });
  LoadAtoms(FileName(AppPath + "ptable.dat"), Atoms);
  // The tooltip lists the abbreviations with the help of the element table, so it can only be set
  // once LoadAtoms has filled Atoms. If loading throws, the constructor ends there and no window
  // comes to be.
  eEdit->setToolTip(FormulaToolTip(Atoms));
}

TdlgMain::~TdlgMain() {
  // While the base class destructor runs, this class's hideEvent is no longer called, so a window
  // destroyed while visible has to store its place here. One hidden before has already done so in
  // hideEvent.
  if (isVisible()) RememberPlace();
  Log.reset();
  Atoms = TAtomTable();
  ClearCandidates();
}

template <class TSender, class TSignal>
void TdlgMain::Bind(TSender* sender, TSignal signal, void (TdlgMain::*handler)()) {
  // `this` is the context object, so the connection ends with the window. The lambda takes no
  // arguments, which lets a signal that carries one, such as clicked(bool), be bound to a handler
  // without parameters.
  connect(sender, signal, this,
          [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
}

// The order of the steps matters: the panels must exist before the Create methods fill them,
// CreateStatusBar reads the notes of the AdviceControls that CreateInputs made, and the tab order
// and connections at the end need the finished controls.
void TdlgMain::CreateControls() {
  setObjectName("dlgMain");
  setWindowTitle("Zelmora V.1.0");
  setWindowIcon(ApplicationIcon());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setFont(FormFont());
  setSizeGripEnabled(true);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  Splitter1 = Make<QSplitter>(this, "Splitter1");
  Splitter1->setOrientation(Qt::Horizontal);
  Splitter1->setHandleWidth(5);
  Splitter1->setChildrenCollapsible(false);
  Panel1 = MakePanel(Splitter1, "Panel1");
  Panel2 = MakePanel(Splitter1, "Panel2");
  Splitter1->addWidget(Panel1);
  Splitter1->addWidget(Panel2);
  // The results take the width the window gains; the solvent list keeps its own.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Panel4 = MakePanel(this, "Panel4");
  form->addWidget(Splitter1, 1);
  form->addWidget(Panel4);

  CreateInputs();
  CreateSolventList();
  CreateStatusBar();
  // 570 and 175 with the 5 pixel handle make 750, the default width the constructor gives to
  // RestoreWindowPlace.
  Splitter1->setSizes({570, 175});

  // The order of the layout: the inputs row by row, the results, the solvent list and its
  // controls, the link.
  QWidget* const order[] = {eEdit,
                            eC,
                            eH,
                            eN,
                            bbCalcl,
                            eCHN,
                            AdviceControls->bbCopyAnal,
                            cbUseCombine,
                            eThreshold,
                            bbCalcMass,
                            AdviceTable->tvAdvice,
                            mMemo,
                            lvAdds,
                            bbAdd,
                            bbReport,
                            bbCopyCharacterisation,
                            AdviceControls->eTolerance,
                            AdviceControls->eSigma,
                            bbFindFormula,
                            bbExit};
  // Each call links a control to the one before it in the array, so the 20 entries take 19 calls,
  // and moving an entry is enough to move a control in the tab order.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  Bind(bbCalcl, &QPushButton::clicked, &TdlgMain::bbCalclClick);
  Bind(bbCalcMass, &QPushButton::clicked, &TdlgMain::bbCalcMassClick);
  Bind(bbFindFormula, &QPushButton::clicked, &TdlgMain::bbFindFormulaClick);
  Bind(bbReport, &QPushButton::clicked, &TdlgMain::bbReportClick);
  Bind(bbCopyCharacterisation, &QPushButton::clicked, &TdlgMain::bbCopyCharacterisationClick);
  // The casts give the braced list one element type; with TNumberField* and QLineEdit* mixed its
  // type could not be deduced.
  for (QLineEdit* field : {eEdit, static_cast<QLineEdit*>(eC), static_cast<QLineEdit*>(eH),
                           static_cast<QLineEdit*>(eN), eOther})
    connect(field, &QLineEdit::textChanged, this, [this] { UpdateCopyCharacterisation(); });
  Bind(sbCopy, &QToolButton::clicked, &TdlgMain::sbCopyClick);
  Bind(bbAdd, &QPushButton::clicked, &TdlgMain::bbAddClick);
  Bind(pmiSelectall, &QAction::triggered, &TdlgMain::pmiSelectallClick);
  Bind(pmiSelectNone, &QAction::triggered, &TdlgMain::pmiSelectNoneClick);
  Bind(pmiInvert, &QAction::triggered, &TdlgMain::pmiInvertClick);
  Bind(pmiFix, &QAction::triggered, &TdlgMain::pmiFixClick);
  Bind(pmiDelete, &QAction::triggered, &TdlgMain::pmiDeleteClick);
  Bind(pmiReset, &QAction::triggered, &TdlgMain::pmiResetClick);
  Bind(sbUndo, &QToolButton::clicked, &TdlgMain::UndoListChange);
  // WidgetShortcut limits Ctrl+Z to the moments when the list itself has the focus, so the edit
  // fields keep their own undo of typing.
  auto* undo = new QShortcut(QKeySequence::Undo, lvAdds, nullptr, nullptr, Qt::WidgetShortcut);
  Bind(undo, &QShortcut::activated, &TdlgMain::UndoListChange);
  Bind(AdviceControls->bbCopyAnal, &QPushButton::clicked, &TdlgMain::bbCopyAnalClick);
  // Connected by hand because the signal carries an index, which Bind would drop. The index is
  // tested for being negative before it is cast to an unsigned type, and one beyond the present
  // suggestions does nothing.
  connect(AdviceTable, &TAdviceTable::copyRequested, this, [this](int index) {
    Guarded([this, index] {
      if (index >= 0 && static_cast<std::size_t>(index) < Advice.Suggestions.size())
        CopySuggestion(Advice.Suggestions[static_cast<std::size_t>(index)]);
    });
  });
  // Nothing to copy, nothing to click.
  sbCopy->setEnabled(false);
  connect(eCHN, &QLineEdit::textChanged, sbCopy,
          [this](const QString& text) { sbCopy->setEnabled(!text.isEmpty()); });
  // itemChanged also fires when the program itself sets an item. Without the flag, filling the
  // list would store it half built, once for each item.
  connect(lvAdds, &QTableWidget::itemChanged, this, [this] {
    if (!FillingRows) Guarded([this] { RememberRows(); });
  });
  connect(bbExit, &QPushButton::clicked, this, &QWidget::close);
  connect(URLLabel1, &TURLLabel::openFailed, this,
          [this] { Guarded([this] { URLLabel1OpenFailed(); }); });
}

// Fills Panel1 from top to bottom: the formula and found values, the calculated line, then the
// splitter with the advice table and the memo. Widgets get their parent when made, so the layouts
// only place them; the order of the addWidget calls is the order on screen.
void TdlgMain::CreateInputs() {
  auto* panel1Layout = new QVBoxLayout(Panel1);
  panel1Layout->setContentsMargins(3, 1, 3, 1);
  panel1Layout->setSpacing(6);

  // The formula, and below it the observed values with Calculate CHN; the combining group at
  // the right. The width the window gains goes between them.
  auto* topRow = new QHBoxLayout;
  topRow->setSpacing(0);
  panel1Layout->addLayout(topRow);
  auto* formulaColumn = new QVBoxLayout;
  formulaColumn->setContentsMargins(0, 6, 0, 0);
  formulaColumn->setSpacing(6);
  topRow->addLayout(formulaColumn);
  eEdit = Make<QLineEdit>(Panel1, "eEdit");
  eEdit->setPlaceholderText("Formula, e.g. C8H9NO");
  eEdit->setMinimumWidth(322);
  formulaColumn->addWidget(eEdit);

  ObservedRow = new QHBoxLayout;
  ObservedRow->setSpacing(0);
  formulaColumn->addLayout(ObservedRow);
  Label4 = MakeLabel(Panel1, "Label4", "CHN obs.");
  Label4->setMinimumWidth(50);
  ObservedRow->addWidget(Label4);
  // Makes one label and field, stores them in the members passed by reference and appends them to
  // ObservedRow, so the three calls below give C, H, N from left to right.
  const auto observed = [this](const char* labelName, const char* text, const char* editName,
                               QLabel*& label, TNumberField*& edit) {
    label = MakeLabel(Panel1, labelName, text);
    label->setMinimumWidth(10);
    // Empty is "not measured".
    edit = new TNumberField(Panel1, editName, QStringLiteral("Found ") + text, kFoundRange, true);
    edit->SetHelp(
        QStringLiteral("The %1 percentage the analysis found; empty when not measured").arg(text));
    edit->setFixedWidth(39);
    ObservedRow->addWidget(label);
    ObservedRow->addWidget(edit);
    ObservedRow->addSpacing(7);
  };
  observed("Label1", "C", "eC", Label1, eC);
  observed("Label2", "H", "eH", Label2, eH);
  observed("Label3", "N", "eN", Label3, eN);
  ObservedRow->addStretch(1);
  auto* otherRow = new QHBoxLayout;
  otherRow->setSpacing(0);
  formulaColumn->addLayout(otherRow);
  Label10 = MakeLabel(Panel1, "Label10", "Other found");
  Label10->setMinimumWidth(70);
  otherRow->addWidget(Label10);
  eOther = Make<QLineEdit>(Panel1, "eOther");
  eOther->setPlaceholderText("S=9.10; Cl=5.93");
  eOther->setToolTip(
      "Percentages the analysis found of other elements, for the advice: SYMBOL=PERCENT items "
      "separated by blanks or ';'");
  otherRow->addWidget(eOther, 1);
  bbCalcl = Make<QPushButton>(Panel1, "bbCalcl");
  bbCalcl->setText("Calculate CHN");
  bbCalcl->setDefault(true);
  bbCalcl->setFixedSize(103, 25);
  // Added after the stretch, so the button stands at the right end of the row, although eOther, in
  // the row below, is created before it.
  ObservedRow->addWidget(bbCalcl);

  topRow->addStretch(1);
  topRow->addSpacing(40);
  GroupBox1 = Make<QGroupBox>(Panel1, "GroupBox1");
  GroupBox1->setTitle("Combined masses");
  GroupBox1->setFixedWidth(153);
  GroupBox1->setMinimumHeight(57);
  // "Within" and "Da": the field is a width in daltons; the table's "Threshold %" is another
  // number, the pruning threshold.
  auto* combining = new QGridLayout(GroupBox1);
  combining->setContentsMargins(8, 0, 8, 3);
  combining->setHorizontalSpacing(6);
  combining->setVerticalSpacing(1);
  cbUseCombine = Make<QCheckBox>(GroupBox1, "cbUseCombine");
  cbUseCombine->setText("Use");
  cbUseCombine->setChecked(true);
  combining->addWidget(cbUseCombine, 0, 0, 1, 3);
  Label6 = MakeLabel(GroupBox1, "Label6", "Within");
  eThreshold = new TNumberField(GroupBox1, "eThreshold", "Combined masses within",
                                kCombineWidthRange, false);
  eThreshold->setText("0.5");
  eThreshold->SetHelp("Peaks closer than this many daltons are combined into one");
  // The width is read only when peaks are combined.
  connect(cbUseCombine, &QCheckBox::toggled, eThreshold, &TNumberField::SetChecked);
  eThreshold->setFixedWidth(41);
  Label7 = MakeLabel(GroupBox1, "Label7", "Da");
  combining->addWidget(Label6, 1, 0);
  combining->addWidget(eThreshold, 1, 1);
  combining->addWidget(Label7, 1, 2);
  combining->setColumnStretch(3, 1);
  topRow->addWidget(GroupBox1, 0, Qt::AlignTop);

  // The calculated line with its two copy buttons, and the commands at the right.
  auto* calculatedRow = new QHBoxLayout;
  calculatedRow->setSpacing(5);
  panel1Layout->addLayout(calculatedRow);
  Label5 = MakeLabel(Panel1, "Label5", "CHN calc.");
  // 50 + 10 = 60 pixels, the least widths of "CHN obs." and "C" above, so that the calculated line
  // starts about where the found values do.
  Label5->setMinimumWidth(Label4->minimumWidth() + Label1->minimumWidth());
  calculatedRow->addWidget(Label5);
  eCHN = Make<QLineEdit>(Panel1, "eCHN");
  eCHN->setReadOnly(true);
  eCHN->setMinimumWidth(232);
  calculatedRow->addWidget(eCHN);
  sbCopy = Make<QToolButton>(Panel1, "sbCopy");
  sbCopy->setFixedSize(23, 22);
  sbCopy->setAutoRaise(true);
  // A click leaves the focus in the field the user was typing in, and Tab passes the button by.
  sbCopy->setFocusPolicy(Qt::NoFocus);
  sbCopy->setIcon(CopyIcon());
  sbCopy->setToolTip("Copy to Clipboard");
  calculatedRow->addWidget(sbCopy);
  AdviceControls = new TAdviceControls(Panel1, *Settings);
  calculatedRow->addWidget(AdviceControls->bbCopyAnal);
  calculatedRow->addStretch(1);
  CommandsRow = new QHBoxLayout;
  CommandsRow->setSpacing(5);
  bbCalcMass = Make<QPushButton>(Panel1, "bbCalcMass");
  bbCalcMass->setText("Calculate Mass");
  bbCalcMass->setFixedSize(103, 25);
  CommandsRow->addWidget(bbCalcMass);
  calculatedRow->addLayout(CommandsRow);
  for (QLabel* label : {Label4, Label1, Label2, Label3, Label5}) {
    label->setFixedHeight(21);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

  // The advice table above the memo; both take the height the window gains.
  Splitter2 = Make<QSplitter>(Panel1, "Splitter2");
  Splitter2->setOrientation(Qt::Vertical);
  Splitter2->setHandleWidth(5);
  Splitter2->setChildrenCollapsible(false);
  panel1Layout->addWidget(Splitter2, 1);
  AdviceTable = new TAdviceTable(Splitter2);
  AdviceTable->setMinimumHeight(60);
  Splitter2->addWidget(AdviceTable);
  Panel3 = MakePanel(Splitter2, "Panel3");
  Splitter2->addWidget(Panel3);
  // The height they gain is shared one to two, whatever their own preferred heights.
  for (QWidget* pane : {static_cast<QWidget*>(AdviceTable), static_cast<QWidget*>(Panel3)})
    pane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 2);
  // Shown when a run gives advice.
  AdviceTable->hide();
  auto* panel3Layout = new QVBoxLayout(Panel3);
  panel3Layout->setContentsMargins(1, 1, 1, 1);
  mMemo = Make<QPlainTextEdit>(Panel3, "mMemo");
  mMemo->setFont(MemoFont());
  mMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  mMemo->setWordWrapMode(QTextOption::NoWrap);
  mMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mMemo->setMinimumHeight(80);
  // Tab moves on to the next control; the results are never typed into.
  mMemo->setTabChangesFocus(true);
  panel3Layout->addWidget(mMemo);
  TakeAnyLength({eEdit, eC, eH, eN, eThreshold, eCHN});
}

void TdlgMain::CreateStatusBar() {
  Panel4->setMinimumHeight(16);
  auto* panel4Layout = new QHBoxLayout(Panel4);
  panel4Layout->setContentsMargins(4, 1, 16, 1);
  panel4Layout->setSpacing(8);
  lStatus = Make<QLabel>(Panel4, "lStatus");
  // Notes hold formulas, paths and typed text; as plain text a '<' in them is shown and not taken
  // for markup.
  lStatus->setTextFormat(Qt::PlainText);
  // A long note (a settings file's path) is cut at the window's edge, whole in its tooltip,
  // and never widens the window.
  lStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  panel4Layout->addWidget(lStatus, 1);
  sbUndo = Make<QToolButton>(Panel4, "sbUndo");
  sbUndo->setText("Undo");
  sbUndo->setAutoRaise(true);
  sbUndo->setFixedHeight(14);
  sbUndo->setFocusPolicy(Qt::NoFocus);
  sbUndo->hide();
  panel4Layout->addWidget(sbUndo);
  URLLabel1 = Make<TURLLabel>(Panel4, "URLLabel1");
  // The link reads whole and stands still: a text that scrolls is cut mid-word most of the
  // time and draws the eye from the results.
  URLLabel1->SetCaption(LinkText());
  URLLabel1->SetDelay(500);
  URLLabel1->SetAnimate(false);
  // The width is measured from the caption and then fixed, so another caption needs a new
  // measurement. The 4 pixels are room beside the text.
  URLLabel1->setFixedSize(URLLabel1->fontMetrics().horizontalAdvance(LinkText()) + 4, 14);
  URLLabel1->setToolTip("Open the user guide in a browser");
  panel4Layout->addWidget(URLLabel1);
  // Remembered values that could not be used, until the user does something else.
  if (!AdviceControls->Notes.isEmpty()) ShowNote(AdviceControls->Notes.join(' '), TNote::Refused);
}

// Both results of a run go together, so that suggestions never stand beside the candidates of
// another run.
void TdlgMain::ClearCandidates() {
  Candidates.clear();
  Advice = {};
}

void TdlgMain::ShowAdviceTable() {
  AdviceTable->ShowAdvice(Advice, AdviceControls->Options().Tolerance);
  const bool shown = !Advice.Suggestions.empty();
  // The table's contents are refreshed above in any case; only a change between shown and hidden
  // goes on from here.
  if (shown == AdviceTable->isVisible()) return;
  AdviceTable->setVisible(shown);
  if (!shown || AdviceTableDivided) return;
  // The first time: as the user left it, else room for the verdict and five rows.
  AdviceTableDivided = true;
  if (RestoreSplitter(*Settings, "main", 1, Splitter2)) return;
  const int table = AdviceTable->PreferredHeight(5);
  const int total = Splitter2->height() - Splitter2->handleWidth();
  // The table gets what it prefers but at most half, the memo the rest but at least half. With a
  // total of 400, a preferred 120 gives 120 and 280, and a preferred 260 gives 200 and 200.
  Splitter2->setSizes({std::min(table, total / 2), std::max(total - table, total / 2)});
}

void TdlgMain::RememberPlace() {
  // The division of the results is the user's only while the advice table shows.
  RememberWindowPlace(*Settings, "main", this,
                      {Splitter1, AdviceTableDivided ? Splitter2 : nullptr});
}

void TdlgMain::hideEvent(QHideEvent* event) {
  // A spontaneous event comes from the window system, as when the window is minimised, and is no
  // reason to store the place; closing the window or hiding it from the program is.
  if (!event->spontaneous()) Guarded([this] { RememberPlace(); });
  QDialog::hideEvent(event);
}

void TdlgMain::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!Shown && !event->spontaneous()) {
    // Set before FormShow runs, so that a further show event during it cannot start it a second
    // time. Later shows, and those from the window system, skip it.
    Shown = true;
    Guarded([this] { FormShow(); });
  }
}

void TdlgMain::keyPressEvent(QKeyEvent* event) {
  // Accepting the event here keeps it from QDialog, whose handler would reject the dialog and so
  // close the window. Other keys go on to QDialog, Enter among them, which it turns into a click
  // of the default button.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TdlgMain::SaySettingsProblem() {
  // The flag is set only once a problem has been found, so calls made while the store works keep
  // testing it, and a problem that arises later is still said.
  if (SettingsProblemSaid) return;
  const QString problem = SettingsProblem(*Settings);
  if (problem.isEmpty()) return;
  SettingsProblemSaid = true;
  AddNote(problem);
}

void TdlgMain::AddNote(const QString& note) {
  // Joins the new note to the text already shown, with a blank between. The joined text counts as
  // a refusal, so no timer removes it, and the timer of an earlier note finds a newer number and
  // leaves it alone.
  const QString shown = lStatus->text();
  ShowNote(shown.isEmpty() ? note : shown + ' ' + note, TNote::Refused);
}

void TdlgMain::bbCopyAnalClick() {
  if (const TSuggestion* chosen =
          ChosenSuggestion(Advice, mMemo->textCursor().blockNumber() - MemoLinesStart,
                           AdviceTable->CurrentSuggestion()))
    CopySuggestion(*chosen);
}

void TdlgMain::CopySuggestion(const TSuggestion& suggestion) {
  const QString formula = QString::fromStdString(suggestion.Formula);
  // Only a suggestion outside the tolerance brings up the question, and a refusal leaves the
  // clipboard as it was. The button and the advice table both come through here, so neither can go
  // round the question.
  if (!suggestion.WithinTolerance &&
      !AskBox(formula + " is not within the tolerance of the found values (Tol. " +
                  AdviceControls->eTolerance->text() +
                  " %): a journal would not accept its analysis. Copy its sentence anyway?",
              "Copy anyway")) {
    ShowNote("Not copied: " + formula + " is not within the tolerance", TNote::Refused);
    return;
  }
  Copy(QString::fromStdString(suggestion.Journal));
}

void TdlgMain::Copy(const QString& text) {
  CopyChemicalText(text);
  ShowNote("Copied: " + text, TNote::Done);
}

void TdlgMain::sbCopyClick() {
  Copy(eCHN->text());
}

void TdlgMain::RefuseField(const QString& problem) {
  ShowNote("Not calculated: " + problem, TNote::Refused);
  // The field is found by its message: the first number field whose present Problem() is the same
  // text gets the focus. A problem from elsewhere, such as the text of eOther, may match none, and
  // then only the note is shown.
  for (TNumberField* field : findChildren<TNumberField*>()) {
    if (field->Problem() == problem) {
      field->setFocus();
      field->selectAll();
      break;
    }
  }
}

void TdlgMain::ShowNote(const QString& text, TNote kind) {
  lStatus->setText(text);
  lStatus->setToolTip(text);
  QPalette palette = lStatus->palette();
  // The colour is set for both kinds, or a "Copied" after a refusal would keep the error colour.
  palette.setColor(QPalette::WindowText, kind == TNote::Refused
                                             ? kErrorColour
                                             : Panel4->palette().color(QPalette::WindowText));
  lStatus->setPalette(palette);
  // Suppose note 4 is a "Copied" and note 5 appears three seconds later: when the timer of note 4
  // fires it compares 4 with 5 and leaves the newer text. A refusal starts no timer at all.
  const int number = ++NoteNumber;
  if (kind == TNote::Done) {
    QTimer::singleShot(kNoteMilliseconds, lStatus, [this, number] {
      if (number == NoteNumber) lStatus->clear();
    });
  }
}

void TdlgMain::bbCalclClick() {
  // All the checks come before anything is cleared, so a refused run leaves the memo, the advice
  // and the calculated line of the last run as they were.
  const QString problem = FirstProblem({eC, eH, eN});
  if (!problem.isEmpty()) return RefuseField(problem);
  if (const QString advice = AdviceControls->Problem(); !advice.isEmpty())
    return RefuseField(advice);
  const TOtherFoundReading others = ReadOtherFound(eOther->text().toStdString(), Atoms);
  if (!others.Problem.empty()) return RefuseField(QString::fromStdString(others.Problem));
  TAdviceOptions options = AdviceControls->Options();
  options.OtherFound = others.Values;
  const std::vector<TSolventRow> rows = SolventRows();
  // A held amount is passed on only when FixedRow finds its solvent for these rows; the others
  // stay in FixedAmounts and can count again in a later run.
  for (const TFixedAmount& fixed : FixedAmounts)
    if (FixedRow(rows, fixed.Solvent, Atoms)) options.Fixed.push_back(fixed);
  lStatus->clear();
  mMemo->clear();
  ClearCandidates();
  // The values go on as typed text, not as numbers, so an empty field stays different from a found
  // 0.
  const TCHNInput input{eEdit->text().toStdString(), eC->text().toStdString(),
                        eH->text().toStdString(), eN->text().toStdString()};
  const TCHNResult result =
      CalculateCHNWithAdvice(Atoms, input, rows, options, &Advice, &Candidates);
  std::vector<std::string> memo = result.Notes;
  // With 2 notes the first result line is block 2, counted from 0. This holds only while each note
  // is a single line and the notes come before the lines.
  MemoLinesStart = static_cast<int>(result.Notes.size());
  memo.insert(memo.end(), result.Lines.begin(), result.Lines.end());
  mMemo->setPlainText(JoinLines(memo));
  ShowAdviceTable();
  AdviceControls->bbCopyAnal->setEnabled(!Advice.Suggestions.empty());
  // A failed run leaves no figures of an earlier formula to be copied for this one.
  eCHN->setText(result.CHNText ? QString::fromStdString(*result.CHNText) : QString());
  // Shown last, because the box waits for the user: by then the memo, the table and the calculated
  // line already belong to this run.
  if (result.Fault) ShowExceptionMessage(QString::fromStdString(*result.Fault));
}

void TdlgMain::bbCalcMassClick() {
  if (const QString problem = eThreshold->Problem(); !problem.isEmpty())
    return RefuseField(problem);
  lStatus->clear();
  const TMassInput input{eEdit->text().toStdString(), cbUseCombine->isChecked(),
                         eThreshold->text().toStdString()};
  // The lines of this command are appended below what the memo holds, so the blocks of an earlier
  // CHN run keep their numbers and MemoLinesStart stays right for bbCopyAnalClick.
  const TMassResult result = CalculateMass(Atoms, input, *Log);
  // What the formula reading left out, where the command writes its lines; the pattern window
  // repeats it above its table.
  for (const std::string& note : result.Notes) mMemo->appendPlainText(QString::fromStdString(note));
  if (result.MainMemoLine) mMemo->appendPlainText(QString::fromStdString(*result.MainMemoLine));
  if (!result.Notes.empty() || result.MainMemoLine) ShowLastLine(mMemo);
  // A result with a line for the main memo is complete with it: neither the fault box nor the
  // pattern window follows. Only a result with neither such a line nor a fault reaches
  // ShowPatternWindow.
  if (result.MainMemoLine) return;
  if (result.Fault) {
    ShowExceptionMessage(QString::fromStdString(*result.Fault));
    return;
  }
  ShowPatternWindow(input, result);
}

TProvenance TdlgMain::ProgramProvenance() const {
  TProvenance provenance;
  provenance.Program = std::string("Zelmora ") + ZELMORA_VERSION;
  // The same path the constructor loaded Atoms from, so the provenance names the table the results
  // were computed with.
  provenance.TableFile = FileName(AppPath + "ptable.dat");
  provenance.TableSources = TableSources(provenance.TableFile);
  return provenance;
}

void TdlgMain::bbReportClick() {
  TdlgReport dlgReport(Atoms, FileName(AppPath + "ptable.dat"), this);
  // exec() returns only when the report window is closed, so the dialog can live on the stack and
  // use Atoms, which the main window owns.
  dlgReport.exec();
}

void TdlgMain::URLLabel1OpenFailed() {
  const QUrl address(URLLabel1->URL());
  const QString where = address.isLocalFile() ? address.toLocalFile() : address.toString();
  ShowNoticeBox(QStringLiteral("No browser could be started to show the ") +
                (address.isLocalFile() ? "user guide" : "web page") +
                ". Open it in a browser of your choice:\n" + where);
}
