// Calculate Mass and the isotope pattern window: a new modal window per run with the command's
// table, bars and mass range; mouse zoom undone by a double click; refused formulas write their
// line to the main memo and open nothing.

#include "app/dlg_mass.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>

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

// What `zelmora-cli mass` prints: the window's table.
QStringList CliMass(const std::string& formula) {
  const TCliRun run = RunCli({"mass", formula, "--threshold", "0.5"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  QStringList lines = QString::fromStdString(run.Out).split('\n');
  lines.removeLast();
  return lines;
}

TEST_F(CalculateMassTest, OneIsotopeGivesOnePeakAtTheSumOfItsMasses) {
  // Fluorine has the one isotope 18.998403 Da: F2 is one peak at 37.9968 Da, 10 Da either side.
  bool opened = false;
  AnswerModal<TdlgMass>([&](TdlgMass* window) {
    opened = true;
    EXPECT_EQ(window->windowTitle(), "Isotope Pattern");
    EXPECT_EQ(window->size(), QSize(446, 435));
    EXPECT_EQ(Lines(window),
              (QStringList{"Threshold %: 0.001", "Mass          %", "37.9968       100.0000"}));
    const QList<QPointF> bar{{37.99681, 0}, {37.99681, 100}, {37.99681, 0}};
    ASSERT_EQ(window->Series1->count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(window->Series1->at(i).x(), bar[i].x(), 1e-4) << i;
      EXPECT_DOUBLE_EQ(window->Series1->at(i).y(), bar[i].y()) << i;
    }
    EXPECT_NEAR(window->BottomAxis->min(), 27.99681, 1e-4);
    EXPECT_NEAR(window->BottomAxis->max(), 47.99681, 1e-4);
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
    ASSERT_EQ(window->Series1->count(), static_cast<int>(3 * expected.Points.size()));
    for (std::size_t i = 0; i < expected.Points.size(); ++i) {
      const int at = static_cast<int>(3 * i);
      EXPECT_EQ(window->Series1->at(at), QPointF(expected.Points[i].Mass, 0)) << i;
      EXPECT_EQ(window->Series1->at(at + 1),
                QPointF(expected.Points[i].Mass, expected.Points[i].Intensity))
          << i;
      EXPECT_EQ(window->Series1->at(at + 2), QPointF(expected.Points[i].Mass, 0)) << i;
    }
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
    EXPECT_DOUBLE_EQ(window->BottomAxis->min(), expected.AxisMin);
    EXPECT_DOUBLE_EQ(window->BottomAxis->max(), expected.AxisMax);
    EXPECT_DOUBLE_EQ(window->LeftAxis->min(), 0.0);
    EXPECT_DOUBLE_EQ(window->LeftAxis->max(), 110.0);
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

TEST_F(CalculateMassTest, ARefusedFormulaWritesItsLineToTheMainMemoAndOpensNoWindow) {
  int opened = 0;
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* window = qobject_cast<TdlgMass*>(QApplication::activeModalWidget())) {
      ++opened;
      window->reject();
    }
  });
  closer.start();
  Window->mMemo->setPlainText("kept");
  const struct {
    QString Formula;
    QString Line;
  } cases[] = {
      {"CH3Q", "Undefined atom: Q"},
      {"(H2O", "Please, check brackets!"},
      {"QJ", "Undefined atom: Q"},  // only the first failing symbol
  };
  QStringList expected{"kept"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula.toStdString());
    Run(c.Formula);
    expected.append(c.Line);
    EXPECT_EQ(MemoLines(), expected);
  }
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(Window->findChildren<TdlgMass*>().isEmpty());
  EXPECT_TRUE(Watcher.Boxes().empty());
}

}  // namespace
