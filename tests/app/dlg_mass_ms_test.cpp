// The isotope pattern window as a mass spectrometrist uses it: the ion chosen, a found m/z
// with its ppm and the copied sentence, the profile, and the chart and peaks saved to files.

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolBar>
#include <QValueAxis>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "../cli/run_cli.h"
#include "app/dlg_mass.h"
#include "isotope/mass_command.h"
#include "ui_driver.h"

namespace {

class MassSpectrometryTest : public MainWindowTest {
 protected:
  // Opens the window for `formula` and runs `answer` with it; the window is closed after.
  void WithWindow(const QString& formula, const std::function<void(TdlgMass*)>& answer) {
    bool opened = false;
    AnswerModal<TdlgMass>([&](TdlgMass* window) {
      opened = true;
      answer(window);
      window->reject();
    });
    Window->eEdit->setText(formula);
    QTest::mouseClick(Window->bbCalcMass, Qt::LeftButton);
    EXPECT_TRUE(opened);
  }
  // What the core gives for the same input.
  TMassResult Expected(const std::string& formula, const std::string& ion) {
    TMassInput input{formula, true, "0.5"};
    input.Spectrum.Ion = ion;
    return CalculateMass(Window->Atoms, input, *Window->Log);
  }
  static QStringList Lines(const TdlgMass* window) {
    return window->mMemo->toPlainText().split('\n');
  }
  // Types an ion into the selector's field and presses Enter, as a person edits the list.
  static void TypeIon(TdlgMass* window, const QString& ion) {
    QLineEdit* field = window->cbIon->lineEdit();
    field->selectAll();
    QTest::keyClicks(field, ion);
    QTest::keyClick(field, Qt::Key_Return);
  }
  static QPointF Tallest(const QLineSeries* series) {
    QPointF best;
    for (const QPointF& point : series->points())
      if (point.y() > best.y()) best = point;
    return best;
  }
};

// What `zelmora-cli mass` prints for the same formula and ion.
QStringList CliMass(const std::string& formula, const std::string& ion) {
  const TCliRun run = RunCli({"mass", formula, "--ion", ion});
  EXPECT_EQ(run.Status, 0) << run.Err;
  QStringList lines = QString::fromStdString(run.Out).split('\n');
  lines.removeLast();
  return lines;
}

TEST_F(MassSpectrometryTest, TheIonSelectorChangesTheTableAndTheAxis) {
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    EXPECT_EQ(window->cbIon->currentText(), "M");
    EXPECT_EQ(window->BottomAxis->titleText(), "mass");
    EXPECT_EQ(Lines(window).mid(0, 4),
              (QStringList{"Monoisotopic Mass: 135.0684", "Average Mass: 135.166",
                           "Mean Mass (pattern): 135.1635", "Threshold %: 0.001"}));
    EXPECT_NEAR(Tallest(window->Series1).x(), 135.068414, 2e-6);

    // Chosen from the list with the keyboard: the next entry after M is [M]+.
    window->cbIon->setFocus();
    QTest::keyClick(window->cbIon, Qt::Key_Down);
    EXPECT_EQ(window->cbIon->currentText(), "[M]+");
    // 135.068414 − 0.000549
    EXPECT_EQ(Lines(window)[0], "Monoisotopic m/z: 135.0679");
    EXPECT_EQ(window->BottomAxis->titleText(), "m/z");

    // Typed: sodiated paracetamol, 135.068414 + 22.989769 − 0.000549.
    TypeIon(window, "[M+Na]+");
    EXPECT_EQ(Lines(window), CliMass("C8H9NO", "[M+Na]+"));
    EXPECT_EQ(Lines(window)[0], "Monoisotopic m/z: 158.0576");
    EXPECT_NEAR(Tallest(window->Series1).x(), 158.057635, 2e-5);
    const TMassResult sodiated = Expected("C8H9NO", "[M+Na]+");
    EXPECT_EQ(window->Series1->count(), static_cast<int>(sodiated.Points.size()));
    EXPECT_DOUBLE_EQ(window->BottomAxis->min(), sodiated.AxisMin);
    EXPECT_DOUBLE_EQ(window->BottomAxis->max(), sodiated.AxisMax);
    EXPECT_EQ(window->lStatus->text(), "");

    // A doubly charged ion: the peaks half a unit apart, around (M + 2H − 2e)/2 = 68.5415.
    TypeIon(window, "[M+2H]2+");
    EXPECT_NEAR(Tallest(window->Series1).x(), 68.541483, 2e-5);
    EXPECT_LT(window->BottomAxis->max(), 90.0);

    // A malformed ion says what is wrong and leaves the pattern shown.
    const QStringList before = Lines(window);
    TypeIon(window, "[M+Li");
    EXPECT_EQ(window->lStatus->text(), "The closing bracket ']' of the ion is missing");
    EXPECT_EQ(Lines(window), before);
  });
}

