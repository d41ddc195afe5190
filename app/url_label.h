#pragma once
// TURLLabel: a label whose text scrolls through its own width like a marquee and which opens
// an address when clicked.
//
// One scroll step with L = Label and n its length moves the position p on by one (back to 1
// after n) and shows L from p to n followed by L from 1 to p, so the character at p stands
// first and last and n + 1 characters show: with L = ABCD the steps show ABCDA, BCDAB, CDABC,
// DABCD, ABCDA, ... An empty Label makes steps show nothing new.

#include <QLabel>
#include <QString>

class QMouseEvent;
class QTimer;

class TURLLabel : public QLabel {
  Q_OBJECT
  // The text that scrolls. Setting it changes nothing on screen until the next step, or until
  // Animate is switched off.
  Q_PROPERTY(QString Label READ GetCaption WRITE SetCaption)
  // The address a click opens.
  Q_PROPERTY(QString URL READ URL WRITE SetURL)
  // Scrolling on or off. Off shows Label as it stands; on shows the first step one Delay
  // later. Neither resets the position.
  Q_PROPERTY(bool Animate READ Animate WRITE SetAnimate)
  // Milliseconds between two steps.
  Q_PROPERTY(int Delay READ GetDelay WRITE SetDelay)

 public:
  // Blue, underlined, hand cursor, 74 px wide, Label "Scroll Text", not animating, Delay 500.
  explicit TURLLabel(QWidget* parent = nullptr);

  QString GetCaption() const { return FLabelText; }
  void SetCaption(const QString& text) { FLabelText = text; }
  const QString& URL() const { return FLinkUrl; }
  void SetURL(const QString& url) { FLinkUrl = url; }
  bool Animate() const { return FAnimateOn; }
  void SetAnimate(bool animate);
  int GetDelay() const;
  void SetDelay(int milliseconds);

 Q_SIGNALS:
  // A click, before the address is opened.
  void clicked();
  // The click's address could not be opened (no browser, a bad or empty address).
  void openFailed();

 protected:
  // Emits clicked(), then opens URL with QDesktopServices::openUrl; a failure (no browser, a
  // bad or empty address) emits openFailed(), and the label itself shows nothing.
  virtual void Click();
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private Q_SLOTS:
  void _OnTimer();

 private:
  QString FLinkUrl;
  QString FLabelText;
  QTimer* FTimer;
  bool FAnimateOn = false;
  int FScrollPos = 0;  // 1-based position of the shown text's first character; 0 before any step
  bool FPressed = false;
};
