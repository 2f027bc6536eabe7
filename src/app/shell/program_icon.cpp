/*
 * Paints the icon at run time, once for each listed size, so that small sizes are drawn for their
 * own pixels instead of being scaled down. QPixmap needs the application object to exist first.
 */
#include "app/shell/program_icon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace app {

namespace {

QPixmap drawn(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QPainterPath field;
  field.addRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
  p.fillPath(field, QColor(46, 125, 50));
  const QRectF coin(s * 0.16, s * 0.16, s * 0.68, s * 0.68);
  // The lower limit keeps the rim visible: at 16 pixels 5 % would be 0.8, so 1 is used.
  p.setPen(QPen(QColor(180, 130, 20), qMax(1.0, s * 0.05)));
  p.setBrush(QColor(250, 200, 60));
  p.drawEllipse(coin);
  QFont font;
  font.setPixelSize(qMax(6, int(s * 0.46)));
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(46, 125, 50));
  p.drawText(coin, Qt::AlignCenter, QStringLiteral("ก"));
  return pixmap;
}

} // namespace

QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(drawn(size));
  return icon;
}

} // namespace app
