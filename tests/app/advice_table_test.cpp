// The advice as a table: one row per suggestion with its solvents by name, its values and
// coloured deltas, exact fits greyed, a copy button per row; copying says "Copied", asks first
// for a result outside the tolerance, and puts the sentence on the clipboard as plain text and
// as HTML with subscripts.

#include "app/advice_table.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "app/advice_controls.h"
#include "app/colours.h"
#include "fit/advice_evidence.h"
#include "fit/solvate_advisor.h"
#include "ui_driver.h"

namespace {

// Drives the real window: Calculate types the input and clicks the button, and the helpers then
// read the table back. Columns are looked up by header text, so most checks do not depend on
// column order.
class AdviceTableTest : public MainWindowTest {
 protected:
  // The found values of acetanilide hemihydrate, with every default solvent checked.
  void Calculate(const QString& tolerance = "0.4") {
    Window->AdviceControls->eTolerance->setText(tolerance);
    Window->eEdit->setText("C8H9NO");
    Window->eC->setText("66.65");
    Window->eH->setText("6.99");
    Window->eN->setText("9.72");
    QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
  }
  QTableWidget* Rows() const { return Window->AdviceTable->tvAdvice; }
  QString Cell(int row, int column) const { return Rows()->item(row, column)->text(); }
  // Null when the cell holds no widget or one of another class, which the first test rules out for
  // each row.
  QToolButton* CopyButton(int row) const {
    return qobject_cast<QToolButton*>(Rows()->cellWidget(row, TAdviceTable::kCopyColumn));
  }
  // Gives -1 when no header matches. QTableWidget has no item there and Cell dereferences what it
  // gets, so the index needs checking before use.
  int Column(const QString& header) const {
    for (int c = 0; c < Rows()->columnCount(); ++c)
      if (Rows()->horizontalHeaderItem(c)->text() == header) return c;
    return -1;
  }
};

TEST_F(AdviceTableTest, EverySuggestionIsARowWithItsSolventsByName) {
  Calculate();
  const TSolvateAdvice& advice = Window->Advice;
  // The loop below uses the row number as an index into Suggestions, so a mismatch has to stop the
  // test here.
  ASSERT_EQ(Rows()->rowCount(), static_cast<int>(advice.Suggestions.size()));
  ASSERT_EQ(Rows()->rowCount(), 5);
  EXPECT_TRUE(Window->AdviceTable->lVerdict->isVisible());
  // The verdict first: the hemihydrate explains the values.
  EXPECT_EQ(Window->AdviceTable->lVerdict->text().toStdString(), advice.Verdict.Line);
  EXPECT_EQ(advice.Verdict.Kind, TVerdictKind::Solvate);
  const int evidence = Column("Evidence"), probability = Column("p");
  ASSERT_GE(evidence, 0);
  ASSERT_EQ(probability, evidence + 1);
  const int c = Column("C"), dH = Column(QString::fromUtf8("\u0394H")), formula = Column("Formula");
  ASSERT_GE(c, 0);
  ASSERT_GE(dH, 0);
  ASSERT_EQ(formula, Rows()->columnCount() - 1);
  // The hemihydrate, by hand: C8H9NO·0.5H2O is 135.166 + 9.008 = 144.174 g/mol, C 8 × 12.011 /
  // 144.174 = 66.65 %.
  EXPECT_EQ(Cell(0, TAdviceTable::kNamesColumn), "0.5 Water");
  EXPECT_EQ(Cell(0, formula).toStdString(), "C8H9NO\u00B70.5H2O");
  EXPECT_EQ(Cell(0, c), "66.65");
  // H by hand: 10 × 1.008 / 144.174 = 6.99 %, the found value at two decimals, so the delta shows
  // as zero in the pass colour.
  EXPECT_EQ(Cell(0, dH), "+0.00");
  EXPECT_EQ(Rows()->item(0, dH)->foreground().color(), kPassColour);
  for (int r = 0; r < Rows()->rowCount(); ++r) {
    // Table rows keep the order of the suggestions: row r shows suggestion r.
    const TSuggestion& s = advice.Suggestions[static_cast<std::size_t>(r)];
    SCOPED_TRACE(s.Formula);
    EXPECT_EQ(Cell(r, formula).toStdString(), s.Formula);
    // Names, never formulas, say what is added.
    for (const TAdvisedSolvent& solvent : s.Solvents)
      EXPECT_TRUE(
          Cell(r, TAdviceTable::kNamesColumn).contains(QString::fromStdString(solvent.Name)));
    // Calcd follows the order of the elements, C first, so index 0 belongs under the C header.
    EXPECT_EQ(Cell(r, c), QString::fromStdString(FormatF2(s.Calcd[0])));
    // Exact fits tell nothing: greyed.
    EXPECT_EQ(Rows()->item(r, formula)->foreground().color() == kQuietColour, s.ExactlyDetermined);
    EXPECT_EQ(Cell(r, evidence), EvidenceName(s.Evidence));
    EXPECT_EQ(Cell(r, probability), QString::fromStdString(FormatF2(s.Probability)));
    // The verdict's row in bold.
    const bool named = std::find(advice.Verdict.Rows.begin(), advice.Verdict.Rows.end(),
                                 static_cast<std::size_t>(r)) != advice.Verdict.Rows.end();
    // Verdict.Rows holds indexes into Suggestions. Comparing the two booleans checks both ways: a
    // named row is bold and an unnamed one is not.
    EXPECT_EQ(Rows()->item(r, formula)->font().bold(), named);
    ASSERT_NE(CopyButton(r), nullptr);
  }
}

// The same found values with the tolerance narrowed from 0.4 to 0.05, so that some suggestions
// miss on carbon.
TEST_F(AdviceTableTest, ADeltaOutsideTheToleranceIsRed) {
  Calculate("0.05");
  const int dC = Column(QString::fromUtf8("\u0394C"));
  bool red = false;
  for (int r = 0; r < Rows()->rowCount(); ++r) {
    const TSuggestion& s = Window->Advice.Suggestions[static_cast<std::size_t>(r)];
    // Exact fits are greyed rather than judged, so their delta colour is not compared.
    if (s.ExactlyDetermined) continue;
    // The limit itself passes: a delta of 0.05 or -0.03 is within, 0.07 is not.
    const bool within = std::fabs(s.Delta[0]) <= 0.05;
    EXPECT_EQ(Rows()->item(r, dC)->foreground().color(), within ? kPassColour : kErrorColour)
        << s.Formula;
    red = red || !within;
  }
  // Without this the loop could pass with no failing delta in the table and the error colour
  // untested.
  EXPECT_TRUE(red);
}

TEST_F(AdviceTableTest, ARowsButtonCopiesItsSentenceAsTextAndHtmlAndSaysSo) {
  Calculate();
  const TSolvateAdvice& advice = Window->Advice;
  // Emptied first, so that text left by an earlier copy cannot satisfy the checks.
  QApplication::clipboard()->clear();
  QTest::mouseClick(CopyButton(0), Qt::LeftButton);
  // The clipboard owns this object and may replace it when its contents change, so it is read
  // before the next copy.
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  EXPECT_EQ(copied->text().toStdString(), advice.Suggestions[0].Journal);
  // Only the counts inside formulas become subscripts; the amount 0.5 before the water stays on
  // the line.
  EXPECT_TRUE(copied->html().contains("C<sub>8</sub>H<sub>9</sub>NO\u00B70.5H<sub>2</sub>O:"))
      << copied->html().toStdString();
  EXPECT_EQ(Window->lStatus->text().toStdString(), "Copied: " + advice.Suggestions[0].Journal);
  // The first row is within the default tolerance, so copying it asks nothing.
  EXPECT_TRUE(Watcher.Boxes().empty());

  // Copy Anal. copies the row chosen in the table.
  Rows()->selectRow(2);
  // The third row is chosen because a button that always copied the best suggestion would fail
  // here.
  QTest::mouseClick(Window->AdviceControls->bbCopyAnal, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), advice.Suggestions[2].Journal);
}

