// The main window: Calculate CHN from its fields and its default button, the solvent list's
// menu, the copy button, and a floating-point fault inside a handler.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>

#include "../cli/run_cli.h"
#include "app/advice_controls.h"
#include "app/advice_table.h"
#include "app/dlg_add_mol.h"
#include "app/dlg_mass.h"
#include "app/fonts.h"
#include "app/icons.h"
#include "app/url_label.h"
#include "chem/chn_command.h"
#include "fit/solvate_advisor.h"
#include "ui_driver.h"

namespace {

// What `zelmora-cli chn` prints for an input: on success the notes on stderr, the calculated
// line and the memo's lines on stdout; on an input error the notes and the message on stderr.
// The window shows the notes above the lines.
struct TCliChn {
  QString CHNText;
  QStringList Lines;
};

TCliChn CliChn(const std::string& formula, const std::string& c, const std::string& h,
               const std::string& n) {
  std::vector<std::string> args{"chn", formula};
  for (const auto& [flag, value] : {std::pair{"-C", c}, {"-H", h}, {"-N", n}})
    if (!value.empty()) args.insert(args.end(), {flag, value});
  const TCliRun run = RunCli(args);
  // Its stderr lines, without the program's name in front.
  QStringList err = QString::fromStdString(run.Err).split('\n');
  err.removeLast();
  for (QString& line : err) line.remove(QRegularExpression("^zelmora-cli: "));
  TCliChn result;
  if (run.Status == 0) {
    result.Lines = QString::fromStdString(run.Out).split('\n');
    result.Lines.removeLast();  // the text ends in a line break
    result.CHNText = result.Lines.takeFirst();
    result.Lines = err + result.Lines;
  } else {
    result.Lines = err;
  }
  return result;
}

void Type(QLineEdit* edit, const std::string& text) {
  edit->clear();
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// The edit field Enter is pressed in, by its name; nullptr for a click on the button.
using TEditMember = const char*;

class CalculateChnTest : public MainWindowTest {
 protected:
  void Fill(const std::string& formula, const std::string& c, const std::string& h,
            const std::string& n) {
    Type(Window->eEdit, formula);
    Type(Window->eC, c);
    Type(Window->eH, h);
    Type(Window->eN, n);
  }
  // Runs Calculate CHN with the button, or with Enter in the edit field `enterIn`.
  void Run(TEditMember enterIn = nullptr) {
    if (enterIn == nullptr)
      QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
    else
      QTest::keyClick(Window->findChild<QLineEdit*>(enterIn), Qt::Key_Return);
  }
  bool MemoHasCandidateTable() const {
    return MemoLines().filter(QRegularExpression("^Composition_+CHN_+Deviation$")).size() == 1;
  }
};

TEST_F(CalculateChnTest, MemoAndCalculatedLineAreTheCommandLinePrograms) {
  const struct {
    std::string Formula, C, H, N;
    TEditMember EnterIn;  // nullptr: a click on the button
    bool CandidateTable;
  } cases[] = {
      {"C6H6", "", "", "", nullptr, false},
      {"C8H9NO", "66.65", "6.99", "9.72", "eEdit", true},
      {"C2(H2O)3N", "20", "6", "", "eC", false},
      {"Ca(OH)2", "", "2.5", "", "eH", false},
      {"CH3CN", "", "", "30", "eN", false},
      {"C10H14N2", "70.1", "8.9", "16.2", "eThreshold", true},
      {"K4[Fe(CN)6]*3H2O", "", "", "", nullptr, false},
      {"SO4 2-", "", "", "", nullptr, false},
      {"Pd(OAc)2", "21", "", "", nullptr, false},
      {"CuSO4\xC2\xB7"
       "5H2O",
       "", "20", "", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    Fill(c.Formula, c.C, c.H, c.N);
    Run(c.EnterIn);
    const TCliChn expected = CliChn(c.Formula, c.C, c.H, c.N);
    EXPECT_EQ(MemoLines(), expected.Lines);
    EXPECT_EQ(Window->eCHN->text(), expected.CHNText);
    EXPECT_EQ(MemoHasCandidateTable(), c.CandidateTable);
  }
  EXPECT_TRUE(Watcher.Boxes().empty());
}

TEST_F(CalculateChnTest, TheFormulaFieldsTooltipListsTheAbbreviations) {
  const QString tip = Window->eEdit->toolTip();
  for (const char* line : {"Me     CH3         methyl", "OAc    C2H3O2      acetate",
                           "Cp*    C10H15      pentamethylcyclopentadienyl",
                           "Pr     C3H7        propyl (also praseodymium: "})
    EXPECT_TRUE(tip.contains(line)) << line;
  EXPECT_TRUE(tip.contains("[13C]6H12O6"));
}

TEST_F(CalculateChnTest, TheMemosFontGivesEveryCharacterOneCellSoTheTableLinesUp) {
  const QFontMetrics metrics(Window->mMemo->font());
  for (const char* text : {"i", "W", ".", "_", " ", "0"})
    EXPECT_EQ(metrics.horizontalAdvance(text), metrics.horizontalAdvance("m")) << text;
}

TEST_F(CalculateChnTest, AFailedRunShowsOnlyItsMessageAndEmptiesTheCalculatedLine) {
  Fill("C6H6", "", "", "");
  Run();
  const QString benzene = "CHN calc.: C: 92.26; H: 7.74; N: 0.00;";
  ASSERT_EQ(Window->eCHN->text(), benzene);
  const struct {
    std::string Formula;
    QStringList Message;
  } cases[] = {
      {"(H2O", {"Please, check brackets!"}},
      {"2H2O", {"Number of fragments should follow the fragment! For hydrogen-2 write [2H]."}},
      {"CH3Xx", {"Undefined atom: X", "Undefined atom: x"}},
      {"", {"The formula has no atoms: there is nothing to calculate!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    Fill(c.Formula, "50", "5", "5");
    Run("eN");
    EXPECT_EQ(MemoLines(), c.Message);
    // Nothing of benzene is left to be copied as this formula's result.
    EXPECT_EQ(Window->eCHN->text(), "");
    EXPECT_FALSE(Window->sbCopy->isEnabled());
    EXPECT_FALSE(Window->AdviceControls->bbCopyAnal->isEnabled());
    EXPECT_FALSE(Window->AdviceTable->isVisible());
    EXPECT_TRUE(Window->Candidates.empty());
    Fill("C6H6", "", "", "");
    Run();
    ASSERT_EQ(Window->eCHN->text(), benzene);
  }
}

TEST_F(CalculateChnTest, EveryRowStartsCheckedAndSelectNoneLeavesTheSearchNoSolvent) {
  EXPECT_EQ(Checks(), std::vector<bool>(11, true));
  ChooseFromMenu(Window->pmiSelectNone);
  EXPECT_EQ(Checks(), std::vector<bool>(11, false));

  Fill("C8H9NO", "66.65", "6.99", "9.72");
  Run();
  // Without a solvent there is no table: the delta lines, then the advice of the compound
  // alone.
  const TCHNInput input{"C8H9NO", "66.65", "6.99", "9.72"};
  const TCHNResult alone = CalculateCHN(Window->Atoms, input);
  QStringList expected;
  for (const std::string& line : alone.Lines) expected.append(QString::fromStdString(line));
  for (const std::string& line : AdviseSolvates(Window->Atoms, input, {}).Lines)
    expected.append(QString::fromStdString(line));
  EXPECT_EQ(MemoLines(), expected);
  EXPECT_FALSE(MemoHasCandidateTable());
  EXPECT_TRUE(Window->Candidates.empty());

  ChooseFromMenu(Window->pmiSelectall);
  EXPECT_EQ(Checks(), std::vector<bool>(11, true));
  Run();
  EXPECT_TRUE(MemoHasCandidateTable());
  EXPECT_FALSE(Window->Candidates.empty());
}

TEST_F(CalculateChnTest, InvertFlipsEveryRowAndTwiceRestoresThem) {
  for (int r = 0; r < Window->lvAdds->rowCount(); ++r)
    Window->lvAdds->item(r, 0)->setCheckState(r == 0 || r == 2 ? Qt::Checked : Qt::Unchecked);
  std::vector<bool> first(11, false);
  first[0] = first[2] = true;
  std::vector<bool> inverted(11, true);
  inverted[0] = inverted[2] = false;
  ASSERT_EQ(Checks(), first);
  ChooseFromMenu(Window->pmiInvert);
  EXPECT_EQ(Checks(), inverted);
  ChooseFromMenu(Window->pmiInvert);
  EXPECT_EQ(Checks(), first);
}

TEST_F(CalculateChnTest, CopyPutsTheCalculatedLineOnTheClipboardAndSaysSo) {
  // Nothing calculated, nothing to copy.
  EXPECT_FALSE(Window->sbCopy->isEnabled());
  Fill("C6H6", "", "", "");
  Run();
  ASSERT_TRUE(Window->sbCopy->isEnabled());
  QTest::mouseClick(Window->sbCopy, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "CHN calc.: C: 92.26; H: 7.74; N: 0.00;");
  EXPECT_EQ(Window->lStatus->text(), "Copied: CHN calc.: C: 92.26; H: 7.74; N: 0.00;");
}

TEST_F(CalculateChnTest, AFloatingPointFaultShowsItsMessageAndTheWindowGoesOn) {
  // 1e-310 % is a denormal fraction: the delta's division by it overflows.
  Fill("C6H6", "1e-310", "", "");
  Run();
  ASSERT_EQ(Watcher.Boxes().size(), 1u);
  EXPECT_EQ(Watcher.Boxes()[0].Caption, "Zelmora");
  EXPECT_EQ(Watcher.Boxes()[0].Text, "Floating point overflow");
  EXPECT_EQ(Watcher.Boxes()[0].Icon, QMessageBox::Critical);
  // The lines written before the fault stay.
  EXPECT_EQ(MemoLines(), (QStringList{"Calculated (C6 H6 ): ", "  C: 92.26; H: 7.74; ",
                                      "Molecular Weight: 78.114", "Monoisotopic Mass: 78.0470"}));
  EXPECT_EQ(Window->eCHN->text(), "CHN calc.: C: 92.26; H: 7.74; N: 0.00;");

  Watcher.Clear();
  Fill("CH4", "", "", "");
  Run();
  EXPECT_TRUE(Watcher.Boxes().empty());
  EXPECT_EQ(Window->eCHN->text(), "CHN calc.: C: 74.87; H: 25.13; N: 0.00;");
}

// The keyboard and the layout as a person meets them.
class MainWindowUseTest : public CalculateChnTest {};

TEST_F(MainWindowUseTest, SpaceTogglesTheRowsBoxFromEitherColumn) {
  QTableWidget* list = Window->lvAdds;
  list->setFocus();
  for (const int column : {0, 1}) {
    SCOPED_TRACE(column);
    list->setCurrentCell(3, column);
    ASSERT_EQ(list->item(3, 0)->checkState(), Qt::Checked);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->item(3, 0)->checkState(), Qt::Unchecked);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->item(3, 0)->checkState(), Qt::Checked);
  }
  // Only the current row changes.
  list->setCurrentCell(5, 1);
  QTest::keyClick(list, Qt::Key_Space);
  std::vector<bool> expected(11, true);
  expected[5] = false;
  EXPECT_EQ(Checks(), expected);
}

// Tab walks the controls in the order of the layout and passes through the solvent list in
// one step; the arrows move inside the list.
TEST_F(MainWindowUseTest, TabFromTheFormulaReachesAddThroughTheSolventListInOneStep) {
  Fill("C8H9NO", "66.65", "6.99", "9.72");
  Run();
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  Window->eEdit->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return Window->eEdit->hasFocus(); }));
  QStringList visited;
  for (int i = 0; i < 20 && !Window->bbAdd->hasFocus(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.append(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(visited,
            (QStringList{"eC", "eH", "eN", "bbCalcl", "eCHN", "bbCopyAnal", "cbUseCombine",
                         "eThreshold", "bbCalcMass", "tvAdvice", "mMemo", "lvAdds", "bbAdd"}));
  // Then the rest of the panel, row by row.
  QStringList rest;
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    rest.append(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(rest, (QStringList{"bbReport", "bbCopyCharacterisation", "eTolerance", "eSigma",
                               "bbFindFormula", "bbExit"}));

  QTableWidget* list = Window->lvAdds;
  list->setFocus();
  list->setCurrentCell(0, 0);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_TRUE(list->hasFocus());
}

// Delete (the key or the menu) and Reset to defaults can be undone, with Ctrl+Z in the list or
// Undo in the status bar; Reset asks first.
TEST_F(MainWindowUseTest, DeleteAndResetAreUndoneAndResetAsksFirst) {
  QTableWidget* list = Window->lvAdds;
  const std::vector<TSolventRow> start = Window->SolventRows();
  const auto names = [&] {
    QStringList shown;
    for (const TSolventRow& row : Window->SolventRows())
      shown.append(QString::fromStdString(row.Name) + (row.Checked ? "+" : "-"));
    return shown;
  };
  list->item(1, 0)->setCheckState(Qt::Unchecked);
  const QStringList before = names();
  list->setFocus();
  list->setCurrentCell(4, 1);  // DMF
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(list->rowCount(), 10);
  EXPECT_FALSE(names().contains("DMF+"));
  EXPECT_TRUE(Window->sbUndo->isVisible());
  QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(names(), before);
  EXPECT_FALSE(Window->sbUndo->isVisible());

  // Reset asks; Cancel leaves the list.
  Watcher.AnswerQuestionsWith(QMessageBox::Cancel);
  ChooseFromMenu(Window->pmiReset);
  ASSERT_EQ(Watcher.Boxes().size(), 1u);
  EXPECT_EQ(Watcher.Boxes()[0].Icon, QMessageBox::Question);
  EXPECT_EQ(names(), before);
  Watcher.AnswerQuestionsWith(QMessageBox::Ok);
  ChooseFromMenu(Window->pmiReset);
  EXPECT_EQ(names(), QStringList(before).replaceInStrings("Benzene-", "Benzene+"));
  ASSERT_TRUE(Window->sbUndo->isVisible());
  QTest::mouseClick(Window->sbUndo, Qt::LeftButton);
  EXPECT_EQ(names(), before);
  EXPECT_TRUE(Window->lStatus->text().startsWith("Undone: Reset to defaults"));
  // What the undo brought back is remembered.
  EXPECT_EQ(RememberedSolventRows(*OpenSettings())->size(), start.size());
}

// A click on a row leaves the list where it is, and a name too long for its column is shown
// whole as a tooltip.
TEST_F(MainWindowUseTest, TheSolventListStaysStillAndShowsCutNamesWhole) {
  QTableWidget* list = Window->lvAdds;
  // Enough rows for a vertical scroll bar.
  const QSignalBlocker quiet(list);
  for (int i = 0; i < 30; ++i) {
    list->insertRow(0);
    list->setItem(0, 0, new QTableWidgetItem("Row"));
    list->item(0, 0)->setCheckState(Qt::Checked);
    list->setItem(0, 1, new QTableWidgetItem("CH2O"));
  }
  ASSERT_TRUE(WaitUntil([&] { return list->verticalScrollBar()->isVisible(); }));
  for (const int column : {1, 0, 1}) {
    const QRect cell = list->visualRect(list->model()->index(3, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      cell.center() + QPoint(cell.width() / 3, 0));
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0) << column;
    EXPECT_EQ(list->visualRect(list->model()->index(3, column)), cell) << column;
  }
  list->item(0, 0)->setText("Ethyl acetate with a long name");
  const QRect cell = list->visualRect(list->model()->index(0, 0));
  QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(list->viewport(), &help);
  EXPECT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }, 2000));
  EXPECT_EQ(QToolTip::text(), "Ethyl acetate with a long name");
  QToolTip::hideText();
}

TEST_F(MainWindowUseTest, TabLeavesTheMemoWithoutTypingIntoIt) {
  Fill("C6H6", "", "", "");
  Run();
  const QString text = Window->mMemo->toPlainText();
  Window->mMemo->setFocus();
  ASSERT_TRUE(Window->mMemo->hasFocus());
  QTest::keyClick(Window->mMemo, Qt::Key_Tab);
  EXPECT_FALSE(Window->mMemo->hasFocus());
  EXPECT_EQ(Window->mMemo->toPlainText(), text);
}

TEST_F(MainWindowUseTest, AFormulaOfFortyThousandAtomsIsPastedWhole) {
  // 10 000 × C1H2N1O1 repeated, read back as C10000H20000N10000O10000.
  QString formula;
  for (int i = 0; i < 10000; ++i) formula += "CH2NO";
  ASSERT_GT(formula.size(), 32767);
  QApplication::clipboard()->setText(formula);
  Window->eEdit->clear();
  Window->eEdit->setFocus();
  QTest::keyClick(Window->eEdit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Window->eEdit->text().size(), formula.size());
  Run();
  EXPECT_EQ(MemoLines().value(0), "Calculated (C10000 H20000 N10000 O10000 ): ");
  for (QLineEdit* edit : {Window->eC, Window->eH, Window->eN, Window->eThreshold})
    EXPECT_GT(edit->maxLength(), 32767) << edit->objectName().toStdString();
}

TEST_F(MainWindowUseTest, TheSplitterNeverCoversAControl) {
  for (const int by : {-600, 600}) {
    SCOPED_TRACE(by);
    // Drag the handle far to the left or the right.
    QSplitterHandle* handle = Window->Splitter1->handle(1);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + QPoint(by / 2, 0));
    QTest::mouseMove(handle, from + QPoint(by, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(by, 0));
    QTest::qWait(10);
    // Every control of each panel lies inside the panel's bevel.
    const QRect panel1Needs = Window->GroupBox1->geometry().united(Window->bbCalcMass->geometry());
    EXPECT_TRUE(Window->Panel1->contentsRect().contains(panel1Needs)) << Window->Panel1->width();
    EXPECT_TRUE(Window->Panel2->contentsRect().contains(Window->bbExit->geometry()))
        << Window->Panel2->width();
    EXPECT_TRUE(Window->Panel2->contentsRect().contains(Window->bbAdd->geometry()));
  }
}

// Every named control of `window` that is meant to be seen is shown and lies whole inside
// its parent.
void ExpectEveryControlInside(const QWidget* window) {
  for (const QWidget* child : window->findChildren<QWidget*>()) {
    if (child->objectName().isEmpty() || child->isWindow() || !child->isVisibleTo(window)) continue;
    SCOPED_TRACE(child->objectName().toStdString());
    EXPECT_TRUE(child->parentWidget()->rect().contains(child->geometry()))
        << child->geometry().right() << " " << child->parentWidget()->width();
  }
}

TEST_F(MainWindowUseTest, TheWindowOpensAtItsSizeAndTheResultsTakeWhatItGains) {
  EXPECT_EQ(Window->size(), QSize(750, 450));
  EXPECT_FALSE(Window->minimumSize() == Window->maximumSize());
  ExpectEveryControlInside(Window.get());
  // Without advice there is no table: the memo has the room.
  EXPECT_FALSE(Window->AdviceTable->isVisible());
  Fill("C8H9NO", "66.65", "6.99", "9.72");
  Run();
  ASSERT_TRUE(Window->AdviceTable->isVisible());
  ExpectEveryControlInside(Window.get());
  const QSize memo = Window->mMemo->size();
  const QSize table = Window->AdviceTable->tvAdvice->size();
  const QSize list = Window->lvAdds->size();
  const QSize formula = Window->eEdit->size();

  Window->resize(1100, 700);
  ASSERT_TRUE(WaitUntil([&] { return Window->mMemo->width() > memo.width(); }));
  // The width goes to the results, the height to the table, the memo and the solvent list.
  EXPECT_EQ(Window->mMemo->width(), memo.width() + 350);
  EXPECT_EQ(Window->AdviceTable->tvAdvice->width(), table.width() + 350);
  EXPECT_GT(Window->mMemo->height(), memo.height() + 100);
  EXPECT_GT(Window->AdviceTable->tvAdvice->height(), table.height() + 50);
  EXPECT_EQ(Window->mMemo->height() + Window->AdviceTable->tvAdvice->height(),
            memo.height() + table.height() + 250);
  EXPECT_EQ(Window->lvAdds->height(), list.height() + 250);
  EXPECT_EQ(Window->eEdit->size(), formula);
  ExpectEveryControlInside(Window.get());
  // The memo never wraps: a long line scrolls.
  EXPECT_EQ(Window->mMemo->lineWrapMode(), QPlainTextEdit::NoWrap);

  // The size and the divisions are there at the next start.
  Window->Splitter1->setSizes({800, 295});
  Window->Splitter2->setSizes({300, 250});
  const QList<int> sizes = Window->Splitter1->sizes();
  const QList<int> results = Window->Splitter2->sizes();
  Window.reset();
  Window = std::make_unique<TdlgMain>(Folder.Path());
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  EXPECT_EQ(Window->size(), QSize(1100, 700));
  EXPECT_EQ(Window->Splitter1->sizes(), sizes);
  Fill("C8H9NO", "66.65", "6.99", "9.72");
  Run();
  // Within the pixels the table's first showing moves the handle by.
  ASSERT_EQ(Window->Splitter2->sizes().size(), 2);
  EXPECT_NEAR(Window->Splitter2->sizes()[0], results[0], 5);
  EXPECT_NEAR(Window->Splitter2->sizes()[1], results[1], 5);
}

TEST_F(MainWindowUseTest, TheLinkAndTheStatusNoteShareTheBottomPanel) {
  EXPECT_TRUE(Window->Panel4->geometry().contains(
      Window->URLLabel1->geometry().translated(Window->Panel4->pos())));
  EXPECT_EQ(Window->Panel4->y() + Window->Panel4->height(), Window->height());
  EXPECT_GE(Window->URLLabel1->x(), Window->lStatus->geometry().right());
}

TEST_F(MainWindowUseTest, TheUseBoxSitsInsideItsGroupClearOfTheRowBelow) {
  const QRect inside = Window->GroupBox1->contentsRect();
  const QRect use = Window->cbUseCombine->geometry();
  EXPECT_TRUE(inside.contains(use));
  for (const QWidget* below :
       std::initializer_list<const QWidget*>{Window->Label6, Window->eThreshold, Window->Label7}) {
    EXPECT_TRUE(inside.contains(below->geometry())) << below->objectName().toStdString();
    EXPECT_FALSE(use.intersects(below->geometry())) << below->objectName().toStdString();
  }
}

TEST_F(MainWindowUseTest, TheFormulaFieldSaysWhatGoesIntoIt) {
  EXPECT_EQ(Window->eEdit->placeholderText(), "Formula, e.g. C8H9NO");
}

// The pixels of an icon at 16 px, to compare two icons by what they show.
QImage Pixels(const QIcon& icon) {
  return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(MainWindowUseTest, EveryWindowAndBoxHasTheProgramsFontAndIcon) {
  const QFont form = FormFont();
  const auto expectForm = [&](const QFont& font, const char* what) {
    EXPECT_EQ(font.family(), form.family()) << what;
    EXPECT_EQ(font.pixelSize(), 11) << what;
  };
  expectForm(QApplication::font(), "application");
  expectForm(QApplication::font(Window->pmMenu), "menu");
  expectForm(Window->pmMenu->font(), "menu");
  expectForm(QToolTip::font(), "tooltip");
  expectForm(Window->bbCalcl->font(), "button");
  QMessageBox box;
  expectForm(box.font(), "message box");
  // The memos keep their fixed-pitch font.
  EXPECT_TRUE(QFontInfo(Window->mMemo->font()).fixedPitch());

  const QImage icon = Pixels(ApplicationIcon());
  EXPECT_EQ(Pixels(QApplication::windowIcon()), icon);
  EXPECT_EQ(Pixels(Window->windowIcon()), icon);
  EXPECT_EQ(Pixels(box.windowIcon()), icon);
  TdlgMass pattern(Window.get());
  EXPECT_EQ(Pixels(pattern.windowIcon()), icon);
  TdlgAddMol add(Window->Atoms, *Window->Log, Window.get());
  EXPECT_EQ(Pixels(add.windowIcon()), icon);
}

}  // namespace