TEST_F(MassSpectrometryTest, AFoundMassToChargeGivesItsPpmAndTheSentenceToCopy) {
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    EXPECT_FALSE(window->bbCopyHrms->isEnabled());
    TypeIon(window, "[M+H]+");
    QTest::keyClicks(window->eFound, "136.0760");
    // (136.0760 − 136.075690) / 136.075690 × 10^6
    EXPECT_EQ(window->lStatus->text(), "Found m/z: 136.0760; error: 2.28 ppm, within 5 ppm");
    ASSERT_TRUE(window->bbCopyHrms->isEnabled());
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->bbCopyHrms, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.");
    // Another ionisation, as the sentence names it.
    window->cbSource->setCurrentText("APCI");
    QTest::mouseClick(window->bbCopyHrms, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "HRMS (APCI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0760.");
    // Enter in the field neither closes the window nor copies.
    QTest::keyClick(window->eFound, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());

    // 6.68 ppm heavy: outside the journals' 5 ppm.
    window->eFound->clear();
    QTest::keyClicks(window->eFound, "136.0766");
    EXPECT_EQ(window->lStatus->text(), "Found m/z: 136.0766; error: 6.68 ppm, not within 5 ppm");
    // A looser instrument: within 10 ppm; a tolerance that is not a number is refused.
    window->ePpm->selectAll();
    QTest::keyClicks(window->ePpm, "10");
    EXPECT_EQ(window->lStatus->text(), "Found m/z: 136.0766; error: 6.68 ppm, within 10 ppm");
    window->ePpm->selectAll();
    QTest::keyClicks(window->ePpm, "x");
    EXPECT_EQ(window->lStatus->text(),
              "The tolerance in ppm must be a number above 0 up to 1000, not \"x\"");
    EXPECT_FALSE(window->bbCopyHrms->isEnabled());
    window->ePpm->selectAll();
    QTest::keyClicks(window->ePpm, "5");
    window->eFound->selectAll();
    QTest::keyClick(window->eFound, Qt::Key_Backspace);
    EXPECT_EQ(window->lStatus->text(), "");
    EXPECT_FALSE(window->bbCopyHrms->isEnabled());
  });
}

// With the molecule shown, the found m/z is compared with the ion the source gives: [M+H]+
// with a note, or EI's radical cation.
TEST_F(MassSpectrometryTest, AFoundMassToChargeOfTheMoleculeIsComparedWithTheSourcesIon) {
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    ASSERT_EQ(window->cbIon->currentText(), "M");
    QTest::keyClicks(window->eFound, "136.0760");
    EXPECT_EQ(window->lStatus->text(),
              "Found m/z: 136.0760; error: 2.28 ppm, within 5 ppm. No ion was chosen: the found "
              "m/z is compared with [M+H]+, the default for ESI");
    window->cbSource->setCurrentText("EI");
    window->eFound->selectAll();
    QTest::keyClicks(window->eFound, "135.0679");
    EXPECT_EQ(window->lStatus->text(), "Found m/z: 135.0679; error: 0.26 ppm, within 5 ppm");
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->bbCopyHrms, Qt::LeftButton);
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QString::fromUtf8("HRMS (EI) m/z: [M]+\u2022 Calcd for C8H9NO 135.0679; Found 135.0679."));
    // The pattern stays the molecule's.
    EXPECT_EQ(window->BottomAxis->titleText(), "mass");
    EXPECT_EQ(window->mMemo->toPlainText().split('\n')[0], "Monoisotopic Mass: 135.0684");
  });
}

