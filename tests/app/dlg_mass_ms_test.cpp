// The isotope pattern window as a mass spectrometrist uses it: the ion chosen, a found m/z
// with its ppm and the copied sentence, the profile, and the chart and peaks saved to files.

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QValueAxis>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "../cli/run_cli.h"
#include "app/dlg_mass.h"
#include "app/figure_export.h"
#include "app/solvent_settings.h"
#include "chem/numbers.h"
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
    // A found m/z that is not a number is refused as typed, naming the field.
    window->eFound->selectAll();
    QTest::keyClicks(window->eFound, "136,0766");
    EXPECT_EQ(window->lStatus->text(),
              "Found m/z must be a number above 0 up to 10000000, not \"136,0766\"");
    EXPECT_TRUE(window->eFound->property("wrong").toBool());
    EXPECT_FALSE(window->bbCopyHrms->isEnabled());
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

// Where a point of the chart lies in a picture of the whole chart view.
QPoint InPicture(TdlgMass* window, const QPointF& point) {
  QChart* chart = window->cChart->chart();
  const QPointF scene = chart->mapToScene(chart->mapToPosition(point, window->Series1));
  return window->cChart->viewport()->mapTo(window->cChart, window->cChart->mapFromScene(scene));
}

// The topmost pixel of the profile's blue in a picture, or -1.
int TopmostBlue(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      if (colour.blue() - std::max(colour.red(), colour.green()) > 40) return y;
    }
  return -1;
}

// The widget as the user sees it once the events of the last change have been handled.
QImage Shown(QWidget* widget) {
  QTest::qWait(20);
  return widget->grab().toImage();
}

// The tallest sample between two masses.
double TallestBetween(const std::vector<TProfilePoint>& samples, double from, double to) {
  double tallest = 0.0;
  for (const TProfilePoint& sample : samples)
    if (sample.Mass >= from && sample.Mass <= to) tallest = std::max(tallest, sample.Intensity);
  return tallest;
}

// The profile as the window draws it: at the range the window opens with, its base peak reaches
// 100 % and M+1 its own height, however many samples the resolving power makes.
TEST_F(MassSpectrometryTest, TheProfileIsDrawnAtItsTrueHeightAtTheResolvingPowerTyped) {
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    EXPECT_EQ(window->eResolution->text(), "10000");
    EXPECT_EQ(window->Series2->count(), 0);
    TypeIon(window, "[M+H]+");
    QTest::mouseClick(window->cbProfile, Qt::LeftButton);
    for (const char* power : {"10000", "100000"}) {
      SCOPED_TRACE(power);
      window->eResolution->selectAll();
      QTest::keyClicks(window->eResolution, power);
      QTest::keyClick(window->eResolution, Qt::Key_Return);
      const std::vector<TProfilePoint>& profile = window->cChart->Figure().Profile;
      ASSERT_GT(profile.size(), 50u);
      // Samples a tenth of the width m/R apart.
      EXPECT_NEAR(profile[1].Mass - profile[0].Mass, 136.0757 / std::atof(power) / 10, 2e-7);
      // Drawn: no more than four samples a pixel column of the plot, the tallest at 100 % at the
      // monoisotopic m/z, M+1 as tall as the profile is there.
      const double columns = window->cChart->chart()->plotArea().width();
      EXPECT_LE(window->Series2->count(), 4 * std::ceil(columns) + 2);
      const QPointF top = Tallest(window->Series2);
      EXPECT_NEAR(top.x(), 136.0757, 0.002);
      EXPECT_EQ(top.y(), 100.0);
      double drawnM1 = 0.0;
      for (const QPointF& point : window->Series2->points())
        if (point.x() > 136.9 && point.x() < 137.3) drawnM1 = std::max(drawnM1, point.y());
      EXPECT_EQ(drawnM1, TallestBetween(profile, 136.9, 137.3));
      EXPECT_GT(drawnM1, 5.0);
      // On the screen: the blue line's top on the 100 % line.
      const QImage shown = Shown(window->cChart);
      EXPECT_NEAR(TopmostBlue(shown), InPicture(window, {top.x(), 100.0}).y(), 2);
    }

    window->eResolution->selectAll();
    QTest::keyClicks(window->eResolution, "5");
    QTest::keyClick(window->eResolution, Qt::Key_Return);
    EXPECT_EQ(window->lStatus->text(),
              "The resolving power must be a number from 100 to 10000000, not \"5\"");
    // The last profile stays until R is a number again.
    EXPECT_GT(window->cChart->Figure().Profile.size(), 50u);
    EXPECT_GT(window->Series2->count(), 0);

    QTest::mouseClick(window->cbProfile, Qt::LeftButton);
    EXPECT_EQ(window->Series2->count(), 0);
    EXPECT_EQ(window->lStatus->text(), "");
  });
}

