/*
 * Draws every Icon symbol as vector paths on a 24-unit square. drawerOf maps each enumerator to
 * its drawing function, and paintIcon scales the painter from 24 units to the wanted size before
 * calling it. iconPixmap renders one symbol into a transparent pixmap at a given device pixel
 * ratio, and makeIcon puts the 1x and 2x renderings into a QIcon. outline and filled set pen and
 * brush state that lasts until changed, so a drawing function sets one of them before each part
 * that needs a different style.
 */
#include "ui/theme/icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace vk::ui {
namespace {

// Each symbol is drawn on a 24 x 24 grid; the painter is scaled to the wanted size.
QPen line(const QColor& c, double width = 1.8) {
  // Round caps and joins give the line icons soft ends. A zero-length line with this pen shows as
  // a dot as wide as the pen.
  return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Pen only, no brush: closed shapes drawn after this are outlines.
void outline(QPainter& p, const QColor& c, double width = 1.8) {
  p.setPen(line(c, width));
  p.setBrush(Qt::NoBrush);
}

// Brush only, no pen: shapes drawn after this are solid and take no stroke width.
void filled(QPainter& p, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
}

void drawShop(QPainter& p, const QColor& c) {
  outline(p, c);
  // Awning with its scalloped edge.
  QPainterPath awning;
  awning.moveTo(3.5, 9);
  awning.lineTo(5, 4);
  awning.lineTo(19, 4);
  awning.lineTo(20.5, 9);
  // Four scallops, each 4.25 wide, walked right to left from x 20.5 to 3.5 (3.5 + 4 × 4.25 =
  // 20.5). Sweeping −180 from angle 0 draws the lower half of each ellipse, so they hang from y 9
  // to y 11, just above the posts at 11.5.
  for (int i = 3; i >= 0; --i) awning.arcTo(QRectF(3.5 + i * 4.25, 7, 4.25, 4), 0, -180);
  p.drawPath(awning);
  p.drawLine(QPointF(5, 11.5), QPointF(5, 20));
  p.drawLine(QPointF(19, 11.5), QPointF(19, 20));
  p.drawLine(QPointF(3.5, 20), QPointF(20.5, 20));
  // The brush is added while the outline pen stays set, so the door is both filled and stroked.
  p.setBrush(c);
  p.drawRoundedRect(QRectF(10, 14.5, 4, 5.5), 0.8, 0.8);
}

void drawPeople(QPainter& p, const QColor& c) {
  filled(p, c);
  p.drawEllipse(QPointF(9, 8), 3.4, 3.4);
  QPainterPath front;
  front.moveTo(2.5, 20);
  front.cubicTo(2.5, 14.5, 15.5, 14.5, 15.5, 20);
  front.closeSubpath();
  p.drawPath(front);
  QColor back = c;
  // The second person is drawn at 70% of the colour's own alpha, so it reads as standing behind
  // the first.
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
  // A Devanagari letter and a Latin one, overlapping.
  p.setPen(c);
  QFont devanagari;
  devanagari.setFamilies({QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans")});
  // Pixel sizes are in grid units, so the letters scale with the painter like the paths do. The
  // text rectangles reach outside the 24 grid so each glyph can be centred where it is wanted.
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
  outline(p, c);
  p.drawRoundedRect(QRectF(3, 6, 18, 14), 3, 3);
  // The strap is drawn while no brush is set; the clasp below then takes the brush over the same
  // pen.
  p.drawLine(QPointF(6, 6), QPointF(16, 3));
  p.setBrush(c);
  p.drawRoundedRect(QRectF(14.5, 10.5, 6.5, 5), 1.5, 1.5);
}

void drawCheck(QPainter& p, const QColor& c) {
  outline(p, c, 2.4);
  p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19.5, 7)}));
}

void drawDropDown(QPainter& p, const QColor& c) {
  filled(p, c);
  p.drawPolygon(QPolygonF({QPointF(7, 10), QPointF(17, 10), QPointF(12, 15)}));
}

void drawBack(QPainter& p, const QColor& c) {
  outline(p, c, 2.2);
  p.drawLine(QPointF(4.5, 12), QPointF(19.5, 12));
  p.drawPolyline(QPolygonF({QPointF(11, 5.5), QPointF(4.5, 12), QPointF(11, 18.5)}));
}

