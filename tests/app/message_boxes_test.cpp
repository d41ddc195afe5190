// The boxes the program installs for the core's reports, and an exception that leaves an event
// handler: shown in a box, the event loop goes on.

#include "app/message_boxes.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <stdexcept>

#include "log/log.h"
#include "ui_driver.h"

namespace {

TEST(MessageBoxes, TheCoresReportsShowTheirCaptionIconAndPlace) {
  TAppFolder folder;
  TLog log((folder.Path() + "log.data").toStdString());
  TBoxWatcher watcher;
  log.Error("Please, fill the fields!");
  try {
    log.Raise("Cannot compact the polynom!");
  } catch (const TDebugExeption&) {
  }
  ASSERT_EQ(watcher.Boxes().size(), 2u);
  EXPECT_EQ(watcher.Boxes()[0].Caption, "Error");
  EXPECT_EQ(watcher.Boxes()[0].Text, "Please, fill the fields!");
  EXPECT_TRUE(watcher.Boxes()[0].OnTop);
  EXPECT_EQ(watcher.Boxes()[1].Caption, "Internal Debug Exeption");
  EXPECT_EQ(watcher.Boxes()[1].Text, "Cannot compact the polynom!");
  EXPECT_FALSE(watcher.Boxes()[1].OnTop);
  for (const TBoxWatcher::TBox& box : watcher.Boxes()) EXPECT_EQ(box.Icon, QMessageBox::Critical);
}

// An object whose event handler throws what it is given.
class TThrower : public QObject {
 public:
  std::function<void()> Throw;
  bool event(QEvent*) override {
    Throw();
    return true;
  }
};

TEST(MessageBoxes, AnExceptionLeavingAHandlerIsShownOnceAndTheProgramGoesOn) {
  const struct {
    const char* Name;
    std::function<void()> Throw;
    std::vector<QString> Texts;  // of the boxes, in order
  } cases[] = {
      {"std::exception",
       [] { throw std::runtime_error("Floating point overflow"); },
       {"Floating point overflow"}},
      // Its own box was shown when it was made; nothing is added.
      {"TDebugExeption",
       [] { throw TDebugExeption("The evaluation function is not defined!"); },
       {"The evaluation function is not defined!"}},
      {"anything else", [] { throw 42; }, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TBoxWatcher watcher;
    TThrower thrower;
    thrower.Throw = c.Throw;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    std::vector<QString> texts;
    for (const TBoxWatcher::TBox& box : watcher.Boxes()) texts.push_back(box.Text);
    EXPECT_EQ(texts, c.Texts);
  }
}

}  // namespace
