#include "ui/theme/icons.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace vk::ui {
namespace {

// Each symbol is drawn on a 24 x 24 grid; the painter is scaled to the wanted size.
void drawShop(QPainter& p, const QColor& c) {
  p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // Awning with its scalloped edge.
  QPainterPath awning;
  awning.moveTo(3.5, 9);
  awning.lineTo(5, 4);
  awning.lineTo(19, 4);
  awning.lineTo(20.5, 9);
  for (int i = 3; i >= 0; --i) awning.arcTo(QRectF(3.5 + i * 4.25, 7, 4.25, 4), 0, -180);
  p.drawPath(awning);
  p.drawLine(QPointF(5, 11.5), QPointF(5, 20));
  p.drawLine(QPointF(19, 11.5), QPointF(19, 20));
  p.drawLine(QPointF(3.5, 20), QPointF(20.5, 20));
  p.setBrush(c);
  p.drawRoundedRect(QRectF(10, 14.5, 4, 5.5), 0.8, 0.8);
}

void drawPeople(QPainter& p, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawEllipse(QPointF(9, 8), 3.4, 3.4);
  QPainterPath front;
  front.moveTo(2.5, 20);
  front.cubicTo(2.5, 14.5, 15.5, 14.5, 15.5, 20);
  front.closeSubpath();
  p.drawPath(front);
  QColor back = c;
  back.setAlphaF(c.alphaF() * 0.7f);
  p.setBrush(back);
  p.drawEllipse(QPointF(16.5, 8.8), 2.8, 2.8);
  QPainterPath behind;
  behind.moveTo(14.5, 14.2);
  behind.cubicTo(19.5, 13.5, 21.5, 16.5, 21.5, 20);
  behind.lineTo(17, 20);
  behind.cubicTo(17, 17.5, 16.2, 15.5, 14.5, 14.2);
  p.drawPath(behind);
}

void drawTranslate(QPainter& p, const QColor& c) {
  // A Devanagari letter and a Latin one, overlapping like two speech bubbles' contents.
  p.setPen(c);
  QFont devanagari;
  devanagari.setFamilies({QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans")});
  devanagari.setPixelSize(16);
  devanagari.setBold(true);
  p.setFont(devanagari);
  p.drawText(QRectF(-1, -2, 15, 17), Qt::AlignCenter, QStringLiteral("अ"));
  QFont latin;
  latin.setFamilies({QStringLiteral("Roboto")});
  latin.setPixelSize(15);
  latin.setBold(true);
  p.setFont(latin);
  p.drawText(QRectF(10, 8, 14, 16), Qt::AlignCenter, QStringLiteral("A"));
}

void drawWallet(QPainter& p, const QColor& c) {
  p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(3, 6, 18, 14), 3, 3);
  p.drawLine(QPointF(6, 6), QPointF(16, 3));
  p.setBrush(c);
  p.drawRoundedRect(QRectF(14.5, 10.5, 6.5, 5), 1.5, 1.5);
}

void drawCheck(QPainter& p, const QColor& c) {
  p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19.5, 7)}));
}

void drawDropDown(QPainter& p, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF({QPointF(7, 10), QPointF(17, 10), QPointF(12, 15)}));
}

}  // namespace

QPixmap iconPixmap(Icon icon, const QColor& colour, int size, qreal devicePixelRatio) {
  QPixmap pixmap(QSize(size, size) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(size / 24.0, size / 24.0);
  switch (icon) {
    case Icon::Shop:
      drawShop(p, colour);
      break;
    case Icon::People:
      drawPeople(p, colour);
      break;
    case Icon::Translate:
      drawTranslate(p, colour);
      break;
    case Icon::Wallet:
      drawWallet(p, colour);
      break;
    case Icon::Check:
      drawCheck(p, colour);
      break;
    case Icon::DropDown:
      drawDropDown(p, colour);
      break;
  }
  return pixmap;
}

QIcon makeIcon(Icon icon, const QColor& colour, int size) {
  QIcon result;
  result.addPixmap(iconPixmap(icon, colour, size, 1.0));
  result.addPixmap(iconPixmap(icon, colour, size, 2.0));
  return result;
}

}  // namespace vk::ui
