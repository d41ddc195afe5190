// The scrolling link: its scroll steps (n + 1 characters, the character at the position first
// and last), the Label and Animate rules, the timer, and the click that opens URL.

#include "app/url_label.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>

#include "ui_driver.h"

namespace {

// Receives the addresses QDesktopServices::openUrl is asked to open, in place of a browser.
class TUrlRecorder : public QObject {
  Q_OBJECT

 public:
  TUrlRecorder() {
    for (const char* scheme : {"http", "https", "file"})
      QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~TUrlRecorder() override {
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> Opened;

 public Q_SLOTS:
  void Open(const QUrl& url) { Opened.append(url); }
};

void Step(TURLLabel& label) {
  ASSERT_TRUE(QMetaObject::invokeMethod(&label, "_OnTimer"));
}

TEST(URLLabel, StartsAsTheComponentDoes) {
  TURLLabel label;
  EXPECT_EQ(label.property("Label").toString(), "Scroll Text");
  EXPECT_EQ(label.property("URL").toString(), "");
  EXPECT_FALSE(label.property("Animate").toBool());
  EXPECT_EQ(label.property("Delay").toInt(), 500);
  EXPECT_EQ(label.width(), 74);
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(label.font().underline());
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST(URLLabel, EachStepShowsTheTextFromThePositionAndAgainUpToIt) {
  TURLLabel label;
  label.SetCaption("ABCD");
  label.setText("stored");
  for (const char* expected : {"ABCDA", "BCDAB", "CDABC", "DABCD", "ABCDA", "BCDAB"}) {
    Step(label);
    EXPECT_EQ(label.text(), expected);
  }
}

TEST(URLLabel, LabelAndAnimateChangeTheCaptionOnlyAsSaid) {
  TURLLabel label;
  label.SetCaption("ABCD");
  Step(label);
  Step(label);
  ASSERT_EQ(label.text(), "BCDAB");

  label.SetCaption("WXYZ");
  EXPECT_EQ(label.text(), "BCDAB");  // a new Label shows at the next step only
  label.SetAnimate(true);
  EXPECT_EQ(label.text(), "BCDAB");  // switching on shows nothing before the first step
  label.SetAnimate(false);
  EXPECT_EQ(label.text(), "WXYZ");  // switching off shows the Label
  label.SetAnimate(true);
  Step(label);
  EXPECT_EQ(label.text(), "YZWXY");  // on from position 3, not from the start

  label.SetCaption("AB");  // shorter than the position: the next step starts again at 1
  Step(label);
  EXPECT_EQ(label.text(), "ABA");

  label.SetCaption("");
  Step(label);
  EXPECT_EQ(label.text(), "ABA");  // an empty Label changes nothing
}

TEST(URLLabel, TheTimerStepsEveryDelay) {
  TURLLabel label;
  label.SetCaption("ABCD");
  label.setProperty("Delay", 10);
  label.setProperty("Animate", true);
  EXPECT_TRUE(WaitUntil([&] { return label.text() == "CDABC"; }));
  label.setProperty("Animate", false);
  EXPECT_EQ(label.text(), "ABCD");
}

TEST(URLLabel, TheMainWindowsLinkSaysWhatItOpensWholeAndStill) {
  TAppFolder folder;
  TdlgMain window(folder.Path());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TURLLabel& label = *window.URLLabel1;
  const QString text =
      QStringLiteral(ZELMORA_WEB_PAGE).isEmpty() ? "User guide" : "Zelmora web page";
  EXPECT_EQ(label.GetCaption(), text);
  EXPECT_EQ(label.text(), text);
  EXPECT_FALSE(label.Animate());
  // The whole text fits the label.
  EXPECT_GE(label.contentsRect().width(), label.fontMetrics().horizontalAdvance(text));
}

TEST(URLLabel, AClickOpensTheURLAndAFailureIsNotReported) {
  TUrlRecorder recorder;
  TBoxWatcher watcher;
  TURLLabel label;
  label.resize(80, 14);
  label.show();
  QSignalSpy clicks(&label, &TURLLabel::clicked);

  label.SetURL("https://zelmora.example/guide");
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(clicks.size(), 1);
  EXPECT_EQ(recorder.Opened, QList<QUrl>{QUrl("https://zelmora.example/guide")});

  label.SetURL("");  // nothing to open: the click still happens, and nothing is said
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(clicks.size(), 2);
  EXPECT_EQ(recorder.Opened.size(), 1);
  QTest::qWait(20);
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST(URLLabel, WithoutABrowserTheMainWindowShowsWhereTheGuideIs) {
  // No handler and the offscreen platform: nothing can open the address.
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  TBoxWatcher watcher;
  TAppFolder folder;
  TdlgMain window(folder.Path());
  window.URLLabel1->SetURL(QUrl::fromLocalFile(folder.Path() + "zelmora-guide.html").toString());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.URLLabel1, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !watcher.Boxes().empty(); }));
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  EXPECT_EQ(watcher.Boxes()[0].Caption, "Zelmora");
  EXPECT_EQ(watcher.Boxes()[0].Icon, QMessageBox::Information);
  EXPECT_TRUE(watcher.Boxes()[0].Text.endsWith("\n" + folder.Path() + "zelmora-guide.html"))
      << watcher.Boxes()[0].Text.toStdString();
  EXPECT_TRUE(watcher.Boxes()[0].Text.contains("user guide"));
}

TEST(URLLabel, TheMainWindowsLinkOpensTheConfiguredPage) {
  TUrlRecorder recorder;
  TAppFolder folder;
  TdlgMain window(folder.Path());
  const QString page = QStringLiteral(ZELMORA_WEB_PAGE);
  const QUrl expected =
      page.isEmpty() ? QUrl::fromLocalFile(folder.Path() + "zelmora-guide.html") : QUrl(page);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(window.URLLabel1, Qt::LeftButton);
  EXPECT_EQ(recorder.Opened, QList<QUrl>{expected});
}

}  // namespace

#include "url_label_test.moc"
