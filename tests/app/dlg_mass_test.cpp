// Calculate Mass and the isotope pattern window: a new modal window per run with the command's
// table, bars and mass range; mouse zoom undone by a double click; refused formulas write their
// line to the main memo and open nothing.

#include "app/dlg_mass.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "../cli/run_cli.h"
#include "isotope/mass_command.h"
#include "ui_driver.h"

namespace {

class CalculateMassTest : public MainWindowTest {
 protected:
  void Run(const QString& formula) {
    Window->eEdit->setText(formula);
    QTest::mouseClick(Window->bbCalcMass, Qt::LeftButton);
  }
  static QStringList Lines(const TdlgMass* window) {
    return window->mMemo->toPlainText().split('\n');
  }
};

void ExpectTheCommandsRange(const TdlgMass* window, const TMassResult& expected) {
  EXPECT_DOUBLE_EQ(window->BottomAxis->min(), expected.AxisMin);
  EXPECT_DOUBLE_EQ(window->BottomAxis->max(), expected.AxisMax);
  EXPECT_DOUBLE_EQ(window->LeftAxis->min(), 0.0);
  EXPECT_DOUBLE_EQ(window->LeftAxis->max(), 110.0);
}

// The labels the axis draws: its format applied to every tick in its range.
QStringList TickLabels(const QValueAxis* axis) {
  QStringList labels;
  const double step = axis->tickInterval();
  const QByteArray format = axis->labelFormat().toLatin1();
  for (double k = std::ceil((axis->min() - axis->tickAnchor()) / step - 1e-9);
       axis->tickAnchor() + k * step <= axis->max() + 1e-9 * step; ++k)
    labels.append(QString::asprintf(format.constData(), axis->tickAnchor() + k * step));
  return labels;
}

// What `zelmora-cli mass` prints: the window's table.
QStringList CliMass(const std::string& formula) {
  const TCliRun run = RunCli({"mass", formula, "--threshold", "0.5"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  QStringList lines = QString::fromStdString(run.Out).split('\n');
  lines.removeLast();
  return lines;
}

TEST_F(CalculateMassTest, OneIsotopeGivesOnePeakAtTheSumOfItsMasses) {
  // Fluorine has the one isotope 18.998403 Da: F2 is one peak at 37.9968 Da, the threshold of
  // 0.5 Da either side.
  bool opened = false;
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    opened = true;
    EXPECT_EQ(window->windowTitle(), "Isotope Pattern - F2");
    EXPECT_EQ(window->size(), QSize(520, 505));
    // The molecule's masses come first: 2 × 18.998403, the table's atomic mass 18.998 twice,
    // and the mean of the pattern, which is its one peak.
    EXPECT_EQ(Lines(window), (QStringList{"Monoisotopic Mass: 37.9968", "Average Mass: 37.996",
                                          "Mean Mass (pattern): 37.9968", "Threshold %: 0.001",
                                          "Mass          %", "37.9968       100.0000"}));
    ASSERT_EQ(window->Series1->count(), 1);
    EXPECT_NEAR(window->Series1->at(0).x(), 37.99681, 1e-4);
    EXPECT_DOUBLE_EQ(window->Series1->at(0).y(), 100.0);
    EXPECT_NEAR(window->BottomAxis->min(), 37.49681, 1e-4);
    EXPECT_NEAR(window->BottomAxis->max(), 38.49681, 1e-4);
    EXPECT_EQ(window->LeftAxis->min(), 0.0);
    EXPECT_EQ(window->LeftAxis->max(), 110.0);
    window->reject();
  });
  Run("F2");
  EXPECT_TRUE(opened);
  EXPECT_EQ(Window->mMemo->toPlainText(), "");
}

TEST_F(CalculateMassTest, TheWindowShowsTheCommandsPatternAndADoubleClickUndoesAZoom) {
  const TMassResult expected = CalculateMass(Window->Atoms, {"C6H12O6", true, "0.5"}, *Window->Log);
  ASSERT_TRUE(expected.HasPattern());
  ASSERT_GT(expected.Points.size(), 3u);
  QPointer<TdlgMass> first;
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    first = window;
    EXPECT_EQ(Lines(window), CliMass("C6H12O6"));
    ASSERT_EQ(window->Series1->count(), static_cast<int>(expected.Points.size()));
    for (std::size_t i = 0; i < expected.Points.size(); ++i)
      EXPECT_EQ(window->Series1->at(static_cast<int>(i)),
                QPointF(expected.Points[i].Mass, expected.Points[i].Intensity))
          << i;
    EXPECT_EQ(window->BottomAxis->min(), expected.AxisMin);
    EXPECT_EQ(window->BottomAxis->max(), expected.AxisMax);

    // Drag a rectangle over the middle of the plot, then double-click.
    QWidget* view = window->cChart->viewport();
    const QRectF plot = window->cChart->chart()->plotArea();
    const QPoint from = plot.topLeft().toPoint() + QPoint(plot.width() * 0.4, plot.height() * 0.2);
    const QPoint to = plot.topLeft().toPoint() + QPoint(plot.width() * 0.6, plot.height() * 0.8);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    EXPECT_GT(window->BottomAxis->min(), expected.AxisMin);
    EXPECT_LT(window->BottomAxis->max(), expected.AxisMax);
    EXPECT_LT(window->LeftAxis->max(), 110.0);
    QTest::mouseDClick(view, Qt::LeftButton, {}, plot.center().toPoint());
    ExpectTheCommandsRange(window, expected);

    // The right button undoes a zoom as well, and never zooms out beyond the command's range.
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    ASSERT_GT(window->BottomAxis->min(), expected.AxisMin);
    QTest::mouseClick(view, Qt::RightButton, {}, plot.center().toPoint());
    ExpectTheCommandsRange(window, expected);
    QTest::mouseClick(view, Qt::RightButton, {}, plot.center().toPoint());
    ExpectTheCommandsRange(window, expected);
    window->reject();
  });
  Run("C6H12O6");
  EXPECT_TRUE(first.isNull());  // the run's window is gone with the run

  // The next run has a window of its own, showing only its own pattern.
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    EXPECT_EQ(Lines(window), CliMass("CH4"));
    window->reject();
  });
  Run("CH4");
}

