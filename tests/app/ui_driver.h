#pragma once
// Driving the windows from a test: boxes closed and recorded as they appear, modal windows
// answered from a timer, and a folder of its own (ptable.dat, log.data) for every window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/dlg_main.h"
#include "app/solvent_settings.h"

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& lines, std::ostream* out) {
  *out << "{\n";
  for (const QString& line : lines) *out << "  \"" << line.toStdString() << "\"\n";
  *out << "}";
}

// Every message box shown while the watcher lives: recorded, then answered with OK (or, for a
// question, the answer set).
class TBoxWatcher {
 public:
  struct TBox {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon;
    bool OnTop;
  };

  TBoxWatcher() {
    Timer_.setInterval(5);
    QObject::connect(&Timer_, &QTimer::timeout, [this] { Poll(); });
    Timer_.start();
  }

  const std::vector<TBox>& Boxes() const { return Boxes_; }
  void Clear() { Boxes_.clear(); }
  // The button that answers a question (a box with OK and Cancel); OK unless set.
  void AnswerQuestionsWith(QMessageBox::StandardButton answer) { Answer_ = answer; }

 private:
  void Poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      Boxes_.push_back({box->windowTitle(), box->text(), box->icon(),
                        box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)});
      // A question is answered as the test says; every other box has only OK.
      QAbstractButton* answer = box->button(Answer_);
      (answer != nullptr ? answer : box->button(QMessageBox::Ok))->click();
    }
  }

  QTimer Timer_;
  std::vector<TBox> Boxes_;
  QMessageBox::StandardButton Answer_ = QMessageBox::Ok;
};

// Answers the next modal window of class TWindow: once it is the active modal widget, `answer`
// runs with it (and must close it). A window that does not come within 10 s fails the test;
// one left open for 20 s is rejected, so that no test can hang.
template <class TWindow>
void AnswerModal(std::function<void(TWindow*)> answer) {
  auto* poll = new QTimer(qApp);
  auto* clock = new QElapsedTimer;
  clock->start();
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, clock, answer] {
    if (auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget())) {
      poll->stop();
      QPointer<TWindow> guard(window);
      answer(window);
      if (guard && guard->isVisible()) {
        ADD_FAILURE() << "the answer left the modal window open";
        guard->reject();
      }
    } else if (clock->elapsed() > 10000) {
      poll->stop();
      ADD_FAILURE() << "no modal " << TWindow::staticMetaObject.className() << " opened";
    } else {
      return;
    }
    delete clock;
    poll->deleteLater();
  });
  poll->start();
  QTimer::singleShot(20000, qApp, [] {
    while (QWidget* modal = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "a modal window stayed open: " << modal->metaObject()->className();
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    }
  });
}

// Closes every modal window of class TWindow as soon as it is up, and counts them: for runs
// that must open none, or one.
template <class TWindow>
class TModalCounter {
 public:
  TModalCounter() {
    Timer_.setInterval(5);
    QObject::connect(&Timer_, &QTimer::timeout, [this] {
      if (auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget())) {
        ++Opened_;
        window->reject();
      }
    });
    Timer_.start();
  }
  int Opened() const { return Opened_; }

 private:
  QTimer Timer_;
  int Opened_ = 0;
};

// Spins the event loop until `done` holds or `milliseconds` passed; returns whether it holds.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QTest::qWait(5);
  }
  return true;
}

// A folder holding a copy of the element table beside the test program.
class TAppFolder {
 public:
  TAppFolder() {
    QFile::copy(QCoreApplication::applicationDirPath() + "/ptable.dat", Path() + "ptable.dat");
  }
  // Ends in '/'.
  QString Path() const { return Dir_.path() + "/"; }
  QString Log() const {
    QFile file(Path() + "log.data");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

 private:
  QTemporaryDir Dir_;
};

// A shown main window over its own folder, with its boxes watched.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts as on a first run: nothing remembered.
    OpenSettings()->clear();
    Window = std::make_unique<TdlgMain>(Folder.Path());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  void TearDown() override { Window.reset(); }

  // The memo's text, line by line.
  QStringList MemoLines() const { return Window->mMemo->toPlainText().split('\n'); }
  std::vector<bool> Checks() const {
    std::vector<bool> checks;
    for (const TSolventRow& row : Window->SolventRows()) checks.push_back(row.Checked);
    return checks;
  }
  // A right click in the solvent list (its context menu event, which the window system makes
  // of the click), then a click on the menu item.
  void ChooseFromMenu(QAction* item) {
    QWidget* list = Window->lvAdds->viewport();
    const QPoint place = list->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, place, list->mapToGlobal(place));
    QApplication::sendEvent(list, &rightClick);
    ASSERT_TRUE(WaitUntil([&] { return Window->pmMenu->isVisible(); }));
    QTest::mouseClick(Window->pmMenu, Qt::LeftButton, {},
                      Window->pmMenu->actionGeometry(item).center());
    ASSERT_TRUE(WaitUntil([&] { return !Window->pmMenu->isVisible(); }));
  }

  TAppFolder Folder;
  TBoxWatcher Watcher;
  std::unique_ptr<TdlgMain> Window;
};
