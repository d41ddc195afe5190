// The solvate advice in the main window: the suggestions above the candidate table and in
// view, the copied journal sentence, the remembered tolerance, σ and solvent rows, and Delete
// and Reset to defaults in the solvent list's menu.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>

#include "app/advice_controls.h"
#include "app/advice_table.h"
#include "app/dlg_add_mol.h"
#include "fit/solvate_advisor.h"
#include "fit/solvent_fit.h"
#include "ui_driver.h"

namespace {

const char* const kHemihydrateSentence =
    "Anal. Calcd for C8H9NO\u00B70.5H2O: C, 66.65; H, 6.99; N, 9.72. Found: C, 66.65; H, 6.99; "
    "N, 9.72.";

class AdviceTest : public MainWindowTest {
 protected:
  void Calculate(const QString& formula, const QString& c, const QString& h, const QString& n) {
    Window->eEdit->setText(formula);
    Window->eC->setText(c);
    Window->eH->setText(h);
    Window->eN->setText(n);
    QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
  }
  // A new window over the same folder, as at the next start of the program.
  void Restart() {
    Window.reset();
    Window = std::make_unique<TdlgMain>(Folder.Path());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  int Find(const QString& name) const {
    for (int r = 0; r < Window->lvAdds->rowCount(); ++r)
      if (Window->lvAdds->item(r, 0)->text() == name) return r;
    return -1;
  }
  QTextBlock MemoBlock(int line) const {
    return Window->mMemo->document()->findBlockByNumber(line);
  }
};

// After Calculate CHN the five suggestions stand between the delta lines and the candidate
// table, and in view without scrolling in the advice table; the candidate table follows line
// for line as without the advice.
TEST_F(AdviceTest, SuggestionsStandAboveTheTableInView) {
  Calculate("C8H9NO", "66.65", "6.99", "9.72");
  const QStringList lines = MemoLines();
  const int header =
      static_cast<int>(lines.indexOf(QRegularExpression("^Explanations, best first.*")));
  const int table =
      static_cast<int>(lines.indexOf(QRegularExpression("^Composition_+CHN_+Deviation$")));
  ASSERT_GT(header, 0);
  ASSERT_GT(table, header);
  ASSERT_GE(Window->Advice.Suggestions.size(), 5u);
  EXPECT_EQ(lines[header - 1].toStdString(), Window->Advice.Verdict.Line);
  EXPECT_EQ(lines[header + 2].toStdString().rfind(" 1. ok  0.", 0), 0u);
  EXPECT_NE(lines[header + 2].toStdString().find("   C8H9NO\u00B70.5H2O (0.5 Water)"),
            std::string::npos);

  const TCHNResult exhaustive = CalculateCHNWithSolvents(
      Window->Atoms, {"C8H9NO", "66.65", "6.99", "9.72"}, Window->SolventRows());
  // Without the advice's lines the memo is the notes and the lines of Calculate CHN with the
  // exhaustive search alone.
  QStringList withoutAdvice = lines;
  withoutAdvice.remove(header - 2, static_cast<qsizetype>(Window->Advice.Lines.size()));
  QStringList expected = lines.mid(0, Window->MemoLinesStart);
  for (const std::string& line : exhaustive.Lines) expected.append(QString::fromStdString(line));
  EXPECT_EQ(withoutAdvice, expected);

  // In view without scrolling at the window's opening size: the five rows of the advice table.
  EXPECT_EQ(Window->mMemo->verticalScrollBar()->value(), 0);
  const QTableWidget* rows = Window->AdviceTable->tvAdvice;
  ASSERT_EQ(rows->rowCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const QRect place = rows->visualRect(rows->model()->index(i, 0));
    EXPECT_GE(place.top(), 0) << i;
    EXPECT_LE(place.bottom(), rows->viewport()->height()) << i;
  }
}

// One click copies the best suggestion's sentence; with the cursor on another suggestion's
// line, that one's.
TEST_F(AdviceTest, CopyAnalCopiesTheSentenceOfTheBestOrTheChosen) {
  Calculate("C8H9NO", "66.65", "6.99", "9.72");
  QApplication::clipboard()->clear();
  QTest::mouseClick(Window->AdviceControls->bbCopyAnal, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kHemihydrateSentence);

  const int header =
      static_cast<int>(MemoLines().indexOf(QRegularExpression("^Explanations, best first.*")));
  Window->mMemo->setTextCursor(QTextCursor(MemoBlock(header + 3)));
  QTest::mouseClick(Window->AdviceControls->bbCopyAnal, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Window->Advice.Suggestions[1].Journal);
  EXPECT_NE(Window->Advice.Suggestions[1].Journal, kHemihydrateSentence);
}

// "Other found" takes part in the advice and its sentence, after C, H and N; a wrong item
// refuses the calculation naming it and leaves the memo as it was.
TEST_F(AdviceTest, OtherFoundTakesPartInTheAdvice) {
  QTest::keyClicks(Window->eOther, "S=11.20");
  Calculate("C15H14N2O2S", "62.92", "4.93", "9.78");
  EXPECT_EQ(Window->Advice.Elements, (std::vector<std::string>{"C", "H", "N", "S"}));
  EXPECT_EQ(Window->Advice.Journal,
            "Anal. Calcd for C15H14N2O2S: C, 62.92; H, 4.93; N, 9.78; S, 11.20. Found: C, 62.92; "
            "H, 4.93; N, 9.78; S, 11.20.");
  const QString memo = Window->mMemo->toPlainText();
  Window->eOther->clear();
  QTest::keyClicks(Window->eOther, "S=11.20; Cl");
  QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
  EXPECT_EQ(Window->mMemo->toPlainText(), memo);
  EXPECT_EQ(Window->lStatus->text(), "Not calculated: Other found: \"Cl\" is not SYMBOL=PERCENT");
}

// "Fix amount…" in the solvent list's menu holds the selected solvent at the amount typed in
// every solvate of the advice; an empty amount lets it be fitted again.
TEST_F(AdviceTest, FixAmountHoldsTheSolventInEverySet) {
  const int dcm = Find("DCM");
  ASSERT_GE(dcm, 0);
  Window->lvAdds->setCurrentCell(dcm, 0);
  auto fix = [&](const QString& amount) {
    AnswerModal<QInputDialog>([&](QInputDialog* dialog) {
      EXPECT_TRUE(dialog->labelText().contains("DCM"));
      dialog->setTextValue(amount);
      dialog->accept();
    });
    Window->pmiFix->trigger();
  };
  fix("0.25");
  EXPECT_NE(Window->lStatus->text().indexOf("0.25 DCM held"), -1)
      << Window->lStatus->text().toStdString();
  // C8H9NO·0.25CH2Cl2·0.5H2O by hand: C 99.09075 / 165.40525 = 59.91 %, H 6.40 %, N 8.47 %.
  Calculate("C8H9NO", "59.91", "6.40", "8.47");
  ASSERT_FALSE(Window->Advice.Suggestions.empty());
  const TSuggestion& best = Window->Advice.Suggestions[0];
  EXPECT_EQ(best.Formula, "C8H9NO\u00B70.25CH2Cl2\u00B70.5H2O");
  ASSERT_FALSE(best.Solvents.empty());
  EXPECT_EQ(best.Solvents[0].Name, "DCM");
  EXPECT_TRUE(best.Solvents[0].Fixed);
  EXPECT_EQ(best.Solvents[0].Amount, 0.25);
  fix("");
  Calculate("C8H9NO", "59.91", "6.40", "8.47");
  for (const TSuggestion& s : Window->Advice.Suggestions)
    for (const TAdvisedSolvent& solvent : s.Solvents) EXPECT_FALSE(solvent.Fixed) << s.Formula;
}

// The tolerance and σ typed in are remembered: the next window starts with them and the advice
// uses them.
TEST_F(AdviceTest, ToleranceAndSigmaAreRemembered) {
  EXPECT_EQ(Window->AdviceControls->eTolerance->text(), "0.4");
  EXPECT_EQ(Window->AdviceControls->eSigma->text(), "0.1");
  Window->AdviceControls->eTolerance->clear();
  QTest::keyClicks(Window->AdviceControls->eTolerance, "0.3");
  Window->AdviceControls->eSigma->clear();
  QTest::keyClicks(Window->AdviceControls->eSigma, "0.2");
  Restart();
  EXPECT_EQ(Window->AdviceControls->eTolerance->text(), "0.3");
  EXPECT_EQ(Window->AdviceControls->eSigma->text(), "0.2");
  Calculate("C8H9NO", "66.65", "6.99", "9.72");
  EXPECT_TRUE(MemoLines().contains(
      "Explanations, best first; p = probability; d = found - calcd; ok: every |d| <= 0.30 %; "
      "sigma 0.20 %"))
      << Window->mMemo->toPlainText().toStdString();
}

// Added rows and check states are remembered and win over the start with every row checked;
// an added molecule can be picked from the catalogue.
TEST_F(AdviceTest, SolventRowsAndChecksAreRemembered) {
  Window->lvAdds->item(Find("Benzene"), 0)->setCheckState(Qt::Unchecked);
  AnswerModal<TdlgAddMol>([](TdlgAddMol* dialog) {
    const int ethylAcetate = dialog->cbCatalogue->findText("Ethyl acetate");
    ASSERT_GT(ethylAcetate, 0);
    dialog->cbCatalogue->setCurrentIndex(ethylAcetate);
    emit dialog->cbCatalogue->activated(ethylAcetate);
    EXPECT_EQ(dialog->eName->text(), "Ethyl acetate");
    QTest::mouseClick(dialog->bbOk, Qt::LeftButton);
  });
  QTest::mouseClick(Window->bbAdd, Qt::LeftButton);
  ASSERT_EQ(Window->lvAdds->rowCount(), 12);
  const std::vector<TSolventRow> before = Window->SolventRows();
  Restart();
  const std::vector<TSolventRow> after = Window->SolventRows();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(after[i].Name);
    EXPECT_EQ(after[i].Name, before[i].Name);
    EXPECT_EQ(after[i].Composition, before[i].Composition);
    EXPECT_EQ(after[i].Checked, before[i].Checked);
  }
  EXPECT_EQ(Window->lvAdds->item(Find("Ethyl acetate"), 1)->text(), "CH3COOC2H5");
  EXPECT_EQ(Window->lvAdds->item(Find("Ethyl acetate"), 0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Window->lvAdds->item(Find("Benzene"), 0)->checkState(), Qt::Unchecked);
}

// Delete removes the selected row, for this run and the next; Reset to defaults brings back
// the 11 rows, all checked, and forgets the added ones.
TEST_F(AdviceTest, DeleteAndResetToDefaults) {
  Window->lvAdds->setCurrentCell(Find("DMF"), 0);
  ChooseFromMenu(Window->pmiDelete);
  EXPECT_EQ(Window->lvAdds->rowCount(), 10);
  EXPECT_EQ(Find("DMF"), -1);
  ChooseFromMenu(Window->pmiSelectNone);
  Restart();
  EXPECT_EQ(Window->lvAdds->rowCount(), 10);
  EXPECT_EQ(Find("DMF"), -1);
  EXPECT_EQ(Checks(), std::vector<bool>(10, false));

  ChooseFromMenu(Window->pmiReset);
  const std::vector<TSolventRow>& defaults = DefaultSolventRows();
  auto expectDefaults = [&] {
    const std::vector<TSolventRow> rows = Window->SolventRows();
    ASSERT_EQ(rows.size(), defaults.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].Name, defaults[i].Name);
      EXPECT_EQ(rows[i].Composition, defaults[i].Composition);
      EXPECT_TRUE(rows[i].Checked);
    }
  };
  expectDefaults();
  Restart();
  expectDefaults();
}

}  // namespace
