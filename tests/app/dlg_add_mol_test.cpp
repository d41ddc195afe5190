// The add-molecule dialog, opened from the main window's "Add": a checked molecule becomes an
// unchecked row with its summed formula, in caption order; a refused one shows one "Error"
// box, is logged, and leaves the dialog open as the user typed it.

#include "app/dlg_add_mol.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <clocale>

#include "app/dlg_mass.h"
#include "app/zelmora_application.h"
#include "chem/numbers.h"
#include "fit/molecule_check.h"
#include "isotope/mass_command.h"
#include "tests/support/comma_locale.h"
#include "ui_driver.h"

namespace {

class AddMoleculeTest : public MainWindowTest {
 protected:
  // Clicks "Add" and answers the dialog with `answer`.
  void Add(std::function<void(TdlgAddMol*)> answer) {
    AnswerModal<TdlgAddMol>(std::move(answer));
    QTest::mouseClick(Window->bbAdd, Qt::LeftButton);
  }
  static void Type(TdlgAddMol* dialog, const QString& name, const QString& formula) {
    QTest::keyClicks(dialog->eName, name);
    QTest::keyClicks(dialog->eFormula, formula);
  }
  int Find(const QString& name, int from = 0) const {
    for (int r = from; r < Window->lvAdds->rowCount(); ++r)
      if (Window->lvAdds->item(r, 0)->text() == name) return r;
    return -1;
  }
};

TEST_F(AddMoleculeTest, AcetoneBecomesAnUncheckedRowBeforeAcetonitrile) {
  Add([](TdlgAddMol* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Add Molecule");
    EXPECT_EQ(dialog->eName->text(), "");
    EXPECT_EQ(dialog->eFormula->text(), "");
    Type(dialog, "Acetone", "CH3COCH3");
    QTest::mouseClick(dialog->bbOk, Qt::LeftButton);
  });
  ASSERT_EQ(Window->lvAdds->rowCount(), 12);
  EXPECT_EQ(Window->lvAdds->item(0, 0)->text(), "Acetone");
  EXPECT_EQ(Window->lvAdds->item(0, 1)->text(), "CH3COCH3");
  EXPECT_EQ(Window->lvAdds->item(0, 0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Window->lvAdds->item(1, 0)->text(), "Acetonitrile");
  EXPECT_EQ(Window->lvAdds->item(1, 0)->checkState(), Qt::Checked);
  EXPECT_TRUE(Watcher.Boxes().empty());
}

TEST_F(AddMoleculeTest, AcceptedMoleculesAreAddedWithTheFormulaAsTyped) {
  const struct {
    QString Name, Formula;
    QString Composition;  // of the new row
  } cases[] = {
      {"Acetonitrile", "CH3CN", "CH3CN"},  // a second row with a name already there
      {"Glycine", "C2(H2O)3N", "C2(H2O)3N"}, {"   ", "H2O", "H2O"},  // blanks fill a field
      {"Zinc", "Zn(OH)2", "Zn(OH)2"},  // processed with Enter in the formula field
      {"Acetate", "Pd(OAc)2", "Pd(OAc)2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name.toStdString() + " " + c.Formula.toStdString());
    const int before = Window->lvAdds->rowCount();
    Add([&](TdlgAddMol* dialog) {
      Type(dialog, c.Name, c.Formula);
      if (c.Name == "Zinc")
        QTest::keyClick(dialog->eFormula, Qt::Key_Return);
      else
        QTest::mouseClick(dialog->bbOk, Qt::LeftButton);
    });
    ASSERT_EQ(Window->lvAdds->rowCount(), before + 1);
    // The new row is the last of the rows with its name.
    int row = -1;
    for (int r = Find(c.Name); r >= 0; r = Find(c.Name, r + 1)) row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(Window->lvAdds->item(row, 1)->text(), c.Composition);
    EXPECT_EQ(Window->lvAdds->item(row, 0)->checkState(), Qt::Unchecked);
  }
  EXPECT_EQ(Window->lvAdds->item(Find("Acetonitrile") + 1, 0)->text(), "Acetonitrile");
  // Every row still sits in caption order.
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (int r = 1; r < Window->lvAdds->rowCount(); ++r)
    EXPECT_LE(collator.compare(Window->lvAdds->item(r - 1, 0)->text(),
                               Window->lvAdds->item(r, 0)->text()),
              0)
        << r;
  EXPECT_TRUE(Watcher.Boxes().empty());
}

TEST_F(AddMoleculeTest, ARefusedMoleculeShowsOneErrorBoxIsLoggedAndKeepsTheDialogOpen) {
  const struct {
    QString Name, Formula;
    QString Message;
  } cases[] = {
      {"", "", "Please, fill the fields!"},
      {"Acetone", "", "Please, fill the fields!"},
      {"", "CH3COCH3", "Please, fill the fields!"},
      {"Water", "(H2O", "Please, check brackets!"},
      {"Water", "2H2O",
       "Number of fragments should follow the fragment! For hydrogen-2 write [2H]."},
      {"Odd", "CH3Q", "Undefined atom: Q"},
      {"Odd", "CQJ", "Undefined atom: Q\nUndefined atom: J"},
      {"Odd", "(QJ", "Please, check brackets!"},  // the syntax error comes first
      {"Nothing", "   ", kNoAtoms},               // blanks parse to a molecule without atoms
      // read only in part: it would be fitted as another molecule
      {"Benzene", "C6H6*H2O", "The formula was read up to \"C6H6\"; \"*H2O\" was not read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name.toStdString() + " " + c.Formula.toStdString());
    Watcher.Clear();
    Add([&](TdlgAddMol* dialog) {
      Type(dialog, c.Name, c.Formula);
      QTest::mouseClick(dialog->bbOk, Qt::LeftButton);
      ASSERT_TRUE(WaitUntil([&] { return !Watcher.Boxes().empty(); }));
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(QApplication::activeModalWidget(), dialog);
      EXPECT_EQ(dialog->eName->text(), c.Name);
      EXPECT_EQ(dialog->eFormula->text(), c.Formula);
      QTest::mouseClick(dialog->bbCancel, Qt::LeftButton);
    });
    ASSERT_EQ(Watcher.Boxes().size(), 1u);
    const TBoxWatcher::TBox& box = Watcher.Boxes()[0];
    EXPECT_EQ(box.Caption, "Error");
    EXPECT_EQ(box.Text, c.Message);
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_TRUE(box.OnTop);
    EXPECT_TRUE(Folder.Log().endsWith("\nError Message:\n" + c.Message))
        << Folder.Log().toStdString();
    EXPECT_EQ(Window->lvAdds->rowCount(), 11);
  }
}

TEST_F(AddMoleculeTest, AFloatingPointFaultInTheCheckShowsItsMessageAndTheDialogGoesOn) {
  Add([&](TdlgAddMol* dialog) {
    Type(dialog, "Huge", "H1" + QString(400, '0'));  // a count beyond any double
    QTest::mouseClick(dialog->bbOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !Watcher.Boxes().empty(); }));
    EXPECT_TRUE(dialog->isVisible());
    dialog->eFormula->setText("H2");
    QTest::mouseClick(dialog->bbOk, Qt::LeftButton);
  });
  ASSERT_EQ(Watcher.Boxes().size(), 1u);
  EXPECT_EQ(Watcher.Boxes()[0].Caption, "Zelmora");
  EXPECT_EQ(Watcher.Boxes()[0].Text, "Floating point overflow");
  EXPECT_FALSE(Watcher.Boxes()[0].OnTop);
  ASSERT_GE(Find("Huge"), 0);
  EXPECT_EQ(Window->lvAdds->item(Find("Huge"), 1)->text(), "H2");
}

TEST_F(AddMoleculeTest, CancelAndEscapeAddNothing) {
  for (const bool escape : {false, true}) {
    Add([&](TdlgAddMol* dialog) {
      Type(dialog, "Acetone", "CH3COCH3");
      if (escape)
        QTest::keyClick(dialog->eFormula, Qt::Key_Escape);
      else
        QTest::mouseClick(dialog->bbCancel, Qt::LeftButton);
    });
    EXPECT_EQ(Window->lvAdds->rowCount(), 11);
  }
  EXPECT_TRUE(Watcher.Boxes().empty());
}

// A German user: the comma is the decimal separator of the locale (the C library's, as
// QApplication sets it from the environment, and Qt's), as the program reads it at start.
class CommaLocaleTest : public AddMoleculeTest {
 protected:
  void SetUp() override {
    Previous = QLocale();
    ASSERT_NE(std::setlocale(LC_NUMERIC, ztest::UseCommaLocale().c_str()), nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    UseUserDecimalSeparator();
    ASSERT_EQ(DecimalSeparator(), ',');
    AddMoleculeTest::SetUp();
  }
  void TearDown() override {
    AddMoleculeTest::TearDown();
    QLocale::setDefault(Previous);
    UseUserDecimalSeparator();
  }
  void CheckOnly(const QString& name) {
    for (int r = 0; r < Window->lvAdds->rowCount(); ++r)
      Window->lvAdds->item(r, 0)->setCheckState(
          Window->lvAdds->item(r, 0)->text() == name ? Qt::Checked : Qt::Unchecked);
  }
  QString FirstCandidate() const {
    const QStringList lines = Window->mMemo->toPlainText().split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].startsWith("Composition")) return lines[i + 1];
    return {};
  }
  QLocale Previous;
};

TEST_F(CommaLocaleTest, FoundValuesTakeTheCommaAndAStoredFormulaKeepsThePoint) {
  // Paracetamol hemihydrate, C8H9NO·0.5H2O, found with a comma: the fit finds half a water at
  // deviation 0.
  Window->eEdit->setText("C8H9NO");
  Window->eC->setText("66,65");
  Window->eH->setText("6,99");
  Window->eN->setText("9,72");
  CheckOnly("Water");
  QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
  EXPECT_EQ(FirstCandidate(), "C8H9NO (H2O)0,50...C:66,65;H:6,99;N:9,72;...0,00");
  EXPECT_TRUE(Window->mMemo->toPlainText().contains("Delta molecular weight (C): 9,0020"));

  // Half a water as a row of its own: stored with the point, so that it reads back as the
  // formula it is, and one of it makes up the hemihydrate.
  Add([](TdlgAddMol* dialog) {
    Type(dialog, "Half water", "(H2O)0.5");
    QTest::mouseClick(dialog->bbOk, Qt::LeftButton);
  });
  const int row = Find("Half water");
  ASSERT_GE(row, 0);
  EXPECT_EQ(Window->lvAdds->item(row, 1)->text(), "(H2O)0.5");
  CheckOnly("Half water");
  QTest::mouseClick(Window->bbCalcl, Qt::LeftButton);
  EXPECT_EQ(FirstCandidate(), "C8H9NO (HO0.5)1,00...C:66,65;H:6,99;N:9,72;...0,00");
  EXPECT_TRUE(Watcher.Boxes().empty());
}

TEST_F(CommaLocaleTest, TheCombiningWidthTakesTheComma) {
  // The pattern of C6H4Br2 combined within 2.5 Da differs from the one within 2 Da, what "2,5"
  // read up to the comma would give.
  const auto lines = [&](const std::string& within) {
    const TMassResult result =
        CalculateMass(Window->Atoms, {"C6H4Br2", true, within}, *Window->Log);
    QStringList out;
    for (const std::string& line : result.WindowLines()) out.append(QString::fromStdString(line));
    return out;
  };
  ASSERT_NE(lines("2.5"), lines("2"));
  QStringList shown;
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    shown = window->mMemo->toPlainText().split('\n');
    window->reject();
  });
  Window->eEdit->setText("C6H4Br2");
  Window->eThreshold->setText("2,5");
  QTest::mouseClick(Window->bbCalcMass, Qt::LeftButton);
  EXPECT_EQ(shown, lines("2.5"));
}

}  // namespace
