/*
 * Makes a QLabel act as a link with a marquee. Each timer tick advances FScrollPos and shows a
 * rotated copy of FLabelText, which itself stays whole so that stopping can put it back. A left
 * press and a left release inside the label together lead to the virtual Click.
 */
#include "app/url_label.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include "app/guarded.h"

TURLLabel::TURLLabel(QWidget* parent) : QLabel(parent), FTimer(new QTimer(this)) {
  setTextFormat(Qt::PlainText);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::blue);
  setPalette(colours);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  FLabelText = "Scroll Text";
  FTimer->setInterval(500);
  connect(FTimer, &QTimer::timeout, this, [this] { Guarded([this] { _OnTimer(); }); });
  setCursor(Qt::PointingHandCursor);
  resize(74, height());
}

void TURLLabel::SetAnimate(bool animate) {
  if (animate)
    FTimer->start();
  else
    FTimer->stop();
  FAnimateOn = animate;
  if (!animate) setText(FLabelText);
}

int TURLLabel::GetDelay() const {
  return FTimer->interval();
}

void TURLLabel::SetDelay(int milliseconds) {
  FTimer->setInterval(milliseconds);
}

void TURLLabel::_OnTimer() {
  const int n = static_cast<int>(FLabelText.size());
  if (n == 0) return;
  ++FScrollPos;
  // Also catches a position left over from a longer Label: 9 with three characters goes back to 1.
  if (n < FScrollPos) FScrollPos = 1;
  const int p = FScrollPos;
  setText(FLabelText.mid(p - 1) + FLabelText.left(p));
}

void TURLLabel::Click() {
  Q_EMIT clicked();
  if (!QDesktopServices::openUrl(QUrl(FLinkUrl))) Q_EMIT openFailed();
}

void TURLLabel::mousePressEvent(QMouseEvent* event) {
  // Pressing another button while the left one is held clears the flag, so the later left release
  // opens nothing.
  FPressed = event->button() == Qt::LeftButton;
  if (FPressed)
    event->accept();
  else
    QLabel::mousePressEvent(event);
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Dragging off the label before letting go cancels the click.
  const bool click =
      FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  FPressed = false;
  if (!click) return QLabel::mouseReleaseEvent(event);
  event->accept();
  Guarded([this] { Click(); });
}
