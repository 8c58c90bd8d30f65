/*
 * Turns a signed balance in minor units into a look (amount text, caption and colour role) and
 * paints it as two stacked lines: the amount in the Amount style over the caption in the Small
 * style. balanceLook decides the look, paintBalance draws it, and balanceHeight gives the block's
 * height, so list delegates and BalanceLabel lay the two lines out alike. BalanceLabel keeps one
 * look, recomputes it in setBalance, and sizes itself to the wider of the two lines.
 */
#include "ui/widgets/balance_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "core/money/money.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {
// Pixels between the amount line and the caption line; balanceHeight and paintBalance both add it,
// so the two must keep agreeing.
constexpr int kLineGap = 1;
}

BalanceLook balanceLook(std::int64_t amountMinor, const Currency& currency) {
  // Zero shows a dash instead of a formatted zero, and takes the Muted role rather than either
  // money colour.
  if (amountMinor == 0) return {QStringLiteral("—"), tq("Settled"), ColorRole::Muted};
  // The sign is dropped from the text, and the caption and colour carry the direction instead:
  // -125000 and 125000 give the same amount text, but the first gets "You'll give" in MoneyOut.
  const QString amount = qs(money(amountMinor < 0 ? -amountMinor : amountMinor, currency));
  if (amountMinor > 0) return {amount, tq("You'll get"), ColorRole::MoneyIn};
  return {amount, tq("You'll give"), ColorRole::MoneyOut};
}

int balanceHeight() {
  return QFontMetrics(ui::font(TextStyle::Amount)).height() + kLineGap +
         QFontMetrics(ui::font(TextStyle::Small)).height();
}

void paintBalance(QPainter& painter, const QRectF& rect, const BalanceLook& look,
                  Qt::Alignment horizontal) {
  // Saved and restored because delegates reuse the painter, so their pen and font must come back
  // unchanged.
  painter.save();
  const QFont amountFont = ui::font(TextStyle::Amount);
  const QFont captionFont = ui::font(TextStyle::Small);
  const int amountHeight = QFontMetrics(amountFont).height();
  const int captionHeight = QFontMetrics(captionFont).height();
  // Centres the fixed two-line block vertically: in a rectangle 40 pixels high with a 33-pixel
  // block, the amount line starts 3.5 pixels below the top.
  const double top = rect.top() + (rect.height() - balanceHeight()) / 2;
  painter.setPen(color(look.role));
  painter.setFont(amountFont);
  painter.drawText(QRectF(rect.left(), top, rect.width(), amountHeight),
                   int(horizontal | Qt::AlignVCenter), look.amount);
  painter.setFont(captionFont);
  painter.drawText(QRectF(rect.left(), top + amountHeight + kLineGap, rect.width(), captionHeight),
                   int(horizontal | Qt::AlignVCenter), look.caption);
  painter.restore();
}

BalanceLabel::BalanceLabel(std::int64_t amountMinor, const Currency& currency, QWidget* parent)
    : QWidget(parent) {
  // The height never varies from balanceHeight, so the vertical policy is fixed.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setBalance(amountMinor, currency);
}

void BalanceLabel::setBalance(std::int64_t amountMinor, const Currency& currency) {
  look_ = balanceLook(amountMinor, currency);
  // The accessible name joins both lines, so the direction is heard, not only seen in the colour.
  setAccessibleName(look_.amount + QLatin1Char(' ') + look_.caption);
  // The new text can change the width sizeHint reports, so the layout is asked to measure again.
  updateGeometry();
  update();
}

QSize BalanceLabel::sizeHint() const {
  const int width =
      std::max(QFontMetrics(ui::font(TextStyle::Amount)).horizontalAdvance(look_.amount),
               QFontMetrics(ui::font(TextStyle::Small)).horizontalAdvance(look_.caption));
  // The width is the wider of the two lines plus two pixels; the height is always the shared
  // balanceHeight.
  return {width + 2, balanceHeight()};
}
QSize BalanceLabel::minimumSizeHint() const {
  return sizeHint();
}

void BalanceLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // No alignment is passed, so the header's default right alignment applies.
  paintBalance(painter, rect(), look_);
}

}  // namespace vk::ui