// The window opens at 520 x 505, named after its formula and ion; made larger, the chart takes
// the room; the Close button closes it, and the next one opens at the size it was left at.
TEST_F(CalculateMassTest, TheWindowIsNamedResizedClosedAndRemembered) {
  QSize chart;
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    EXPECT_EQ(window->windowTitle(), "Isotope Pattern - C8H9NO");
    EXPECT_EQ(window->size(), QSize(520, 505));
    chart = window->cChart->size();
    window->cbIon->setCurrentText("[M+H]+");
    window->Recalculate();
    EXPECT_EQ(window->windowTitle(), "Isotope Pattern - C8H9NO, [M+H]+");
    window->resize(800, 700);
    EXPECT_TRUE(WaitUntil([&] { return window->cChart->width() > chart.width(); }));
    EXPECT_EQ(window->cChart->size(), chart + QSize(280, 195));
    EXPECT_TRUE(window->rect().contains(window->bbClose->geometry()));
    QTest::mouseClick(window->bbClose, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
  });
  Run("C8H9NO");
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    EXPECT_EQ(window->size(), QSize(800, 700));
    QTest::keyClick(window, Qt::Key_Escape);
  });
  Run("C8H9NO");
}

TEST_F(CalculateMassTest, ARefusedFormulaWritesItsLineToTheMainMemoAndOpensNoWindow) {
  const TModalCounter<TdlgMass> windows;
  Window->mMemo->setPlainText("kept");
  const struct {
    QString Formula;
    QString Line;
  } cases[] = {
      {"CH3Q", "Undefined atom: Q"},
      {"(H2O", "Please, check brackets!"},
      {"QJ", "Undefined atom: Q"},  // only the first failing symbol
      {"", "The formula has no atoms: there is nothing to calculate!"},
      {"C0", "The formula has no atoms: there is nothing to calculate!"},
      {"[(])", "Please, check brackets!"},
  };
  QStringList expected{"kept"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula.toStdString());
    Run(c.Formula);
    expected.append(c.Line);
    EXPECT_EQ(MemoLines(), expected);
  }
  EXPECT_EQ(windows.Opened(), 0);
  EXPECT_TRUE(Window->findChildren<TdlgMass*>().isEmpty());
  EXPECT_TRUE(Watcher.Boxes().empty());
}

TEST_F(CalculateMassTest, MassLabelsCarryTheDecimalsOfTheirStep) {
  // A 44 kDa protein-sized formula, zoomed in from the whole pattern down to its peaks.
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    const struct {
      double Min, Max;
      QStringList Labels;
    } cases[] = {
        {44285.3, 44285.8, {"44285.3", "44285.4", "44285.5", "44285.6", "44285.7", "44285.8"}},
        {44285.41,
         44285.52,
         {"44285.42", "44285.44", "44285.46", "44285.48", "44285.50", "44285.52"}},
        {44280, 44290, {"44280", "44282", "44284", "44286", "44288", "44290"}},
        {2427060,
         2427100,
         {"2427060", "2427065", "2427070", "2427075", "2427080", "2427085", "2427090", "2427095",
          "2427100"}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Min);
      window->BottomAxis->setRange(c.Min, c.Max);
      EXPECT_EQ(TickLabels(window->BottomAxis), c.Labels);
    }
    window->reject();
  });
  Run("C2000H3000N500O600S20");
}

