// The "Find Formula" window: opened from the main window (claiming its formula) and from the
// isotope pattern window (with its found m/z and ion), its table best first, a row opening
// that formula's pattern window, and the table copied.

#include "app/dlg_formula.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/dlg_mass.h"
#include "ui_driver.h"

namespace {

// Drives the formula search by clicks and typed text, and in the last test by calling its handler
// directly. Where a click opens a modal window, the test first hands AnswerModal a function that
// checks the window and closes it; a window opened from there gets its own function, nested
// inside. A flag set in the function and tested after the click proves that the window appeared,
// since its checks would otherwise be skipped unnoticed.
class FindFormulaTest : public MainWindowTest {};

// A cell without an item reads as an empty string, so the list has one entry per column and its
// indexes match the table's columns.
QStringList Row(const QTableWidget* table, int row) {
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c)
    cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
  return cells;
}

// visualItemRect answers in viewport coordinates, so the clicks go to the viewport and not to the
// table itself.
void DoubleClickRow(QTableWidget* table, int row) {
  const QPoint place = table->visualItemRect(table->item(row, 1)).center();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, place);
}

TEST_F(FindFormulaTest, FromTheMainWindowItRanksItsFormulaAndARowOpensThePattern) {
  Window->eEdit->setText("C8H9NO");
  bool answered = false;
  AnswerModal<TdlgFormula>([&](TdlgFormula* finder) {
    answered = true;
    EXPECT_EQ(finder->windowTitle(), "Find Formula");
    EXPECT_EQ(finder->eClaim->text(), "C8H9NO");
    EXPECT_EQ(finder->cbIons->currentText(), "[M+H]+");
    QTest::keyClicks(finder->eMz, "136.0757");
    QTest::mouseClick(finder->bbFind, Qt::LeftButton);
    ASSERT_EQ(finder->lvCandidates->rowCount(), 1);
    // C8H10NO+ has m/z 136.07569 once an electron's mass is taken off, so 136.0757 lies 0.07 ppm
    // above it. The RDBE is that of the neutral molecule: 8 - 9/2 + 1/2 + 1 = 5.
    EXPECT_EQ(Row(finder->lvCandidates, 0),
              (QStringList{"1", "C8H9NO", "[M+H]+", "136.0757", "+0.07", "5"}));
    EXPECT_EQ(finder->lStatus->text(), "1 formula within 5 ppm\nC8H9NO ranks 1 of 1 within 5 ppm");

    QTest::mouseClick(finder->bbCopy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Rank\tFormula\tIon\tm/z\tppm\tRDBE\n1\tC8H9NO\t[M+H]+\t136.0757\t+0.07\t5\n");

    bool opened = false;
    AnswerModal<TdlgMass>([&](TdlgMass* pattern) {
      opened = true;
      EXPECT_TRUE(pattern->windowTitle().contains("C8H9NO"))
          << pattern->windowTitle().toStdString();
      EXPECT_EQ(pattern->cbIon->currentText(), "[M+H]+");
      EXPECT_EQ(pattern->eFound->text(), "136.0757");
      EXPECT_TRUE(pattern->lStatus->text().contains("error: 0.07 ppm"))
          << pattern->lStatus->text().toStdString();
      pattern->accept();
    });
    DoubleClickRow(finder->lvCandidates, 0);
    EXPECT_TRUE(opened);
    finder->accept();
  });
  QTest::mouseClick(Window->bbFindFormula, Qt::LeftButton);
  EXPECT_TRUE(answered);
}

TEST_F(FindFormulaTest, ThePatternWindowOpensItWithItsFoundMzAndIon) {
  Window->eEdit->setText("C8H9NO");
  bool answered = false;
  AnswerModal<TdlgMass>([&](TdlgMass* pattern) {
    pattern->cbIon->setCurrentText("[M+Na]+");
    pattern->Recalculate();
    pattern->eFound->setText("158.0576");
    AnswerModal<TdlgFormula>([&](TdlgFormula* finder) {
      answered = true;
      EXPECT_EQ(finder->eMz->text(), "158.0576");
      EXPECT_EQ(finder->cbIons->currentText(), "[M+Na]+");
      // Searched at once: C8H9NO + Na is 158.0576.
      ASSERT_GE(finder->lvCandidates->rowCount(), 1);
      // Compares columns 1 to 3 only; rank, ppm and RDBE are left out.
      EXPECT_EQ(Row(finder->lvCandidates, 0).mid(1, 3),
                (QStringList{"C8H9NO", "[M+Na]+", "158.0576"}));
      finder->accept();
    });
    QTest::mouseClick(pattern->bbFindFormula, Qt::LeftButton);
    pattern->accept();
  });
  QTest::mouseClick(Window->bbCalcMass, Qt::LeftButton);
  EXPECT_TRUE(answered);
}

TEST_F(FindFormulaTest, IsotopesAddColumnsAndAWrongFieldIsSaidAndLeavesTheTable) {
  // Shown without a modal loop, so the test can call the handler and read the results in sequence.
  TdlgFormula finder(Window->Atoms);
  finder.show();
  finder.eMz->setText("136.0757");
  finder.eIsotopes->setText("M+1=9.2;M+2=0.6");
  finder.bbFindClick();
  // Two columns join the usual six; the lines below read them at indexes 6 and 7.
  ASSERT_EQ(finder.lvCandidates->columnCount(), 8);
  EXPECT_EQ(finder.lvCandidates->horizontalHeaderItem(6)->text(), "Isotopes");
  EXPECT_TRUE(Row(finder.lvCandidates, 0)[7].startsWith("M+1 "))
      << Row(finder.lvCandidates, 0)[7].toStdString();

  finder.eRdbe->setText("40:0");
  finder.bbFindClick();
  EXPECT_EQ(finder.lStatus->text(),
            "The RDBE range runs from 40 down to 0: write the smaller number first");
  // The row is still the one from the search before the refused range.
  EXPECT_EQ(finder.lvCandidates->rowCount(), 1);
  // With the range valid again, the m/z is the only wrong field and the message must be about it.
  finder.eRdbe->setText("0:40");
  finder.eMz->setText("abc");
  finder.bbFindClick();
  EXPECT_TRUE(finder.lStatus->text().startsWith("The m/z must be a number"))
      << finder.lStatus->text().toStdString();
}

}  // namespace