// A found m/z outside the tolerance reads in the error colour, and its sentence is copied only
// when the user says so; a copy says "Copied" and pastes with the charge as a superscript.
TEST_F(MassSpectrometryTest, AFailingFoundMassIsRedAndCopyingItAsksFirst) {
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    TypeIon(window, "[M+H]+");
    QTest::keyClicks(window->eFound, "136.0760");
    EXPECT_FALSE(window->lStatus->styleSheet().contains("color"));
    QTest::mouseClick(window->bbCopyHrms, Qt::LeftButton);
    EXPECT_TRUE(Watcher.Boxes().empty());
    EXPECT_TRUE(window->lStatus->text().startsWith("Copied: HRMS (ESI)"));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->html().contains(
        "[M + H]<sup>+</sup> Calcd for C<sub>8</sub>H<sub>10</sub>NO 136.0757"))
        << QApplication::clipboard()->mimeData()->html().toStdString();

    window->eFound->selectAll();
    QTest::keyClicks(window->eFound, "136.0766");
    ASSERT_EQ(window->lStatus->text(), "Found m/z: 136.0766; error: 6.68 ppm, not within 5 ppm");
    EXPECT_TRUE(window->lStatus->styleSheet().contains("color"));
    QApplication::clipboard()->setText("kept");
    Watcher.AnswerQuestionsWith(QMessageBox::Cancel);
    QTest::mouseClick(window->bbCopyHrms, Qt::LeftButton);
    ASSERT_EQ(Watcher.Boxes().size(), 1u);
    EXPECT_EQ(Watcher.Boxes()[0].Icon, QMessageBox::Question);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    Watcher.AnswerQuestionsWith(QMessageBox::Ok);
    QTest::mouseClick(window->bbCopyHrms, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "HRMS (ESI) m/z: [M + H]+ Calcd for C8H10NO 136.0757; Found 136.0766.");
  });
}

TEST_F(MassSpectrometryTest, TheProfileIsDrawnAtTheResolvingPowerTyped) {
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    EXPECT_EQ(window->eResolution->text(), "10000");
    EXPECT_EQ(window->Series2->count(), 0);
    QTest::mouseClick(window->cbProfile, Qt::LeftButton);
    ASSERT_GT(window->Series2->count(), 50);
    const QPointF top = Tallest(window->Series2);
    EXPECT_NEAR(top.x(), 135.0684, 0.002);
    EXPECT_DOUBLE_EQ(top.y(), 100.0);
    // Samples a tenth of the width apart: m/R/10 at R 10 000, ten times closer at 100 000.
    const auto step = [window] { return window->Series2->at(1).x() - window->Series2->at(0).x(); };
    EXPECT_NEAR(step(), 135.0684 / 10000 / 10, 1e-6);
    window->eResolution->selectAll();
    QTest::keyClicks(window->eResolution, "100000");
    QTest::keyClick(window->eResolution, Qt::Key_Return);
    EXPECT_NEAR(step(), 135.0684 / 100000 / 10, 1e-7);

    window->eResolution->selectAll();
    QTest::keyClicks(window->eResolution, "5");
    QTest::keyClick(window->eResolution, Qt::Key_Return);
    EXPECT_EQ(window->lStatus->text(),
              "The resolving power must be a number from 100 to 10000000, not \"5\"");
    // The last profile stays until R is a number again.
    EXPECT_GT(window->Series2->count(), 50);

    QTest::mouseClick(window->cbProfile, Qt::LeftButton);
    EXPECT_EQ(window->Series2->count(), 0);
    EXPECT_EQ(window->lStatus->text(), "");
  });
}