TEST_F(AdviceTableTest, AResultOutsideTheToleranceIsCopiedOnlyWhenTheUserSaysSo) {
  Calculate("0.05");
  // Ends as the index of the last suggestion outside the tolerance, or stays -1 when there is
  // none, which stops the test.
  int failing = -1;
  for (std::size_t i = 0; i < Window->Advice.Suggestions.size(); ++i)
    if (!Window->Advice.Suggestions[i].WithinTolerance) failing = static_cast<int>(i);
  ASSERT_GE(failing, 0);
  const std::string sentence =
      Window->Advice.Suggestions[static_cast<std::size_t>(failing)].Journal;

  // A known text on the clipboard shows that Cancel leaves it untouched.
  QApplication::clipboard()->setText("kept");
  // The answer is set before the click, since the question comes up in response to it.
  Watcher.AnswerQuestionsWith(QMessageBox::Cancel);
  QTest::mouseClick(CopyButton(failing), Qt::LeftButton);
  // Boxes()[0] exists only once the question has been recorded, so the test waits for that and
  // stops if it never comes.
  ASSERT_TRUE(WaitUntil([&] { return !Watcher.Boxes().empty(); }));
  EXPECT_EQ(Watcher.Boxes()[0].Icon, QMessageBox::Question);
  EXPECT_TRUE(Watcher.Boxes()[0].Text.contains("not within the tolerance"));
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
  EXPECT_TRUE(Window->lStatus->text().startsWith("Not copied: "));

  // Forgets the first question, so that the count of one below belongs to the second click alone.
  Watcher.Clear();
  Watcher.AnswerQuestionsWith(QMessageBox::Ok);
  QTest::mouseClick(CopyButton(failing), Qt::LeftButton);
  EXPECT_EQ(Watcher.Boxes().size(), 1u);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), sentence);
}

TEST_F(AdviceTableTest, WithoutAdviceThereIsNoTableAndNothingToCopy) {
  EXPECT_FALSE(Window->AdviceTable->isVisible());
  EXPECT_FALSE(Window->AdviceControls->bbCopyAnal->isEnabled());
  // A full calculation first shows the table and enables the button, so the last two checks test a
  // change and not the starting state.
  Calculate();
  EXPECT_TRUE(Window->AdviceTable->isVisible());
  EXPECT_TRUE(Window->AdviceControls->bbCopyAnal->isEnabled());
  // Only C found: nothing to advise on.
  Window->eH->clear();
  Window->eN->clear();
  // The formula and C 66.65 are still in their fields; recalculating with these alone has to take
  // the earlier advice away.
  QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
  EXPECT_FALSE(Window->AdviceTable->isVisible());
  EXPECT_FALSE(Window->AdviceControls->bbCopyAnal->isEnabled());
}

}  // namespace
