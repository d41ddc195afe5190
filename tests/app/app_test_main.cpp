// The desktop program's tests drive the real widgets on Qt's offscreen platform: no X server,
// nothing on screen. Modal windows are answered from timers (ui_driver.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "app/message_boxes.h"
#include "app/zelmora_application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  TZelmoraApplication application(argc, argv);
  QApplication::setApplicationName("Zelmora");
  // Tests open and close many main windows; closing one must not end the application.
  QApplication::setQuitOnLastWindowClosed(false);
  UseUserDecimalSeparator();
  InstallMessageBoxes();
  // The windows remember their solvent rows and advice fields: in a folder of the tests' own,
  // never in the user's settings.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  return RUN_ALL_TESTS();
}