// Counts the dark pixels of a row of an image between two x positions.
int DarkPixels(const QImage& image, int y, int fromX, int toX) {
  int dark = 0;
  for (int x = std::max(0, fromX); x <= std::min(image.width() - 1, toX); ++x)
    if (qGray(image.pixel(x, y)) < 160) ++dark;
  return dark;
}

// Where a point of the chart lies in a picture of the whole chart view.
QPoint InPicture(TdlgMass* window, const QPointF& point) {
  QChart* chart = window->cChart->chart();
  const QPointF scene = chart->mapToScene(chart->mapToPosition(point, window->Series1));
  return window->cChart->viewport()->mapTo(window->cChart, window->cChart->mapFromScene(scene));
}

TEST_F(MassSpectrometryTest, TheChartAndThePeaksAreSavedAndReadBack) {
  QTemporaryDir folder;
  // Answers the next save dialog with `name` in the test's folder; the name has no suffix, which
  // the window adds. No name begins another, so that the dialog's completion cannot pick a file
  // saved before.
  const auto saveAs = [&](QAction* action, const QString& name) {
    AnswerModal<QFileDialog>([&](QFileDialog* dialog) {
      // Typed into the name field, and again should reading the folder have emptied the field
      // before Enter reached it.
      auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(field, nullptr);
      QPointer<QFileDialog> open(dialog);
      EXPECT_TRUE(WaitUntil([&] {
        if (!open || !open->isVisible()) return true;
        field->setText(folder.filePath(name));
        QTest::keyClick(field, Qt::Key_Return);
        return !open || !open->isVisible();
      }));
    });
    action->trigger();
  };
  WithWindow("C6H4Br2", [&](TdlgMass* window) {
    TypeIon(window, "[M-H]-");
    ASSERT_EQ(window->lStatus->text(), "");
    EXPECT_TRUE(window->tbPattern->actions().contains(window->pmiSavePng));

    saveAs(window->pmiSavePng, "chart");
    const QImage png(folder.filePath("chart.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), window->cChart->size());

    saveAs(window->pmiSaveSvg, "drawing");
    QFile svgFile(folder.filePath("drawing.svg"));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svgFile);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Drawn again from the file, the drawing has the sticks: dark half-way up the base peak.
    QSvgRenderer renderer(folder.filePath("drawing.svg"));
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(window->cChart->size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    const QPointF base = Tallest(window->Series1);
    const QPoint middle = InPicture(window, {base.x(), 50.0});
    EXPECT_GT(DarkPixels(drawn, middle.y(), middle.x() - 2, middle.x() + 2), 0);
    // Between it and the next peak, 1 m/z (13 pixels) on: white.
    EXPECT_EQ(DarkPixels(drawn, middle.y(), middle.x() + 4, middle.x() + 9), 0);

    saveAs(window->pmiSaveCsv, "peaks");
    QFile csvFile(folder.filePath("peaks.csv"));
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList rows = QString::fromUtf8(csvFile.readAll()).split('\n', Qt::SkipEmptyParts);
    const TMassResult expected = Expected("C6H4Br2", "[M-H]-");
    // Every peak, not only the table's 101 or the chart's 5000, at m/z.
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(expected.Peaks.size()) + 1);
    EXPECT_EQ(rows[0], "mass,intensity");
    EXPECT_NEAR(rows[1].section(',', 0, 0).toDouble(), static_cast<double>(expected.Peaks[0].Mass),
                1e-6);
    EXPECT_EQ(rows[1].section(',', 1, 1), "100.000000");

    QApplication::clipboard()->clear();
    window->pmiCopyTable->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), window->mMemo->toPlainText());

    // The table's context menu holds the same four commands.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20),
                           window->mMemo->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(window->mMemo->viewport(), &menu);
    EXPECT_TRUE(WaitUntil([&] { return window->pmPattern->isVisible(); }));
    EXPECT_EQ(window->pmPattern->actions(),
              (QList<QAction*>{window->pmiSavePng, window->pmiSaveSvg, window->pmiSaveCsv,
                               window->pmiCopyTable}));
    window->pmPattern->close();
  });
}

}  // namespace