void drawClose(QPainter& p, const QColor& c) {
  outline(p, c, 2.2);
  p.drawLine(QPointF(6, 6), QPointF(18, 18));
  p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void drawPlus(QPainter& p, const QColor& c) {
  outline(p, c, 2.2);
  p.drawLine(QPointF(12, 5), QPointF(12, 19));
  p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void drawSearch(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
  p.drawLine(QPointF(15, 15), QPointF(20, 20));
}

void drawLock(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  QPainterPath shackle;
  shackle.moveTo(7.5, 11);
  shackle.lineTo(7.5, 8);
  shackle.arcTo(QRectF(7.5, 3.5, 9, 9), 180, -180);
  shackle.lineTo(16.5, 11);
  p.drawPath(shackle);
  p.drawRoundedRect(QRectF(4.5, 11, 15, 10), 2.5, 2.5);
  filled(p, c);
  p.drawEllipse(QPointF(12, 15.5), 1.6, 1.6);
  p.drawRect(QRectF(11.3, 15.5, 1.4, 3));
}

void drawBackspace(QPainter& p, const QColor& c) {
  outline(p, c, 1.8);
  QPainterPath key;
  key.moveTo(8.5, 5.5);
  key.lineTo(20.5, 5.5);
  key.lineTo(20.5, 18.5);
  key.lineTo(8.5, 18.5);
  key.lineTo(2.5, 12);
  key.closeSubpath();
  p.drawPath(key);
  p.drawLine(QPointF(11.5, 9), QPointF(17, 15));
  p.drawLine(QPointF(17, 9), QPointF(11.5, 15));
}

void drawKhata(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
  p.drawLine(QPointF(8.5, 3), QPointF(8.5, 21));
  p.drawLine(QPointF(11.5, 8), QPointF(16, 8));
  p.drawLine(QPointF(11.5, 11.5), QPointF(16, 11.5));
}

void drawBills(QPainter& p, const QColor& c) {
  outline(p, c);
  QPainterPath slip;
  slip.moveTo(5, 3);
  slip.lineTo(19, 3);
  slip.lineTo(19, 21);
  // Bottom edge as four teeth, each 3.5 wide, running from x 19 back to x 5 (19 − 4 × 3.5 = 5).
  // Each tooth rises to y 19.3 at its middle, and closeSubpath returns to the top-left corner.
  for (int i = 0; i < 4; ++i) {
    slip.lineTo(19 - 1.75 - i * 3.5, 19.3);
    slip.lineTo(19 - 3.5 - i * 3.5, 21);
  }
  slip.closeSubpath();
  p.drawPath(slip);
  p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
  p.drawLine(QPointF(8.5, 11.5), QPointF(15.5, 11.5));
  p.drawLine(QPointF(8.5, 15), QPointF(12.5, 15));
}

void drawCashbook(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 2, 2);
  p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
  // Zero-length lines; with the round cap each shows as a dot 1.8 across in a corner of the note.
  p.drawLine(QPointF(5.5, 9.5), QPointF(5.5, 9.5));
  p.drawLine(QPointF(18.5, 14.5), QPointF(18.5, 14.5));
}

void drawReports(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawLine(QPointF(3.5, 20.5), QPointF(20.5, 20.5));
  // Baseline drawn with the outline pen; the bars switch to fill. Heights are 6.5, 11.5 and 15,
  // and every bar ends at y 18.5.
  filled(p, c);
  p.drawRoundedRect(QRectF(5, 12, 3.2, 6.5), 1, 1);
  p.drawRoundedRect(QRectF(10.4, 7, 3.2, 11.5), 1, 1);
  p.drawRoundedRect(QRectF(15.8, 3.5, 3.2, 15), 1, 1);
}

void drawMore(QPainter& p, const QColor& c) {
  outline(p, c, 1.7);
  // Four rounded squares on a 2 × 2 grid.
  for (double x : {4.0, 13.5})
    for (double y : {4.0, 13.5}) p.drawRoundedRect(QRectF(x, y, 6.5, 6.5), 1.8, 1.8);
}

// Shared outline for the four cloud icons; closeSubpath draws the flat bottom back to (7, 19).
QPainterPath cloudPath() {
  QPainterPath cloud;
  cloud.moveTo(7, 19);
  cloud.cubicTo(3.5, 19, 2, 16.5, 2.5, 14);
  cloud.cubicTo(3, 11.8, 5, 10.5, 7, 10.8);
  cloud.cubicTo(7.8, 6.8, 11, 4.8, 14.5, 5.5);
  cloud.cubicTo(17.5, 6.2, 19.2, 8.8, 19, 11.5);
  cloud.cubicTo(21.5, 12, 22.5, 14, 22, 16);
  cloud.cubicTo(21.5, 18, 20, 19, 18, 19);
  cloud.closeSubpath();
  return cloud;
}

void drawCloud(QPainter& p, const QColor& c) {
  outline(p, c, 1.7);
  p.drawPath(cloudPath());
}

void drawCloudOff(QPainter& p, const QColor& c) {
  drawCloud(p, c);
  // The brush stays off from drawCloud, so only the slash's pen changes.
  p.setPen(line(c, 2));
  p.drawLine(QPointF(3, 3.5), QPointF(21, 21.5));
}

void drawCloudSync(QPainter& p, const QColor& c) {
  drawCloud(p, c);
  outline(p, c, 1.5);
  const QRectF turn(8.8, 10, 6.4, 6.4);
  // Arcs take angles in sixteenths of a degree. Two 150° arcs leave gaps from 0° to 30° and from
  // 180° to 210°, and the two arrowheads sit at the arcs' starts, near 30° and 210° on a circle of
  // radius 3.2 around (12, 13.2).
  p.drawArc(turn, 30 * 16, 150 * 16);
  p.drawArc(turn, 210 * 16, 150 * 16);
  p.drawPolyline(QPolygonF({QPointF(14.9, 9.8), QPointF(15, 11.7), QPointF(13.2, 11.9)}));
  p.drawPolyline(QPolygonF({QPointF(9.1, 16.6), QPointF(9, 14.7), QPointF(10.8, 14.5)}));
}

void drawCloudUp(QPainter& p, const QColor& c) {
  drawCloud(p, c);
  outline(p, c, 1.7);
  // Shaft from the cloud's lower part upward; the head's tip at y 9.8 sits just above the shaft's
  // end.
  p.drawLine(QPointF(12, 16.5), QPointF(12, 10));
  p.drawPolyline(QPolygonF({QPointF(9.3, 12.6), QPointF(12, 9.8), QPointF(14.7, 12.6)}));
}

void drawCloudDone(QPainter& p, const QColor& c) {
  drawCloud(p, c);
  outline(p, c, 1.8);
  // Tick inside the cloud; width 1.8 matches outline's default.
  p.drawPolyline(QPolygonF({QPointF(8.8, 13.4), QPointF(11.2, 15.8), QPointF(15.6, 11.2)}));
}

void drawInbox(QPainter& p, const QColor& c) {
  outline(p, c);
  QPainterPath tray;
  tray.moveTo(3, 13);
  tray.lineTo(6, 5);
  tray.lineTo(18, 5);
  tray.lineTo(21, 13);
  tray.lineTo(21, 19);
  tray.lineTo(3, 19);
  tray.closeSubpath();
  p.drawPath(tray);
  // The inner rim runs along the tray's open line at y 13 and dips to y 15.5 in the middle.
  p.drawPolyline(QPolygonF({QPointF(3, 13), QPointF(8, 13), QPointF(9.5, 15.5), QPointF(14.5, 15.5),
                            QPointF(16, 13), QPointF(21, 13)}));
}

void drawChevronRight(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(15.5, 12), QPointF(9.5, 18)}));
}

