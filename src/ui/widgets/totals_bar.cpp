/*
 * Paints a book's two totals as glowing amounts side by side on a gradient panel, with a line of
 * text elided below them. setTotals formats both amounts once through money() and stores the
 * strings. Those strings feed paintEvent, the getters and the accessible name, and the call then
 * schedules a repaint. paintEvent lays out the panel and hands each half to paintHalf, which draws
 * a label and an amount that is scaled down until it fits.
 */
#include "ui/widgets/totals_bar.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "core/money/money.h"
#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {
constexpr double kAmountSize = 24;
constexpr double kLabelSize = 11;
constexpr int kPadding = 16;
// This is the panel's own height. sizeHint adds the glow margin above and below it.
constexpr int kHeight = 118;
}  // namespace

TotalsBar::TotalsBar(std::int64_t getMinor, std::int64_t giveMinor, const Currency& currency,
                     const QString& line, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("totalsBar"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The constructor goes through setTotals, so the text strings and the accessible name are built
  // in one place.
  setTotals(getMinor, giveMinor, currency, line);
}

void TotalsBar::setTotals(std::int64_t getMinor, std::int64_t giveMinor, const Currency& currency,
                          const QString& line) {
  get_ = qs(money(getMinor, currency));
  give_ = qs(money(giveMinor, currency));
  line_ = line;
  // A screen reader hears both totals with their labels, because the painted text is not made of
  // child widgets.
  setAccessibleName(tq("You'll get") + QLatin1Char(' ') + get_ + QStringLiteral(", ") +
                    tq("You'll give") + QLatin1Char(' ') + give_);
  update();
}

QSize TotalsBar::sizeHint() const {
  return {480, kHeight + 2 * metrics().glowMargin};
}
QSize TotalsBar::minimumSizeHint() const {
  // The minimum keeps the same fixed height while allowing the width to drop to 200.
  return {200, sizeHint().height()};
}

void TotalsBar::paintHalf(QPainter& painter, const QRectF& half, const QString& label,
                          const QString& amount, const QColor& colour) const {
  QFont labelFont = themeFont(kLabelSize, QFont::Bold);
  labelFont.setCapitalization(QFont::AllUppercase);
  labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  painter.setFont(labelFont);
  painter.setPen(color(ColorRole::Text, 0.72));
  const double labelHeight = QFontMetricsF(labelFont).height();
  painter.drawText(QRectF(half.left(), half.top(), half.width(), labelHeight),
                   Qt::AlignHCenter | Qt::AlignVCenter, label);

  // The amount shrinks until it fits its half.
  TextLook look = glowText(colour, kAmountSize);
  // The amount may use the half's width less 8 px.
  const double room = half.width() - 8;
  const double wide = QFontMetricsF(look.font).horizontalAdvance(amount);
  // The pixel size is scaled by room/wide. For example, room 100 and wide 150 give 24×100/150 = 16
  // px, with a floor of 9. The wide > 0 test keeps an empty amount from dividing by zero.
  if (wide > room && wide > 0) look.font.setPixelSize(std::max(9, int(kAmountSize * room / wide)));
  // The amount box starts 4 px below the label and is 34 px tall.
  paintGlowText(painter, QRectF(half.left(), half.top() + labelHeight + 4, half.width(), 34),
                Qt::AlignHCenter | Qt::AlignVCenter, amount, look);
}

void TotalsBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const int room = metrics().glowMargin;
  // The panel is inset by the glow margin on every side, so the glow stays inside the widget.
  const QRectF panel = QRectF(rect()).adjusted(room, room, -room, -room);
  const double radius = metrics().radiusTotals;
  const QColor accent = color(ColorRole::Accent);
  paintGlow(painter, panel, radius, neonGlow(accent, 0.35));
  QLinearGradient diagonal(panel.topLeft(), panel.bottomRight());
  diagonal.setColorAt(0, color(ColorRole::TotalsTop));
  diagonal.setColorAt(1, color(ColorRole::TotalsEnd));
  painter.setBrush(diagonal);
  painter.setPen(QPen(color(ColorRole::Accent, 0.45), 1));
  // The half-pixel inset centres the 1 px border on whole pixels.
  painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

  // The inner area keeps 16 px at the sides and 14 px at the top and bottom.
  const QRectF inner = panel.adjusted(kPadding, kPadding - 2, -kPadding, -kPadding + 2);
  const double lineHeight = QFontMetricsF(ui::font(TextStyle::Small)).height();
  // The halves take the inner height minus one Small text line and a 6 px gap, which leaves the
  // bottom for line_.
  const QRectF halves(inner.left(), inner.top(), inner.width(), inner.height() - lineHeight - 6);
  const double halfWidth = halves.width() / 2;
  paintHalf(painter, QRectF(halves.left(), halves.top(), halfWidth, halves.height()),
            tq("You'll get"), get_, color(ColorRole::MoneyIn));
  paintHalf(painter, QRectF(halves.left() + halfWidth, halves.top(), halfWidth, halves.height()),
            tq("You'll give"), give_, color(ColorRole::MoneyOut));
  painter.setPen(QPen(color(ColorRole::Text, 0.18), 1));
  const double mid = halves.left() + halfWidth;
  // The divider at the split is shortened by 4 px at each end.
  painter.drawLine(QPointF(mid, halves.top() + 4), QPointF(mid, halves.bottom() - 4));

  painter.setFont(ui::font(TextStyle::Small));
  painter.setPen(color(ColorRole::Text, 0.8));
  // line_ is cut with an ellipsis on the right when it is wider than the inner area.
  painter.drawText(QRectF(inner.left(), inner.bottom() - lineHeight, inner.width(), lineHeight),
                   Qt::AlignHCenter | Qt::AlignVCenter,
                   QFontMetricsF(painter.font()).elidedText(line_, Qt::ElideRight, inner.width()));
}

}  // namespace vk::ui
