/*
 * Builds a titled card on a HudPanel. The header row holds a SectionMarker bar, an accent-coloured
 * icon, the title in spaced capitals and an optional trailing widget. Below it sits the body
 * layout that callers add to through body(). SectionMarker paints a glowing bar with a vertical
 * gradient inside a margin left for the glow. The heading label is kept so setTitle and title can
 * read and replace the text, and the accessible name is updated with it.
 */
#include "ui/widgets/section_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"

namespace vk::ui {
namespace {
constexpr int kMarkerWidth = 4;
constexpr int kMarkerHeight = 18;
constexpr int kMarkerRoom = 4;  // around the bar, for its glow
constexpr int kIconSize = 18;
constexpr double kTitleSize = 14;
}  // namespace

SectionMarker::SectionMarker(QWidget* parent) : QWidget(parent) {
  // The widget is 12 × 26 pixels: the 4 × 18 bar plus 4 pixels on each side for the glow.
  setFixedSize(kMarkerWidth + 2 * kMarkerRoom, kMarkerHeight + 2 * kMarkerRoom);
}

void SectionMarker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bar(kMarkerRoom, kMarkerRoom, kMarkerWidth, kMarkerHeight);
  // The glow is painted before the bar so that the bar covers it.
  paintGlow(painter, bar, 2, neonGlow(color(ColorRole::Accent), 0.5));
  QLinearGradient vertical(bar.topLeft(), bar.bottomLeft());
  vertical.setColorAt(0, color(ColorRole::Accent));
  vertical.setColorAt(1, color(ColorRole::Secondary));
  painter.setPen(Qt::NoPen);
  painter.setBrush(vertical);
  painter.drawRoundedRect(bar, 2, 2);
}

SectionCard::SectionCard(const QString& title, QWidget* content, Icon icon, QWidget* trailing,
                         QWidget* parent)
    : HudPanel(parent, 0.35), body_(new QVBoxLayout) {
  setPadding(16);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(metrics().gap);

  auto* header = new QHBoxLayout;
  header->setSpacing(metrics().smallGap + 2);
  header->addWidget(new SectionMarker(this));
  auto* symbol = new QLabel(this);
  // The icon is rendered as a pixmap at the widget's pixel ratio when the card is built.
  symbol->setPixmap(iconPixmap(icon, color(ColorRole::Accent), kIconSize, devicePixelRatioF()));
  header->addWidget(symbol);
  // heading_ is kept so that setTitle and title can reach the label later.
  auto* heading = heading_ = new QLabel(title, this);
  heading->setObjectName(QStringLiteral("sectionTitle"));
  QFont headingFont = themeFont(kTitleSize, QFont::ExtraBold);
  headingFont.setCapitalization(QFont::AllUppercase);
  headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  heading->setFont(headingFont);
  header->addWidget(heading, 1);
  // A trailing widget goes after the title, which has stretch 1, so it sits at the right edge.
  if (trailing) header->addWidget(trailing);
  layout->addLayout(header);

  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(metrics().smallGap);
  if (content) body_->addWidget(content);
  layout->addLayout(body_);
  // A card taller than its content keeps the content under its header.
  layout->addStretch();
  setAccessibleName(title);
}

void SectionCard::setTitle(const QString& title) {
  heading_->setText(title);
  // The accessible name is updated with the visible title so that screen readers announce the new
  // text.
  setAccessibleName(title);
}

QString SectionCard::title() const {
  return heading_->text();
}

}  // namespace vk::ui