void drawItem(QPainter& p, const QColor& c) {
  // A parcel seen from above a corner: the lid's edges and the tape down its middle.
  outline(p, c);
  // Six-sided outline of the box. The polyline and the vertical line below draw the top's front
  // edges meeting at (12, 11.6), and the last line is the tape across the lid.
  p.drawPolygon(QPolygonF({QPointF(12, 2.8), QPointF(20.5, 7.2), QPointF(20.5, 16.8),
                           QPointF(12, 21.2), QPointF(3.5, 16.8), QPointF(3.5, 7.2)}));
  p.drawPolyline(QPolygonF({QPointF(3.5, 7.2), QPointF(12, 11.6), QPointF(20.5, 7.2)}));
  p.drawLine(QPointF(12, 11.6), QPointF(12, 21.2));
  p.drawLine(QPointF(7.8, 5), QPointF(16.2, 9.4));
}

void drawTray(QPainter& p, const QColor& c) {
  outline(p, c);
  // Open tray: three sides, with the top left open for the arrows.
  p.drawPolyline(
      QPolygonF({QPointF(3.5, 14), QPointF(3.5, 20), QPointF(20.5, 20), QPointF(20.5, 14)}));
}

void drawStockIn(QPainter& p, const QColor& c) {
  drawTray(p, c);
  outline(p, c, 2);
  // Arrow pointing down into the tray; drawStockOut draws the same shaft with the head at the top.
  p.drawLine(QPointF(12, 3.5), QPointF(12, 15.5));
  p.drawPolyline(QPolygonF({QPointF(7.5, 11), QPointF(12, 15.5), QPointF(16.5, 11)}));
}

