// Windows open at their remembered size, else at their own, never larger than the screen.

#include "app/window_places.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

#include "app/solvent_settings.h"

namespace {

TEST(WindowPlaces, ANewWindowFitsTheScreenAndARememberedOneComesBackAsLeft) {
  std::unique_ptr<QSettings> settings = OpenSettings();
  settings->remove("windows/probe");
  const QSize screen = QGuiApplication::primaryScreen()->availableSize();
  const struct {
    QSize Fallback;
    QSize Expected;
  } cases[] = {
      {{300, 200}, {300, 200}},
      // Taller and wider than the screen (a large scale factor): room is left for the frame.
      {screen + QSize(500, 500), screen - QSize(16, 48)},
  };
  for (const auto& c : cases) {
    QWidget window;
    QSplitter splitter(&window);
    RestoreWindowPlace(*settings, "probe", &window, c.Fallback, {&splitter});
    EXPECT_EQ(window.size(), c.Expected);
  }

  QWidget left;
  QSplitter division(Qt::Horizontal, &left);
  division.addWidget(new QWidget);
  division.addWidget(new QWidget);
  left.resize(420, 260);
  division.resize(400, 100);
  division.setSizes({300, 95});
  const QList<int> sizes = division.sizes();
  RememberWindowPlace(*settings, "probe", &left, {&division});
  QWidget again;
  QSplitter restored(Qt::Horizontal, &again);
  restored.addWidget(new QWidget);
  restored.addWidget(new QWidget);
  restored.resize(400, 100);
  RestoreWindowPlace(*settings, "probe", &again, QSize(100, 100), {&restored});
  EXPECT_EQ(again.size(), QSize(420, 260));
  EXPECT_EQ(restored.sizes(), sizes);
}

}  // namespace
