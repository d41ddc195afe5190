/*
 * Paints the icons with QPainter instead of loading image files. The two button icons are drawn
 * once in pixel coordinates on a small transparent canvas, while the application icon is redrawn
 * at five sizes from a single set of coordinates. Each function builds a new QIcon and keeps
 * nothing between calls; a QPixmap needs a running QGuiApplication, so call them only once that
 * exists.
 */
#include "app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap Canvas() {
  QPixmap pixmap(16, 16);
  // A new QPixmap has undefined pixels until it is filled.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

}  // namespace

QIcon CopyIcon() {
  QPixmap pixmap = Canvas();
  QPainter painter(&pixmap);
  painter.setPen(QColor(40, 40, 40));
  painter.setBrush(Qt::white);
  // The second sheet comes last so that its white brush hides the corner of the first; with its
  // outline it reaches x 14 and y 15, the canvas's last row.
  for (const QPoint corner : {QPoint(1, 1), QPoint(6, 5)}) {
    painter.drawRect(QRect(corner, QSize(8, 10)));
    for (int y = 3; y <= 8; y += 2) painter.drawLine(corner + QPoint(2, y), corner + QPoint(6, y));
  }
  return QIcon(pixmap);
}

QIcon AddIcon() {
  QPixmap pixmap = Canvas();
  QPainter painter(&pixmap);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 128, 0));
  painter.drawRect(6, 2, 4, 12);
  painter.drawRect(2, 6, 12, 4);
  return QIcon(pixmap);
}

QIcon ApplicationIcon() {
  // The drawing of zelmora.svg, the icon the desktop entry names.
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 64-unit square: at size 16 the factor is 0.25, so the
    // background from 2 to 62 spans 0.5 to 15.5 pixels.
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    QPainterPath flask;
    flask.moveTo(26, 10);
    flask.lineTo(38, 10);
    flask.lineTo(38, 14);
    flask.lineTo(36, 14);
    flask.lineTo(36, 26);
    flask.lineTo(51, 50);
    flask.lineTo(49, 54);
    flask.lineTo(15, 54);
    flask.lineTo(13, 50);
    flask.lineTo(28, 26);
    flask.lineTo(28, 14);
    flask.lineTo(26, 14);
    flask.closeSubpath();
    painter.setPen(QPen(QColor(0x0b, 0x22, 0x39), 1.5));
    painter.setBrush(Qt::white);
    painter.drawPath(flask);
    QPainterPath liquid;
    liquid.moveTo(21.5, 40);
    liquid.lineTo(42.5, 40);
    liquid.lineTo(48.5, 50);
    liquid.lineTo(47, 51.5);
    liquid.lineTo(17, 51.5);
    liquid.lineTo(15.5, 50);
    liquid.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3f, 0xa3, 0x4d));
    painter.drawPath(liquid);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(28, 45), 2, 2);
    painter.drawEllipse(QPointF(35, 43), 1.4, 1.4);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