void drawStockOut(QPainter& p, const QColor& c) {
  drawTray(p, c);
  outline(p, c, 2);
  p.drawLine(QPointF(12, 15.5), QPointF(12, 3.5));
  p.drawPolyline(QPolygonF({QPointF(7.5, 8), QPointF(12, 3.5), QPointF(16.5, 8)}));
}

void drawPersonAdd(QPainter& p, const QColor& c) {
  filled(p, c);
  p.drawEllipse(QPointF(9.5, 8), 3.6, 3.6);
  QPainterPath body;
  body.moveTo(2.5, 20);
  body.cubicTo(2.5, 14, 16.5, 14, 16.5, 20);
  body.closeSubpath();
  p.drawPath(body);
  // Switches to the outline pen after the solid figure, so the plus beside it is stroked at width
  // 2.
  outline(p, c, 2);
  p.drawLine(QPointF(19, 6.5), QPointF(19, 13.5));
  p.drawLine(QPointF(15.5, 10), QPointF(22.5, 10));
}

void drawPhone(QPainter& p, const QColor& c) {
  filled(p, c);
  QPainterPath handset;
  handset.moveTo(6.6, 3.2);
  handset.lineTo(9.4, 3.2);
  handset.lineTo(10.6, 7.8);
  handset.lineTo(8.6, 9.8);
  handset.cubicTo(9.8, 12.3, 11.7, 14.2, 14.2, 15.4);
  handset.lineTo(16.2, 13.4);
  handset.lineTo(20.8, 14.6);
  handset.lineTo(20.8, 17.4);
  handset.cubicTo(20.8, 19.4, 19.4, 20.8, 17.4, 20.8);
  // The handset's inner curve; this and the next segment close the outline back at (6.6, 3.2), so
  // the path is filled without closeSubpath.
  handset.cubicTo(9.6, 20.4, 3.6, 14.4, 3.2, 6.6);
  handset.cubicTo(3.2, 4.6, 4.6, 3.2, 6.6, 3.2);
  p.drawPath(handset);
}

void drawEdit(QPainter& p, const QColor& c) {
  outline(p, c);
  QPainterPath pencil;
  pencil.moveTo(4, 20);
  pencil.lineTo(5, 15.5);
  pencil.lineTo(15.5, 5);
  pencil.lineTo(19, 8.5);
  pencil.lineTo(8.5, 19);
  pencil.closeSubpath();
  p.drawPath(pencil);
  // Line across the pencil near its top end.
  p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
}

void drawMoreVert(QPainter& p, const QColor& c) {
  filled(p, c);
  // Three filled dots in a column, 6.5 apart.
  for (double y : {5.5, 12.0, 18.5}) p.drawEllipse(QPointF(12, y), 2, 2);
}

void drawBell(QPainter& p, const QColor& c) {
  outline(p, c);
  QPainterPath bell;
  bell.moveTo(5, 17);
  bell.lineTo(19, 17);
  bell.cubicTo(17.5, 15.5, 17.5, 14, 17.5, 11);
  bell.cubicTo(17.5, 7.5, 15, 5, 12, 5);
  bell.cubicTo(9, 5, 6.5, 7.5, 6.5, 11);
  bell.cubicTo(6.5, 14, 6.5, 15.5, 5, 17);
  bell.closeSubpath();
  p.drawPath(bell);
  p.drawLine(QPointF(12, 3), QPointF(12, 5));
  // Angles in sixteenths of a degree: 180° to 360° is the lower half of the circle, so the clapper
  // hangs below the rim at y 17.
  p.drawArc(QRectF(10, 17.5, 4, 4), 180 * 16, 180 * 16);
}

