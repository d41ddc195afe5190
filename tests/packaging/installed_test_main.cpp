// The installed-program tests; with the desktop program they also drive its window, on Qt's
// offscreen platform.

#include <gtest/gtest.h>

#ifdef ZELMORA_WITH_APP
#include <QApplication>

#include "app/message_boxes.h"
#include "app/zelmora_application.h"
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef ZELMORA_WITH_APP
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TZelmoraApplication application(argc, argv);
  QApplication::setApplicationName("Zelmora");
  QApplication::setQuitOnLastWindowClosed(false);
  InstallMessageBoxes();
#endif
  return RUN_ALL_TESTS();
}
