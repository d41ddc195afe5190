// The settings store under strain: a remembered solvent list far longer than any chemist keeps,
// a store that cannot be read or written, and the menu commands that change every row.

#include "app/solvent_settings.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/sanitizer_slowdown.h"
#include "ui_driver.h"

namespace {

class SolventSettingsTest : public MainWindowTest {
 protected:
  void TearDown() override {
    Window.reset();
    std::filesystem::remove_all(StoreFile());
  }
  static std::string StoreFile() { return OpenSettings()->fileName().toStdString(); }
  // The window at the next start, over a store laid out by the test.
  void Restart() {
    Window = std::make_unique<TdlgMain>(Folder.Path());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TSolventRow& row : Window->SolventRows()) names.push_back(row.Name);
    return names;
  }
};

// The store's text as Qt writes it: `size` stored as the list's length, `rows` rows present,
// row i (from 0) named "S" followed by 999999 - i, so that the stored order is the reverse of
// the list's.
std::string StoreText(const std::string& size, int rows) {
  std::string text = "[General]\nsolventsRemembered=true\n\n[solvents]\n";
  for (int i = 1; i <= rows; ++i) {
    const std::string index = std::to_string(i);
    text += index + "\\checked=false\n" + index + "\\composition=H2O\n" + index + "\\name=S" +
            std::to_string(1000000 - i) + "\n";
  }
  return text + "size=" + size + "\n";
}

// 100 000 stored rows once took 508 s before the window appeared (each row inserted at its
// place in caption order), and a stored size of 2^31 748 s. Only the first 1000 are listed now,
// sorted once, with one note; the bound is a hang guard, not a speed measurement.
TEST_F(SolventSettingsTest, AListLongerThanTheLimitIsCutWithANote) {
  const struct {
    const char* Size;
    int Rows;
    std::size_t Listed;
    const char* Note;
  } cases[] = {
      {"100000", 100000, 1000,
       "Only the first 1000 remembered solvent rows are listed; the other 99000 were ignored"},
      {"2147483648", 3, 3,
       "Only the first 1000 remembered solvent rows are listed; the other 2147482648 were "
       "ignored"},
      {"1000", 1000, 1000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    Window.reset();
    std::ofstream(StoreFile(), std::ios::trunc) << StoreText(c.Size, c.Rows);
    const auto start = std::chrono::steady_clock::now();
    Restart();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ settings ] %d stored rows of %s: window shown in %.3f s\n", c.Rows, c.Size,
                seconds);
    EXPECT_LT(seconds, 10.0 * kSanitizerSlowdown);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), c.Listed);
    // The first rows stored, in caption order.
    EXPECT_EQ(names.front(), "S" + std::to_string(1000000 - static_cast<int>(c.Listed)));
    EXPECT_EQ(names.back(), "S999999");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(Window->lStatus->text().toStdString(), c.Note);
  }
}

// Each write of the store replaces its file: one rename onto zelmora.conf.
class TStoreWrites {
 public:
  TStoreWrites() : Watch_(::inotify_init1(IN_NONBLOCK)) {
    const std::string folder = QFileInfo(OpenSettings()->fileName()).path().toStdString();
    std::filesystem::create_directories(folder);
    // Closes are watched too: the kernel merges an event into an identical one before it.
    EXPECT_GE(::inotify_add_watch(Watch_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  }
  ~TStoreWrites() { ::close(Watch_); }
  int Count() {
    char buffer[16384];
    ssize_t read;
    while ((read = ::read(Watch_, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + read;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 &&
            std::string(event->name) == "zelmora.conf")
          ++Count_;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return Count_;
  }

 private:
  int Watch_;
  int Count_ = 0;
};

// Select All, Select None and Invert once wrote the store once per row (10 s for 1000 rows).
TEST_F(SolventSettingsTest, MenuCommandsWriteTheStoreOnce) {
  // The first write makes the file instead of replacing it.
  ChooseFromMenu(Window->pmiSelectall);
  TStoreWrites writes;
  for (QAction* item : {Window->pmiSelectNone, Window->pmiInvert, Window->pmiSelectall}) {
    SCOPED_TRACE(item->text().toStdString());
    const int before = writes.Count();
    ChooseFromMenu(item);
    EXPECT_EQ(writes.Count() - before, 1);
  }
  EXPECT_EQ(Window->lvAdds->rowCount(), 11);
  Window.reset();
  Restart();
  for (const TSolventRow& row : Window->SolventRows()) EXPECT_TRUE(row.Checked) << row.Name;
}

// A store that cannot be read or written (its file a folder) is said once in the status bar;
// the window starts from the defaults and goes on working.
TEST_F(SolventSettingsTest, AStoreThatCannotBeReadOrWrittenIsSaidOnce) {
  Window.reset();
  std::filesystem::remove(StoreFile());
  std::filesystem::create_directories(StoreFile());
  Restart();
  const std::string note = "The settings file " + StoreFile() +
                           " cannot be read or written: this run starts from the defaults and "
                           "nothing is remembered";
  EXPECT_EQ(Window->lStatus->text().toStdString(), note);
  EXPECT_EQ(Window->lvAdds->rowCount(), 11);
  ChooseFromMenu(Window->pmiSelectNone);
  ChooseFromMenu(Window->pmiInvert);
  EXPECT_EQ(Window->lStatus->text().toStdString(), note);
  for (const TSolventRow& row : Window->SolventRows()) EXPECT_TRUE(row.Checked) << row.Name;
}

}  // namespace