void drawQrCode(QPainter& p, const QColor& c) {
  outline(p, c, 1.6);
  // Three corner squares of 6.5; the bottom-right corner has none.
  for (const QPointF corner : {QPointF(3.5, 3.5), QPointF(14, 3.5), QPointF(3.5, 14)})
    p.drawRoundedRect(QRectF(corner, QSizeF(6.5, 6.5)), 1, 1);
  filled(p, c);
  // Inner squares of 2.3, each inset 2.1 from its corner square, so they sit centred (2.1 + 2.3 +
  // 2.1 = 6.5).
  for (const QPointF corner : {QPointF(5.6, 5.6), QPointF(16.1, 5.6), QPointF(5.6, 16.1)})
    p.drawRect(QRectF(corner, QSizeF(2.3, 2.3)));
  for (const QPointF dot :
       {QPointF(14, 14), QPointF(18, 14), QPointF(16, 16), QPointF(14, 18), QPointF(18, 18.2)})
    p.drawRect(QRectF(dot, QSizeF(2.4, 2.4)));
}

void drawDocument(QPainter& p, const QColor& c) {
  outline(p, c);
  QPainterPath sheet;
  sheet.moveTo(6, 3);
  sheet.lineTo(14, 3);
  sheet.lineTo(19, 8);
  sheet.lineTo(19, 21);
  sheet.lineTo(6, 21);
  sheet.closeSubpath();
  p.drawPath(sheet);
  // Folded corner: the fold edges meet the sheet's cut corner at (14, 3) and (19, 8).
  p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
  p.drawLine(QPointF(9, 12.5), QPointF(16, 12.5));
  p.drawLine(QPointF(9, 16), QPointF(14, 16));
}

void drawLink(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  p.save();
  // Moves the origin to the centre and turns by −45°, so the two pill shapes lie end to end along
  // the rising diagonal. save/restore keep the turn out of the rest of the drawing.
  p.translate(12, 12);
  p.rotate(-45);
  // A radius of 3.5, half the height of 7, makes each end a full half-circle.
  p.drawRoundedRect(QRectF(-9.5, -3.5, 9.5, 7), 3.5, 3.5);
  p.drawRoundedRect(QRectF(0, -3.5, 9.5, 7), 3.5, 3.5);
  p.restore();
}

void drawArrowUpRight(QPainter& p, const QColor& c) {
  outline(p, c, 2.2);
  p.drawLine(QPointF(6, 18), QPointF(17.5, 6.5));
  // The shaft ends at the arrowhead's corner, (17.5, 6.5); drawArrowDownLeft mirrors this toward
  // the bottom-left corner.
  p.drawPolyline(QPolygonF({QPointF(8.5, 6.5), QPointF(17.5, 6.5), QPointF(17.5, 15.5)}));
}

void drawArrowDownLeft(QPainter& p, const QColor& c) {
  outline(p, c, 2.2);
  p.drawLine(QPointF(18, 6), QPointF(6.5, 17.5));
  p.drawPolyline(QPolygonF({QPointF(6.5, 8.5), QPointF(6.5, 17.5), QPointF(15.5, 17.5)}));
}

void drawRepeat(QPainter& p, const QColor& c) {
  outline(p, c);
  // Two bent arrows: the upper one heads right along y 7.5, and the lower one heads left along y
  // 16.5.
  p.drawPolyline(QPolygonF({QPointF(4, 11), QPointF(4, 7.5), QPointF(18.5, 7.5)}));
  p.drawPolyline(QPolygonF({QPointF(15.5, 4.5), QPointF(18.5, 7.5), QPointF(15.5, 10.5)}));
  p.drawPolyline(QPolygonF({QPointF(20, 13), QPointF(20, 16.5), QPointF(5.5, 16.5)}));
  p.drawPolyline(QPolygonF({QPointF(8.5, 13.5), QPointF(5.5, 16.5), QPointF(8.5, 19.5)}));
}

