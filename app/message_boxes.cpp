#include "app/message_boxes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

#include "log/message_box.h"

namespace {

bool& Headless() {
  static bool headless = false;
  return headless;
}

void ShowBox(const QString& caption, const QString& text, bool onTop,
             QMessageBox::Icon icon = QMessageBox::Critical) {
  const QByteArray line = (caption + ": " + text + "\n").toLocal8Bit();
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
  std::fflush(stderr);
  if (Headless()) return;

  // Owned by the window the user is working in, so that it opens over it and blocks it.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
  box.setObjectName("MessageBox");
  if (onTop) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.exec();
}

}  // namespace

void InstallMessageBoxes() {
  SetMessageBoxHook([](const std::string& text, const std::string& caption, TBoxKind kind) {
    ShowBox(QString::fromStdString(caption), QString::fromStdString(text), kind == TBoxKind::Error);
  });
}

bool IsHeadlessPlatform() {
  const QString platform = QGuiApplication::platformName();
  return platform == "offscreen" || platform == "minimal";
}

void SetHeadless(bool headless) {
  Headless() = headless;
}

void ShowExceptionMessage(const QString& text) {
  ShowBox(QApplication::applicationName(), text, false);
}

void ShowNoticeBox(const QString& text) {
  ShowBox(QApplication::applicationName(), text, false, QMessageBox::Information);
}
