// Number fields check what is typed as it is typed, and a command with a field that holds no
// valid number is refused, naming the field, with the memo left as it was. Remembered values
// are stored with '.', and one outside its range gives way to the default with a note.

#include "app/number_field.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <clocale>

#include "app/advice_controls.h"
#include "app/dlg_mass.h"
#include "app/zelmora_application.h"
#include "tests/support/comma_locale.h"
#include "ui_driver.h"

namespace {

// Checks the number fields from typing to storage: a field judges its own text, its Problem and
// "wrong" property show the verdict, and a command that needs a wrong field stops before it
// changes the memo. The tests type into fields, run a calculation and read the status line. Those
// about remembered values also write or read the settings directly and recreate the main window on
// the same folder, so that a value has to pass through the store. The decimal separator is shared
// by the whole process, so the test that changes it puts it back before it reopens the window.
bool ShownWrong(const TNumberField* field) {
  return field->property("wrong").toBool();
}

using TField = TNumberField* (*)(TdlgMain&);

// Fills in a compound whose found carbon, 66.65, lies far from the 71.09 calculated for C8H9NO, so
// a calculation has something to explain and the memo gets its list of explanations.
class NumberFieldTest : public MainWindowTest {
 protected:
  void Acetanilide() {
    Window->eEdit->setText("C8H9NO");
    Window->eC->setText("66.65");
    Window->eH->setText("6.99");
    Window->eN->setText("9.72");
  }
};

// The cases sit on the limits: 0 and 5 are both allowed for the tolerance and 0.01 for sigma,
// while the combining width must be above 0. An empty found value means not measured, but an empty
// tolerance is wrong. The text 1e400 is written as a number but is too large for a double, and
// 66,65 is wrong while the separator is a point.
TEST_F(NumberFieldTest, EveryFieldChecksAsItIsTypedWithTheRangesOfTheCommandLine) {
  const struct {
    // A function rather than a pointer to the field, because the window belongs to the fixture and
    // the field is looked up when the case runs.
    TField Field;
    const char* Text;
    const char* Problem;  // "" when valid
  } cases[] = {
      {[](TdlgMain& w) { return w.eC; }, "66.65", ""},
      {[](TdlgMain& w) { return w.eC; }, "", ""},  // not measured
      {[](TdlgMain& w) { return w.eC; }, "  ", ""},
      {[](TdlgMain& w) { return w.eC; }, " 66.65 ", ""},
      {[](TdlgMain& w) { return w.eC; }, "abc",
       "Found C must be a number from 0 to 100, not \"abc\""},
      {[](TdlgMain& w) { return w.eH; }, "66,65",
       "Found H must be a number from 0 to 100, not \"66,65\""},
      {[](TdlgMain& w) { return w.eN; }, "101",
       "Found N must be a number from 0 to 100, not \"101\""},
      {[](TdlgMain& w) { return w.eN; }, "9.72x",
       "Found N must be a number from 0 to 100, not \"9.72x\""},
      {[](TdlgMain& w) { return w.AdviceControls->eTolerance; }, "0", ""},
      {[](TdlgMain& w) { return w.AdviceControls->eTolerance; }, "5", ""},
      {[](TdlgMain& w) { return w.AdviceControls->eTolerance; }, "-1",
       "Tol. % must be a number from 0 to 5, not \"-1\""},
      {[](TdlgMain& w) { return w.AdviceControls->eTolerance; }, "",
       "Tol. % must be a number from 0 to 5, not \"\""},
      {[](TdlgMain& w) { return w.AdviceControls->eTolerance; }, "1e400",
       "Tol. % must be a number from 0 to 5, not \"1e400\""},
      {[](TdlgMain& w) { return w.AdviceControls->eSigma; }, "0.01", ""},
      {[](TdlgMain& w) { return w.AdviceControls->eSigma; }, "0",
       "\u03C3 % must be a number from 0.01 to 2, not \"0\""},
      {[](TdlgMain& w) { return w.AdviceControls->eSigma; }, "abc",
       "\u03C3 % must be a number from 0.01 to 2, not \"abc\""},
      {[](TdlgMain& w) { return w.eThreshold; }, "0.02", ""},
      {[](TdlgMain& w) { return w.eThreshold; }, "0",
       "Combined masses within must be a number above 0 up to 1000, not \"0\""},
      {[](TdlgMain& w) { return w.eThreshold; }, "2.5x",
       "Combined masses within must be a number above 0 up to 1000, not \"2.5x\""},
  };
  for (const auto& c : cases) {
    TNumberField* field = c.Field(*Window);
    SCOPED_TRACE(field->objectName().toStdString() + " " + c.Text);
    // Some fields open with a default such as 0.4, and keys typed without clearing would be added
    // to it.
    field->clear();
    QTest::keyClicks(field, c.Text);
    EXPECT_EQ(field->Problem().toStdString(), c.Problem);
    EXPECT_EQ(ShownWrong(field), *c.Problem != '\0');
    // A wrong field shows the problem as its whole tooltip; a valid one may show other help, so
    // there it is enough that no problem text is left.
    if (*c.Problem != '\0')
      EXPECT_EQ(field->toolTip().toStdString(), c.Problem);
    else
      EXPECT_FALSE(field->toolTip().contains("must be"));
  }
}

TEST_F(NumberFieldTest, ACalculationWithAWrongFieldIsRefusedNamingItAndTheMemoStays) {
  Acetanilide();
  QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
  // Memo and result of a good calculation, kept to compare with after each refusal.
  const QString memo = Window->mMemo->toPlainText();
  const QString calculated = Window->eCHN->text();
  ASSERT_TRUE(memo.contains("Explanations, best first"));

  const struct {
    TField Field;
    const char* Text;
    const char* Named;
  } cases[] = {
      {[](TdlgMain& w) { return w.AdviceControls->eTolerance; }, "abc", "Tol. %"},
      {[](TdlgMain& w) { return w.AdviceControls->eSigma; }, "0", "\u03C3 %"},
      {[](TdlgMain& w) { return w.eC; }, "0,4", "Found C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Named);
    TNumberField* field = c.Field(*Window);
    const QString before = field->text();
    field->setText(c.Text);
    // The formula changes too, so a calculation that went ahead despite the wrong field would
    // alter the result and the memo.
    Window->eEdit->setText("C6H6");
    QTest::keyClick(Window->eEdit, Qt::Key_Return);
    EXPECT_EQ(Window->mMemo->toPlainText(), memo);
    EXPECT_EQ(Window->eCHN->text(), calculated);
    EXPECT_TRUE(Window->lStatus->text().startsWith(QString("Not calculated: ") + c.Named))
        << Window->lStatus->text().toStdString();
    // The refusal also moves the focus to the field that has to be corrected.
    EXPECT_TRUE(field->hasFocus());
    // Both inputs go back to their good values, so the next case has one wrong field and the last
    // calculation must repeat the first memo exactly.
    field->setText(before);
    Window->eEdit->setText("C8H9NO");
  }
  QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
  EXPECT_EQ(Window->lStatus->text(), "");
  EXPECT_EQ(Window->mMemo->toPlainText(), memo);
}

TEST_F(NumberFieldTest, TheCombiningWidthIsCheckedOnlyWhilePeaksAreCombined) {
  Window->eEdit->setText("CH4");
  Window->eThreshold->setText("abc");
  EXPECT_TRUE(ShownWrong(Window->eThreshold));
  // Counts from here on, so the 1 expected later also shows that the refused click opened nothing.
  const TModalCounter<TdlgMass> windows;
  QTest::mouseClick(Window->bbCalcMass, Qt::LeftButton);
  EXPECT_EQ(windows.Opened(), 0);
  EXPECT_EQ(Window->lStatus->text().toStdString(),
            "Not calculated: Combined masses within must be a number above 0 up to 1000, not "
            "\"abc\"");
  EXPECT_EQ(Window->mMemo->toPlainText(), "");

  // The text stays "abc" throughout: unticking the box lifts the mark and lets the command run,
  // and ticking it again brings the mark back without any typing.
  Window->cbUseCombine->setChecked(false);
  EXPECT_FALSE(ShownWrong(Window->eThreshold));
  QTest::mouseClick(Window->bbCalcMass, Qt::LeftButton);
  EXPECT_EQ(windows.Opened(), 1);
  Window->cbUseCombine->setChecked(true);
  EXPECT_TRUE(ShownWrong(Window->eThreshold));
}

// A remembered value that no field would take (from another program's version, or edited by
// hand) gives way to the default, and the status bar says so.
TEST_F(NumberFieldTest, ARememberedValueOutsideItsRangeIsReplacedByTheDefault) {
  const struct {
    const char* Tolerance;
    const char* Sigma;
    const char* ShownTolerance;
    const char* ShownSigma;
    // Whether the status line must report a replacement. In the third case both values are out of
    // range and both defaults, 0.4 and 0.1, are used.
    bool Note;
  } cases[] = {
      {"0.3", "0.2", "0.3", "0.2", false},
      {"1e400", "0.2", "0.4", "0.2", true},
      {"-1", "0", "0.4", "0.1", true},
      {"0,4", "0.1", "0.4", "0.1", true},  // a comma under a point separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tolerance);
    // The old window is closed before the store is edited, so it cannot write its own values over
    // these.
    Window.reset();
    {
      // QSettings writes its changes out when it is destroyed, so this block has to end before the
      // new window reads them.
      std::unique_ptr<QSettings> settings = OpenSettings();
      settings->setValue("advice/tolerance", c.Tolerance);
      settings->setValue("advice/sigma", c.Sigma);
    }
    Window = std::make_unique<TdlgMain>(Folder.Path());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    EXPECT_EQ(Window->AdviceControls->eTolerance->text(), c.ShownTolerance);
    EXPECT_EQ(Window->AdviceControls->eSigma->text(), c.ShownSigma);
    EXPECT_EQ(Window->lStatus->text().startsWith("The remembered "), c.Note)
        << Window->lStatus->text().toStdString();
    // The store is corrected as well as the field, so the bad value does not come back at the next
    // start.
    EXPECT_EQ(OpenSettings()->value("advice/tolerance").toString(), c.ShownTolerance);
    Acetanilide();
    QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
    EXPECT_TRUE(Window->mMemo->toPlainText().contains("Explanations, best first"));
  }
  Window.reset();
  // Sigma still holds the valid 0.1 of the last case, so the note names the tolerance alone.
  OpenSettings()->setValue("advice/tolerance", "1e400");
  Window = std::make_unique<TdlgMain>(Folder.Path());
  EXPECT_EQ(Window->lStatus->text().toStdString(),
            "The remembered Tol. % must be a number from 0 to 5, not \"1e400\"; 0.4 is used");
}

// A German user types 0,3: the field takes it, and the store keeps 0.3, which a point
// locale reads back.
TEST_F(NumberFieldTest, RememberedValuesAreStoredWithThePoint) {
  const QLocale previous;
  // A null result means the system lacks the comma locale, and the test stops here because the
  // rest depends on it.
  ASSERT_NE(std::setlocale(LC_NUMERIC, ztest::UseCommaLocale().c_str()), nullptr);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Called after each change of the default locale, so that the fields follow the new separator.
  UseUserDecimalSeparator();
  Window->AdviceControls->eTolerance->clear();
  QTest::keyClicks(Window->AdviceControls->eTolerance, "0,3");
  EXPECT_FALSE(ShownWrong(Window->AdviceControls->eTolerance));
  // Read while the window is still open: typing alone stores the value, with no calculation and no
  // closing.
  EXPECT_EQ(OpenSettings()->value("advice/tolerance").toString(), "0.3");
  // The point is back before the window is reopened, so a stored 0,3 would be refused there and
  // replaced by 0.4 with a note.
  QLocale::setDefault(previous);
  UseUserDecimalSeparator();
  Window.reset();
  Window = std::make_unique<TdlgMain>(Folder.Path());
  EXPECT_EQ(Window->AdviceControls->eTolerance->text(), "0.3");
  EXPECT_EQ(Window->lStatus->text(), "");
}

}  // namespace