void drawTrash(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
  p.drawPolyline(
      QPolygonF({QPointF(9, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(15, 6.5)}));
  QPainterPath can;
  can.moveTo(6, 6.5);
  can.lineTo(7, 20.5);
  can.lineTo(17, 20.5);
  can.lineTo(18, 6.5);
  // Open path with three sides; the lid line at y 6.5 closes the top.
  p.drawPath(can);
  p.drawLine(QPointF(10, 10), QPointF(10.3, 17));
  p.drawLine(QPointF(14, 10), QPointF(13.7, 17));
}

void drawSort(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  // Lines of 16, 11 and 6 units, all starting at x 4.
  p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
  p.drawLine(QPointF(4, 12), QPointF(15, 12));
  p.drawLine(QPointF(4, 17.5), QPointF(10, 17.5));
}

void drawChat(QPainter& p, const QColor& c) {
  outline(p, c);
  QPainterPath bubble;
  bubble.addEllipse(QPointF(12.5, 11.5), 8.5, 8);
  p.drawPath(bubble);
  filled(p, c);
  // Filled tail at the bottom-left, drawn after the bubble outline.
  p.drawPolygon(QPolygonF({QPointF(4, 21), QPointF(5.4, 15.5), QPointF(9, 18.8)}));
  outline(p, c, 1.6);
  // 200° to 340° is the lower part of the circle, which draws a smile inside the bubble.
  p.drawArc(QRectF(9, 8, 7, 7), 200 * 16, 140 * 16);
}

void drawMessage(QPainter& p, const QColor& c) {
  outline(p, c);
  QPainterPath bubble;
  bubble.moveTo(5, 4);
  bubble.lineTo(19, 4);
  bubble.quadTo(21, 4, 21, 6);
  bubble.lineTo(21, 15);
  bubble.quadTo(21, 17, 19, 17);
  bubble.lineTo(9, 17);
  bubble.lineTo(4.5, 20.5);
  bubble.lineTo(4.5, 17);
  bubble.quadTo(3, 17, 3, 15);
  bubble.lineTo(3, 6);
  bubble.quadTo(3, 4, 5, 4);
  // Rounded box with a tail down to (4.5, 20.5), then two text lines inside it.
  p.drawPath(bubble);
  p.drawLine(QPointF(7, 8.5), QPointF(17, 8.5));
  p.drawLine(QPointF(7, 12.5), QPointF(13.5, 12.5));
}

void drawShare(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawLine(QPointF(7.5, 11), QPointF(16, 6.5));
  p.drawLine(QPointF(7.5, 13), QPointF(16, 17.5));
  filled(p, c);
  // Filled dots at the three ends of the two lines, drawn last so they cover the line ends.
  p.drawEllipse(QPointF(6, 12), 2.8, 2.8);
  p.drawEllipse(QPointF(17.5, 5.5), 2.8, 2.8);
  p.drawEllipse(QPointF(17.5, 18.5), 2.8, 2.8);
}

void drawCopy(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawRoundedRect(QRectF(8.5, 8, 11.5, 13), 2, 2);
  // The back sheet is only the part not hidden by the front one: from (15.5, 5.5) up, across and
  // down to (6, 16.5).
  p.drawPolyline(QPolygonF({QPointF(15.5, 5.5), QPointF(15.5, 3.5), QPointF(4, 3.5),
                            QPointF(4, 16.5), QPointF(6, 16.5)}));
}

void drawInfo(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawEllipse(QPointF(12, 12), 9, 9);
  outline(p, c, 2.2);
  p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
  filled(p, c);
  // The dot of the "i", above the stem.
  p.drawEllipse(QPointF(12, 7.6), 1.3, 1.3);
}

void drawChevronLeft(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  // Chevron pointing left; the right, down and up chevrons use the same 6-unit legs.
  p.drawPolyline(QPolygonF({QPointF(14.5, 6), QPointF(8.5, 12), QPointF(14.5, 18)}));
}

void drawChevronDown(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  p.drawPolyline(QPolygonF({QPointF(6, 9.5), QPointF(12, 15.5), QPointF(18, 9.5)}));
}

void drawChevronUp(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  p.drawPolyline(QPolygonF({QPointF(6, 14.5), QPointF(12, 8.5), QPointF(18, 14.5)}));
}

void drawCalendar(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
  p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
  p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
  p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
  filled(p, c);
  // Three dots on the first row and two on the second.
  for (double x : {7.5, 12.0, 16.5}) p.drawEllipse(QPointF(x, 13.2), 1.1, 1.1);
  for (double x : {7.5, 12.0}) p.drawEllipse(QPointF(x, 16.8), 1.1, 1.1);
}

void drawAlarm(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawEllipse(QPointF(12, 13), 7.5, 7.5);
  // Clock hands from 12 o'clock to the centre, then down to the right; the two short strokes above
  // are the alarm's bells.
  p.drawPolyline(QPolygonF({QPointF(12, 8.8), QPointF(12, 13), QPointF(14.8, 14.8)}));
  p.drawLine(QPointF(3.2, 6.2), QPointF(6.2, 3.4));
  p.drawLine(QPointF(20.8, 6.2), QPointF(17.8, 3.4));
}

void drawMap(QPainter& p, const QColor& c) {
  outline(p, c);
  QPainterPath pin;
  pin.moveTo(12, 21);
  pin.cubicTo(7.5, 16, 5, 12.5, 5, 9.5);
  // Starting at the left point (5, 9.5) and sweeping −180° runs over the top of the circle to (19,
  // 9.5), forming the round head of the pin.
  pin.arcTo(QRectF(5, 2.5, 14, 14), 180, -180);
  pin.cubicTo(19, 12.5, 16.5, 16, 12, 21);
  pin.closeSubpath();
  p.drawPath(pin);
  p.drawEllipse(QPointF(12, 9.5), 2.6, 2.6);
}

void drawTruck(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawRoundedRect(QRectF(2.5, 6, 11.5, 10), 1.2, 1.2);
  QPainterPath cab;
  cab.moveTo(14, 9);
  cab.lineTo(18, 9);
  cab.lineTo(21.5, 12.5);
  cab.lineTo(21.5, 16);
  cab.lineTo(14, 16);
  // Cab as an open path; its left side is the box's right edge at x 14.
  p.drawPath(cab);
  // The brush is added with the pen still set, so the wheels are filled and stroked.
  p.setBrush(c);
  p.drawEllipse(QPointF(7, 17.5), 2, 2);
  p.drawEllipse(QPointF(17.5, 17.5), 2, 2);
}

void drawReturn(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  QPainterPath path;
  path.moveTo(9, 14);
  path.lineTo(15, 14);
  // From the bottom point (15, 14), a +180° sweep runs up the right side to (15, 6), making the
  // U-turn. The path then runs left to the arrowhead at (5, 6).
  path.arcTo(QRectF(10, 6, 10, 8), 270, 180);
  path.lineTo(5, 6);
  p.drawPath(path);
  p.drawPolyline(QPolygonF({QPointF(8.5, 2.5), QPointF(5, 6), QPointF(8.5, 9.5)}));
  p.drawLine(QPointF(6, 19.5), QPointF(18, 19.5));
}

void drawPrint(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawPolyline(QPolygonF({QPointF(7, 8), QPointF(7, 3.5), QPointF(17, 3.5), QPointF(17, 8)}));
  p.drawRoundedRect(QRectF(3, 8, 18, 8.5), 2, 2);
  p.drawRect(QRectF(7, 13.5, 10, 7));
  p.setBrush(c);
  // Small filled dot on the printer's body.
  p.drawEllipse(QPointF(17.5, 11), 0.8, 0.8);
}

void drawBarcode(QPainter& p, const QColor& c) {
  filled(p, c);
  // Each pair is a bar's x and width; every bar is 14 tall, from y 5.
  const double bars[][2] = {{3, 1.5},    {5.5, 1}, {7.5, 2},  {10.5, 1},
                            {12.5, 1.5}, {15, 1},  {16.8, 2}, {19.8, 1.2}};
  for (const auto& bar : bars) p.drawRect(QRectF(bar[0], 5, bar[1], 14));
}

void drawWarning(QPainter& p, const QColor& c) {
  outline(p, c);
  p.drawPolygon(QPolygonF({QPointF(12, 3.5), QPointF(21.5, 20), QPointF(2.5, 20)}));
  outline(p, c, 2.2);
  p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
  filled(p, c);
  // The mark's dot; the stem above is drawn at width 2.2.
  p.drawEllipse(QPointF(12, 17.1), 1.3, 1.3);
}

void drawDownload(QPainter& p, const QColor& c) {
  outline(p, c, 2);
  p.drawLine(QPointF(12, 4), QPointF(12, 15));
  p.drawPolyline(QPolygonF({QPointF(7.5, 10.5), QPointF(12, 15), QPointF(16.5, 10.5)}));
  p.drawPolyline(
      QPolygonF({QPointF(4.5, 16), QPointF(4.5, 19.5), QPointF(19.5, 19.5), QPointF(19.5, 16)}));
}

using Drawer = void (*)(QPainter&, const QColor&);

// Any value not named in the switch falls through and is drawn as the check mark.
Drawer drawerOf(Icon icon) {
  switch (icon) {
    case Icon::Shop:
      return drawShop;
    case Icon::People:
      return drawPeople;
    case Icon::Translate:
      return drawTranslate;
    case Icon::Wallet:
      return drawWallet;
    case Icon::Check:
      return drawCheck;
    case Icon::DropDown:
      return drawDropDown;
    case Icon::Back:
      return drawBack;
    case Icon::Close:
      return drawClose;
    case Icon::Plus:
      return drawPlus;
    case Icon::Search:
      return drawSearch;
    case Icon::Lock:
      return drawLock;
    case Icon::Backspace:
      return drawBackspace;
    case Icon::Khata:
      return drawKhata;
    case Icon::Bills:
      return drawBills;
    case Icon::Cashbook:
      return drawCashbook;
    case Icon::Reports:
      return drawReports;
    case Icon::More:
      return drawMore;
    case Icon::CloudOff:
      return drawCloudOff;
    case Icon::CloudSync:
      return drawCloudSync;
    case Icon::CloudUp:
      return drawCloudUp;
    case Icon::CloudDone:
      return drawCloudDone;
    case Icon::Inbox:
      return drawInbox;
    case Icon::ChevronRight:
      return drawChevronRight;
    case Icon::Item:
      return drawItem;
    case Icon::StockIn:
      return drawStockIn;
    case Icon::StockOut:
      return drawStockOut;

    case Icon::PersonAdd:
      return drawPersonAdd;
    case Icon::Phone:
      return drawPhone;
    case Icon::Edit:
      return drawEdit;
    case Icon::MoreVert:
      return drawMoreVert;
    case Icon::Bell:
      return drawBell;
    case Icon::QrCode:
      return drawQrCode;
    case Icon::Document:
      return drawDocument;
    case Icon::Link:
      return drawLink;
    case Icon::ArrowUpRight:
      return drawArrowUpRight;
    case Icon::ArrowDownLeft:
      return drawArrowDownLeft;
    case Icon::Repeat:
      return drawRepeat;
    case Icon::Trash:
      return drawTrash;
    case Icon::Sort:
      return drawSort;
    case Icon::Chat:
      return drawChat;
    case Icon::Message:
      return drawMessage;
    case Icon::Share:
      return drawShare;
    case Icon::Copy:
      return drawCopy;
    case Icon::Info:
      return drawInfo;

    case Icon::ChevronLeft:
      return drawChevronLeft;
    case Icon::ChevronDown:
      return drawChevronDown;
    case Icon::ChevronUp:
      return drawChevronUp;

    case Icon::Calendar:
      return drawCalendar;
    case Icon::Alarm:
      return drawAlarm;
    case Icon::Map:
      return drawMap;
    case Icon::Truck:
      return drawTruck;
    case Icon::Return:
      return drawReturn;
    case Icon::Print:
      return drawPrint;
    case Icon::Barcode:
      return drawBarcode;
    case Icon::Warning:
      return drawWarning;
    case Icon::Download:
      return drawDownload;
  }
  return drawCheck;
}

}  // namespace

void paintIcon(QPainter& painter, Icon icon, const QColor& colour, double size) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Maps the 24-unit grid onto size units: size 18 gives a scale of 0.75, so pen widths shrink too
  // (1.8 becomes 1.35). save/restore keep the scale and render hints from reaching the caller's
  // painter.
  painter.scale(size / 24.0, size / 24.0);
  drawerOf(icon)(painter, colour);
  painter.restore();
}

QPixmap iconPixmap(Icon icon, const QColor& colour, int size, qreal devicePixelRatio) {
  // Allocated in device pixels, with the ratio set so the painter works in logical units: size 24
  // at ratio 2 is a 48 × 48 pixmap painted as 24 × 24.
  QPixmap pixmap(QSize(size, size) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  // A new pixmap's contents are undefined, so it is cleared to transparent before drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  paintIcon(p, icon, colour, size);
  return pixmap;
}

QIcon makeIcon(Icon icon, const QColor& colour, int size) {
  QIcon result;
  result.addPixmap(iconPixmap(icon, colour, size, 1.0));
  // 1x and 2x renderings at the same logical size; QIcon picks the one that matches the screen's
  // ratio.
  result.addPixmap(iconPixmap(icon, colour, size, 2.0));
  return result;
}

}  // namespace vk::ui
