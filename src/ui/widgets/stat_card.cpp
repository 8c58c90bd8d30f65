/*
 * Builds figure cards. StatCard places an IconBadge and an elided title in capitals on the header
 * row. Below them come the value in large glowing type and a word-wrapped subtitle that is hidden
 * when empty. The title and value colour are kept as fields so that setValue can rebuild the
 * accessible name and setValueColour can skip unchanged colours. IconBadge paints a tinted rounded
 * square with a glow and centres the icon inside it.
 */
#include "ui/widgets/stat_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_label.h"

namespace vk::ui {
namespace {
constexpr int kBadgePadding = 6;
constexpr double kValueSize = 22;
constexpr double kTitleSize = 11;
}  // namespace

IconBadge::IconBadge(Icon icon, const QColor& tint, int iconSize, QWidget* parent)
    : QWidget(parent), icon_(icon), tint_(tint), iconSize_(iconSize) {
  setFixedSize(sizeHint());
}

QSize IconBadge::sizeHint() const {
  // For example, a 16-pixel icon gives 16 + 12 + 8 = 36 pixels per side.
  const int side = iconSize_ + 2 * kBadgePadding + 2 * 4;  // 4 of room for the glow
  return {side, side};
}

void IconBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The square is inset by the 4 pixels kept for the glow, so the glow can spread without being
  // clipped.
  const QRectF square = QRectF(rect()).adjusted(4, 4, -4, -4);
  const double radius = 8;
  paintGlow(painter, square, radius, neonGlow(tint_, 0.45));
  QColor fill = tint_;
  // A faint fill at 14 % and a stronger ring at 45 % are both taken from the tint.
  fill.setAlphaF(0.14f);
  QColor ring = tint_;
  ring.setAlphaF(0.45f);
  painter.setBrush(fill);
  painter.setPen(QPen(ring, 1));
  painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  // Moving the origin to the square's centre minus half the icon size centres the icon.
  painter.translate(square.center() - QPointF(iconSize_ / 2.0, iconSize_ / 2.0));
  paintIcon(painter, icon_, tint_, iconSize_);
}

StatCard::StatCard(const StatCardSpec& spec, QWidget* parent)
    : HudPanel(parent, 0.5, spec.tint),
      title_(spec.title),
      valueColour_(spec.valueColour.value_or(color(ColorRole::Text))) {
  setPadding(14);
  const QColor tint = spec.tint.value_or(color(ColorRole::Accent));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(metrics().smallGap);

  auto* header = new QHBoxLayout;
  header->setSpacing(metrics().smallGap + 2);
  header->addWidget(new IconBadge(spec.icon, tint, 16, this));
  auto* title = new ElidedLabel(this);
  title->setObjectName(QStringLiteral("statTitle"));
  QFont titleFont = themeFont(kTitleSize, QFont::Bold);
  titleFont.setCapitalization(QFont::AllUppercase);
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  title->setFont(titleFont);
  title->setProperty("textStyle", QStringLiteral("muted"));
  // setFullText is used so the ElidedLabel can shorten the title to its width.
  title->setFullText(spec.title);
  header->addWidget(title, 1);
  layout->addLayout(header);

  value_ = new QLabel(spec.value, this);
  value_->setObjectName(QStringLiteral("statValue"));
  setGlowText(value_, valueColour_, kValueSize);
  layout->addWidget(value_);

  subtitle_ = styledLabel(spec.subtitle, TextStyle::Small, this);
  subtitle_->setObjectName(QStringLiteral("statSubtitle"));
  subtitle_->setWordWrap(true);
  // Hiding the subtitle when it is empty keeps an empty line from taking up space.
  subtitle_->setVisible(!spec.subtitle.isEmpty());
  layout->addWidget(subtitle_);
  layout->addStretch();
  // The accessible name reads "title: value", so a screen reader announces the figure together
  // with its label.
  setAccessibleName(spec.title + QStringLiteral(": ") + spec.value);
}

void StatCard::setValue(const QString& value) {
  value_->setText(value);
  // title_ is used because the visible title label may show an elided text.
  setAccessibleName(title_ + QStringLiteral(": ") + value);
}

void StatCard::setValueColour(const QColor& colour) {
  // An unchanged colour returns early, so setGlowText is not run again for nothing.
  if (colour == valueColour_) return;
  valueColour_ = colour;
  setGlowText(value_, colour, kValueSize);
}

void StatCard::setSubtitle(const QString& subtitle) {
  subtitle_->setText(subtitle);
  subtitle_->setVisible(!subtitle.isEmpty());
}

QString StatCard::value() const {
  return value_->text();
}

}  // namespace vk::ui
