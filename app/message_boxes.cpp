/*
 * Shows the program's modal boxes and copies each one to stderr first. Reports from the log's
 * hook, exceptions and notices all pass through ShowBox, while AskBox builds its own box because
 * it needs an answer. Both consult one process-wide headless flag, which starts as false, so
 * SetHeadless has to run before the first box on a platform without a screen.
 */
#include "app/message_boxes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <cstdio>

#include "log/message_box.h"

namespace {

bool& Headless() {
  static bool headless = false;
  return headless;
}

// Every box is written to stderr too.
void WriteBox(const QString& caption, const QString& text) {
  const QByteArray line = (caption + ": " + text + "\n").toLocal8Bit();
  // Written by length and flushed at once, so the line is out before a modal box blocks the
  // caller.
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
  std::fflush(stderr);
}

// The window the user is working in: a box it owns opens over it and blocks it.
QWidget* BoxOwner() {
  // An open modal dialog comes first, so that a box raised from it is not owned by a window the
  // dialog blocks. The result may be null, and the box then has no parent.
  QWidget* owner = QApplication::activeModalWidget();
  return owner != nullptr ? owner : QApplication::activeWindow();
}

void ShowBox(const QString& caption, const QString& text, bool onTop,
             QMessageBox::Icon icon = QMessageBox::Critical) {
  WriteBox(caption, text);
  if (Headless()) return;
  QMessageBox box(icon, caption, text, QMessageBox::Ok, BoxOwner());
  box.setObjectName("MessageBox");
  if (onTop) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.exec();
}

}  // namespace

void InstallMessageBoxes() {
  SetMessageBoxHook([](const std::string& text, const std::string& caption, TBoxKind kind) {
    // The hook passes the text before the caption; ShowBox takes them the other way round.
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

bool AskBox(const QString& text, const QString& action) {
  const QString caption = QApplication::applicationName();
  WriteBox(caption, text);
  if (Headless()) return false;
  QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                  BoxOwner());
  box.setObjectName("AskBox");
  // Only the label changes: the button is still the standard Ok, which the comparison with exec()
  // relies on. Escape or closing the box counts as Cancel and gives false.
  box.button(QMessageBox::Ok)->setText(action);
  box.setDefaultButton(QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok;
}