// The longest run of black pixels down one column of a picture: a stick from 0 to 100 %.
int LongestBlackRun(const QImage& image) {
  int longest = 0;
  for (int x = 0; x < image.width(); ++x) {
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
      run = qGray(image.pixel(x, y)) < 64 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

bool HasFoundMarker(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      if (colour.green() > 100 && colour.red() < 60 && colour.blue() < 60) return true;
    }
  return false;
}

QList<QColor> Corners(const QImage& image) {
  const int right = image.width() - 1, bottom = image.height() - 1;
  return {image.pixelColor(0, 0), image.pixelColor(right, 0), image.pixelColor(0, bottom),
          image.pixelColor(right, bottom)};
}

TEST_F(MassSpectrometryTest, TheChartAndThePeaksAreSavedAsAPaperNeedsThem) {
  QTemporaryDir folder;
  // Answers the picture size dialog with `size` (none is asked for a CSV), then the save dialog:
  // it must open in `openIn` suggesting `suggested`; `name` in the test's folder is typed, without
  // its suffix, which the window adds. No name begins another, so that the dialog's completion
  // cannot pick a file saved before.
  const auto saveAs = [&](QAction* action, std::optional<TFigureSize> size, const QString& openIn,
                          const QString& suggested, const QString& name) {
    if (size)
      AnswerModal<TdlgFigureSize>([&](TdlgFigureSize* dialog) {
        dialog->eWidth->setValue(size->Width);
        dialog->eHeight->setValue(size->Height);
        dialog->eDpi->setValue(size->Dpi);
        QTest::mouseClick(dialog->bbButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
      });
    AnswerModal<QFileDialog>([&](QFileDialog* dialog) {
      EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(openIn).canonicalPath());
      auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(field, nullptr);
      EXPECT_TRUE(WaitUntil([&] { return field->text() == suggested; }))
          << field->text().toStdString();
      // Typed into the name field, and again should reading the folder have emptied the field
      // before Enter reached it.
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
  const QString firstFolder = ExportFolder(*OpenSettings());
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    TypeIon(window, "[M+H]+");
    QTest::keyClicks(window->eFound, "136.0760");
    EXPECT_TRUE(window->tbPattern->actions().contains(window->pmiSavePng));

    // The size asked for, its DPI written into the file, white to the corners where the window
    // has its grey frame, the base peak's stick, the found m/z's green line.
    AnswerModal<TdlgFigureSize>([&](TdlgFigureSize* dialog) {
      EXPECT_EQ(dialog->Size().Width, 1200);
      EXPECT_EQ(dialog->Size().Height, 800);
      EXPECT_EQ(dialog->Size().Dpi, 300);
      dialog->reject();
    });
    window->pmiSavePng->trigger();
    saveAs(window->pmiSavePng, TFigureSize{900, 600, 150}, firstFolder, "C8H9NO_M+H_1+.png",
           "chart");
    QImage png;
    ASSERT_TRUE(png.load(folder.filePath("chart.png")));
    EXPECT_EQ(png.size(), QSize(900, 600));
    EXPECT_EQ(std::lround(png.dotsPerMeterX() * 0.0254), 150);
    EXPECT_EQ(std::lround(png.dotsPerMeterY() * 0.0254), 150);
    for (const QColor& corner : Corners(png)) EXPECT_EQ(corner, QColor(Qt::white));
    // The window's raised frame: light above and left, dark below and right.
    EXPECT_NE(Corners(Shown(window->cChart)).back(), QColor(Qt::white));
    EXPECT_GT(LongestBlackRun(png), 600 * 0.4);
    EXPECT_TRUE(HasFoundMarker(png));
    // What the pattern was computed with travels in the picture.
    const QString told = png.text("Description");
    EXPECT_TRUE(told.contains("Electron mass: 0.000548579909065 Da (CODATA 2018)"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("Combining threshold: 0.5 Da")) << told.toStdString();
    EXPECT_TRUE(told.contains("Element table: ")) << told.toStdString();

    // The size is remembered; the folder is the one saved in last.
    saveAs(window->pmiSaveSvg, TFigureSize{1200, 800, 300}, folder.path(), "C8H9NO_M+H_1+.svg",
           "drawing");
    QFile svgFile(folder.filePath("drawing.svg"));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svgFile);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    QString description;
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("desc") &&
          description.isEmpty())
        description = xml.readElementText();
    EXPECT_TRUE(description.contains("Electron mass: 0.000548579909065 Da (CODATA 2018)"))
        << description.toStdString();
    EXPECT_TRUE(description.contains("Combining threshold: 0.5 Da"));
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QSvgRenderer renderer(folder.filePath("drawing.svg"));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 1200, 800));
    QImage drawn(1200, 800, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    EXPECT_GT(LongestBlackRun(drawn), 800 * 0.4);
    EXPECT_TRUE(HasFoundMarker(drawn));

    saveAs(window->pmiSaveCsv, std::nullopt, folder.path(), "C8H9NO_M+H_1+.csv", "peaks");
    QFile csvFile(folder.filePath("peaks.csv"));
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList rows = QString::fromUtf8(csvFile.readAll()).split('\n', Qt::SkipEmptyParts);
    TMassInput input{"C8H9NO", true, "0.5"};
    input.Spectrum.Ion = "[M+H]+";
    const TMassResult expected = CalculateMass(Window->Atoms, input, *Window->Log);
    // Every peak, not only the table's 101 or the chart's 5000, at m/z.
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(expected.Peaks.size()) + 1);
    EXPECT_EQ(rows[0], "mass,intensity");
    EXPECT_NEAR(rows[1].section(',', 0, 0).toDouble(), static_cast<double>(expected.Peaks[0].Mass),
                1e-6);
    EXPECT_EQ(rows[1].section(',', 1, 1), "100.000000");

    // With the profile shown, its samples.
    QTest::mouseClick(window->cbProfile, Qt::LeftButton);
    saveAs(window->pmiSaveCsv, std::nullopt, folder.path(), "C8H9NO_M+H_1+_profile.csv", "samples");
    QFile profileFile(folder.filePath("samples.csv"));
    ASSERT_TRUE(profileFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList samples =
        QString::fromUtf8(profileFile.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(samples.size(), static_cast<qsizetype>(window->cChart->Figure().Profile.size()) + 1);
    EXPECT_GT(samples.size(), 50);
    EXPECT_EQ(samples[0], "mz,intensity");

    // The table as a spreadsheet pastes it.
    QApplication::clipboard()->clear();
    window->pmiCopyTable->trigger();
    const QStringList copied = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(copied.size(), 8);
    EXPECT_EQ(copied[0], "Monoisotopic m/z\t136.0757");
    EXPECT_TRUE(copied.contains("Mass\t%"));
    EXPECT_TRUE(copied.contains("136.0757\t100.0000"));
    for (const QString& line : copied) EXPECT_FALSE(line.contains("  ")) << line.toStdString();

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
  // The next window's first save opens in the same folder.
  EXPECT_EQ(QDir(ExportFolder(*OpenSettings())).canonicalPath(),
            QDir(folder.path()).canonicalPath());
}

// The figure in the window: the axis fitted to the peaks, the main peaks labelled where their
// labels do not overlap, the found m/z marked with its ppm, the title.
TEST_F(MassSpectrometryTest, TheChartIsFittedLabelledAndTitled) {
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    TypeIon(window, "[M+H]+");
    QTest::keyClicks(window->eFound, "136.0760");
    EXPECT_EQ(window->cChart->Figure().Title, "C8H9NO, [M + H]+");
    EXPECT_EQ(window->cChart->chart()->title(),
              "C<sub>8</sub>H<sub>9</sub>NO, [M + H]<sup>+</sup>");
    // The listed peaks run from the monoisotopic m/z 136.0757 some 4 m/z up: 5 % of that span
    // is less than the 0.5 Da threshold, which is the margin.
    double lightest = 1e9, heaviest = 0;
    for (const QPointF& point : window->Series1->points()) {
      lightest = std::min(lightest, point.x());
      heaviest = std::max(heaviest, point.x());
    }
    EXPECT_NEAR(lightest, 136.075690, 2e-5);
    EXPECT_GT(heaviest - lightest, 3.0);
    EXPECT_LT(0.05 * (heaviest - lightest), 0.5);
    EXPECT_NEAR(window->BottomAxis->min(), lightest - 0.5, 1e-9);
    EXPECT_NEAR(window->BottomAxis->max(), heaviest + 0.5, 1e-9);

    Shown(window->cChart);
    const QList<TPeakLabel>& labels = window->cChart->Labels();
    ASSERT_GE(labels.size(), 3);
    QStringList texts;
    for (const TPeakLabel& label : labels) texts.append(label.Text);
    EXPECT_TRUE(texts.contains("136.0757")) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains("137.0788")) << texts.join(", ").toStdString();
    EXPECT_EQ(texts.back(), "136.0760 (2.28 ppm)");
    const QRectF plot =
        window->cChart->chart()->mapRectToScene(window->cChart->chart()->plotArea());
    for (int i = 0; i < labels.size(); ++i) {
      EXPECT_TRUE(plot.contains(labels[i].Box)) << texts[i].toStdString();
      for (int j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(labels[i].Box.intersects(labels[j].Box))
            << texts[i].toStdString() << " / " << texts[j].toStdString();
    }
  });
  // A 20+ ion of a 44 kDa formula: its sticks 1/20 m/z apart stand apart on the screen.
  WithWindow("C2000H3000N500O600S20", [&](TdlgMass* window) {
    TypeIon(window, "[M+20H]20+");
    double lightest = 1e9, heaviest = 0;
    for (const QPointF& point : window->Series1->points()) {
      lightest = std::min(lightest, point.x());
      heaviest = std::max(heaviest, point.x());
    }
    const double margin = std::max(0.5 / 20, 0.05 * (heaviest - lightest));
    EXPECT_NEAR(window->BottomAxis->min(), lightest - margin, 1e-9);
    EXPECT_NEAR(window->BottomAxis->max(), heaviest + margin, 1e-9);
    EXPECT_LT(window->BottomAxis->max() - window->BottomAxis->min(), 4.0);
    const double apart = InPicture(window, {lightest + 1.00335 / 20, 50}).x() -
                         InPicture(window, {lightest, 50}).x();
    EXPECT_GE(apart, 4);
    // Crowded sticks: no label covers another or crosses a stick taller than its bottom.
    Shown(window->cChart);
    const QList<TPeakLabel>& labels = window->cChart->Labels();
    ASSERT_FALSE(labels.isEmpty());
    QChart* chart = window->cChart->chart();
    for (int i = 0; i < labels.size(); ++i) {
      const QRectF box = labels[i].Box;
      for (int j = i + 1; j < labels.size(); ++j) EXPECT_FALSE(box.intersects(labels[j].Box));
      int crossed = 0;
      for (const QPointF& peak : window->Series1->points()) {
        const QPointF top = chart->mapToScene(chart->mapToPosition(peak, window->Series1));
        if (top.x() >= box.left() && top.x() <= box.right() && top.y() < box.bottom() &&
            QString::fromStdString(FormatF4(peak.x())) != labels[i].Text)
          ++crossed;
      }
      EXPECT_EQ(crossed, 0) << labels[i].Text.toStdString();
    }
  });
  WithWindow("C8H9NO", [&](TdlgMass* window) {
    // A zoom, then a double click or a right click: back to the fitted axis.
    const double minimum = window->BottomAxis->min(), maximum = window->BottomAxis->max();
    for (const auto& undo : std::vector<std::function<void()>>{
             [&] { QTest::mouseDClick(window->cChart->viewport(), Qt::LeftButton); },
             [&] { QTest::mouseClick(window->cChart->viewport(), Qt::RightButton); }}) {
      window->cChart->chart()->zoomIn(QRectF(QPointF(60, 20), QSizeF(60, 100)));
      ASSERT_GT(window->BottomAxis->min(), minimum);
      undo();
      EXPECT_DOUBLE_EQ(window->BottomAxis->min(), minimum);
      EXPECT_DOUBLE_EQ(window->BottomAxis->max(), maximum);
    }
  });
}

}  // namespace
