// The main window: Calculate CHN from its fields and its default button, the solvent list's
// menu, the copy button, and a floating-point fault inside a handler.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "../cli/run_cli.h"
#include "chem/chn_command.h"
#include "ui_driver.h"

namespace {

// What `zelmora-cli chn` prints for an input: on success the calculated line, then the memo's
// lines; on an input error the message on stderr.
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
  TCliChn result;
  if (run.Status == 0) {
    result.Lines = QString::fromStdString(run.Out).split('\n');
    result.Lines.removeLast();  // the text ends in a line break
    result.CHNText = result.Lines.takeFirst();
  } else {
    result.Lines = QString::fromStdString(run.Err).split('\n');
    result.Lines.removeLast();
  }
  return result;
}

void Type(QLineEdit* edit, const std::string& text) {
  edit->clear();
  QTest::keyClicks(edit, QString::fromStdString(text));
}

using TEditMember = QLineEdit* TdlgMain::*;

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
      QTest::keyClick(Window.get()->*enterIn, Qt::Key_Return);
  }
  std::vector<bool> Checks() const {
    std::vector<bool> checks;
    for (const TSolventRow& row : Window->SolventRows()) checks.push_back(row.Checked);
    return checks;
  }
  // A right click in the solvent list (its context menu event, which the window system makes
  // of the click), then a click on the menu item.
  void ChooseFromMenu(QAction* item) {
    QWidget* list = Window->lvAdds->viewport();
    const QPoint place = list->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, place, list->mapToGlobal(place));
    QApplication::sendEvent(list, &rightClick);
    ASSERT_TRUE(WaitUntil([&] { return Window->pmMenu->isVisible(); }));
    QTest::mouseClick(Window->pmMenu, Qt::LeftButton, {},
                      Window->pmMenu->actionGeometry(item).center());
    ASSERT_TRUE(WaitUntil([&] { return !Window->pmMenu->isVisible(); }));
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
      {"C8H9NO", "66.65", "6.99", "9.72", &TdlgMain::eEdit, true},
      {"C2(H2O)3N", "20", "6", "", &TdlgMain::eC, false},
      {"Ca(OH)2", "", "2,5", "", &TdlgMain::eH, false},
      {"CH3CN", "", "", "30", &TdlgMain::eN, false},
      {"C10H14N2", "70.1", "8.9", "16.2", &TdlgMain::eThreshold, true},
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

TEST_F(CalculateChnTest, TheMemosFontGivesEveryCharacterOneCellSoTheTableLinesUp) {
  const QFontMetrics metrics(Window->mMemo->font());
  for (const char* text : {"i", "W", ".", "_", " ", "0"})
    EXPECT_EQ(metrics.horizontalAdvance(text), metrics.horizontalAdvance("m")) << text;
}

TEST_F(CalculateChnTest, AFailedRunShowsOnlyItsMessageAndKeepsTheCalculatedLine) {
  Fill("C6H6", "", "", "");
  Run();
  const QString benzene = "CHN calc.: C: 92.26; H: 7.74; N: 0.00;";
  ASSERT_EQ(Window->eCHN->text(), benzene);
  const struct {
    std::string Formula;
    QString Message;
  } cases[] = {
      {"(H2O", "Please, check brackets!"},
      {"2H2O", "Number of fragments should follow the fragment!"},
      {"CH3Xx", "Undefined atom: XUndefined atom: x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    Fill(c.Formula, "50", "5", "5");
    Run(&TdlgMain::eN);
    EXPECT_EQ(MemoLines(), QStringList{c.Message});
    EXPECT_EQ(Window->eCHN->text(), benzene);
    EXPECT_TRUE(Window->Candidates.empty());
  }
}

TEST_F(CalculateChnTest, EveryRowStartsCheckedAndSelectNoneLeavesTheSearchNoSolvent) {
  EXPECT_EQ(Checks(), std::vector<bool>(11, true));
  ChooseFromMenu(Window->pmiSelectNone);
  EXPECT_EQ(Checks(), std::vector<bool>(11, false));

  Fill("C8H9NO", "66.65", "6.99", "9.72");
  Run();
  // Without a solvent the command ends after the delta lines, as it does without a final stage.
  const TCHNResult alone = CalculateCHN(Window->Atoms, {"C8H9NO", "66.65", "6.99", "9.72"});
  QStringList expected;
  for (const std::string& line : alone.Lines) expected.append(QString::fromStdString(line));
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

TEST_F(CalculateChnTest, CopyPutsTheCalculatedLineOnTheClipboard) {
  QApplication::clipboard()->setText("left from before");
  QTest::mouseClick(Window->sbCopy, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "");

  Fill("C6H6", "", "", "");
  Run();
  QTest::mouseClick(Window->sbCopy, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "CHN calc.: C: 92.26; H: 7.74; N: 0.00;");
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

}  // namespace