// Counts the black pixels of a row of the chart between two x positions (scene = view pixels).
int BlackPixels(const QImage& image, int y, int fromX, int toX) {
  int black = 0;
  for (int x = fromX; x <= toX; ++x)
    if (qGray(image.pixel(x, y)) < 64) ++black;
  return black;
}

TEST_F(CalculateMassTest, EachPeakIsItsOwnStickAndNothingJoinsThemAlongZero) {
  // Br2: 79Br2, 79Br81Br and 81Br2, 2 Da apart, 1 : 2 : 1.
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    ASSERT_EQ(window->Series1->count(), 3);
    // A view reaching far below 0 %, as a zoom can leave it.
    window->LeftAxis->setRange(-50, 160);
    QTest::qWait(50);
    const QImage image = window->cChart->grab().toImage();
    // Chart coordinates to pixels of the grabbed view, whose viewport sits inside its frame.
    const auto place = [&](double mass, double percent) {
      QChart* chart = window->cChart->chart();
      const QPointF scene =
          chart->mapToScene(chart->mapToPosition({mass, percent}, window->Series1));
      return window->cChart->viewport()->mapTo(window->cChart, window->cChart->mapFromScene(scene));
    };
    std::vector<double> masses;
    for (int i = 0; i < 3; ++i) masses.push_back(window->Series1->at(i).x());
    std::sort(masses.begin(), masses.end());
    // Along the 0 % line between the sticks and below it: white.
    const QPoint zero = place(masses[0], 0);
    const int left = place(masses[0], 0).x() + 3, right = place(masses[2], 0).x() - 3;
    EXPECT_EQ(BlackPixels(image, zero.y(), left, place(masses[1], 0).x() - 3), 0);
    EXPECT_EQ(BlackPixels(image, zero.y(), place(masses[1], 0).x() + 3, right), 0);
    EXPECT_EQ(BlackPixels(image, place(masses[0], -25).y(), left - 6, right + 6), 0);
    // Half-way up each stick: black at the stick.
    for (int i = 0; i < 3; ++i) {
      const QPoint middle = place(window->Series1->at(i).x(), window->Series1->at(i).y() / 2);
      EXPECT_GT(BlackPixels(image, middle.y(), middle.x() - 1, middle.x() + 1), 0) << i;
    }
    window->reject();
  });
  Run("Br2");
}

TEST_F(CalculateMassTest, TheCombiningFieldIsAWidthInDaltons) {
  EXPECT_EQ(Window->GroupBox1->title(), "Combined masses");
  EXPECT_EQ(Window->Label6->text(), "Within");
  EXPECT_EQ(Window->Label7->text(), "Da");
  EXPECT_EQ(Window->eThreshold->text(), "0.5");
}

TEST_F(CalculateMassTest, ARefusalAtTheEndOfALongMemoIsScrolledIntoView) {
  QStringList earlier;
  for (int i = 0; i < 300; ++i) earlier.append(QString("line %1").arg(i));
  Window->mMemo->setPlainText(earlier.join('\n'));
  Window->mMemo->verticalScrollBar()->setValue(0);
  Run("CH3Q");
  ASSERT_EQ(MemoLines().last(), "Undefined atom: Q");
  EXPECT_GT(Window->mMemo->verticalScrollBar()->value(), 0);
  const QRect line = Window->mMemo->cursorRect(QTextCursor(Window->mMemo->document()->lastBlock()));
  EXPECT_TRUE(Window->mMemo->viewport()->rect().contains(line)) << line.y();
}

TEST_F(CalculateMassTest, TextLeftOutOfTheFormulaIsNotedInBothMemos) {
  const QString note = "The formula was read up to \"CuSO4\"; \"*5H2O\" was not read.";
  QStringList table;
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    table = Lines(window);
    window->reject();
  });
  Run("CuSO4*5H2O");
  EXPECT_EQ(MemoLines().last(), note);
  ASSERT_GE(table.size(), 3);
  EXPECT_EQ(table[0], note);
  EXPECT_EQ(table.mid(1), CliMass("CuSO4"));
}

}  // namespace
