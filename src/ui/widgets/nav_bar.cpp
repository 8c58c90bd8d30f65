/*
 * Tab buttons and the bar that holds them. NavBar creates NavButtons in setItems, numbers them by
 * position in an exclusive QButtonGroup and forwards a clicked id to onSelect. arrange rebuilds
 * the box layout as a left rail (vertical, fixed width) or a bottom bar (horizontal, fixed
 * height). Each NavButton paints a pill with its icon, a label beneath, an accent glow when
 * checked and a ring only for keyboard focus.
 */
#include "ui/widgets/nav_bar.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QPainter>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {
constexpr int kIconSize = 22;
constexpr int kRailTileHeight = 64;
constexpr int kPillWidth = 56;
constexpr int kPillHeight = 30;
}  // namespace

NavButton::NavButton(const NavItem& item, QWidget* parent)
    : QAbstractButton(parent), icon_(item.icon) {
  setObjectName(QStringLiteral("tab_") + item.key);
  setText(item.label);
  setAccessibleName(item.label);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setFont(ui::font(TextStyle::Small));
}

void NavButton::setVertical(bool vertical) {
  vertical_ = vertical;
  // The tile height in sizeHint depends on the orientation, so the layout is told to ask again.
  updateGeometry();
}

QSize NavButton::sizeHint() const {
  const int textWidth = fontMetrics().horizontalAdvance(text()) + 12;
  // Example: a label 80 wide gives 92; any label narrower than 56 gives the minimum, 68.
  return {std::max(kPillWidth + 12, textWidth),
          vertical_ ? kRailTileHeight : metrics().bottomBarHeight - 4};
}

void NavButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const bool chosen = isChecked();
  const bool lit = underMouse() || isDown();
  const QColor ink = chosen ? color(ColorRole::Accent) : color(ColorRole::Muted);
  const int labelHeight = fontMetrics().height();
  // Centres the pill, the 4 gap and the label as one block. For example, a 64-high tile with a
  // 16-high label puts the pill 7 from the top.
  const double top = (height() - kPillHeight - 4 - labelHeight) / 2.0;
  const QRectF pill((width() - kPillWidth) / 2.0, top, kPillWidth, kPillHeight);
  if (chosen) {
    paintGlow(painter, pill, kPillHeight / 2.0, neonGlow(color(ColorRole::Accent), 0.35));
    painter.setPen(QPen(color(ColorRole::Accent, 0.5), 1));
    painter.setBrush(color(ColorRole::Accent, 0.16));
    painter.drawRoundedRect(pill, kPillHeight / 2.0, kPillHeight / 2.0);
  } else if (lit) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(ColorRole::Field));
    painter.drawRoundedRect(pill, kPillHeight / 2.0, kPillHeight / 2.0);
  }
  // Mouse focus draws no ring; only focus that arrived by keyboard, as recorded in focusInEvent,
  // does.
  if (keyboardFocus_) {
    painter.setPen(QPen(color(ColorRole::Secondary, 0.85), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), metrics().radiusButton,
                            metrics().radiusButton);
  }
  painter.save();
  // Moves the origin to the top-left of an icon-sized square centred on the pill, and restore
  // undoes the move before the label.
  painter.translate(pill.center() - QPointF(kIconSize / 2.0, kIconSize / 2.0));
  paintIcon(painter, icon_, chosen ? ink : color(ColorRole::Text, 0.78), kIconSize);
  painter.restore();
  QFont label = ui::font(TextStyle::Small);
  label.setWeight(chosen ? QFont::Bold : QFont::Medium);
  painter.setFont(label);
  painter.setPen(chosen ? ink : color(ColorRole::Text, 0.78));
  painter.drawText(QRectF(0, pill.bottom() + 4, width(), labelHeight), Qt::AlignCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
}

void NavButton::focusInEvent(QFocusEvent* event) {
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void NavButton::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

NavBar::NavBar(Placement placement, std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent),
      placement_(placement),
      onSelect_(std::move(onSelect)),
      layout_(new QBoxLayout(QBoxLayout::TopToBottom, this)),
      group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("navBar"));
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
    // Ids are button positions, so the callback receives the tab index.
    if (onSelect_) onSelect_(id);
  });
  arrange();
}

void NavBar::setItems(const std::vector<NavItem>& items, int selected) {
  for (NavButton* button : buttons_) {
    group_->removeButton(button);
    delete button;
  }
  buttons_.clear();
  for (const NavItem& item : items) {
    auto* button = new NavButton(item, this);
    group_->addButton(button, int(buttons_.size()));
    buttons_.push_back(button);
  }
  arrange();
  // Made after the bar was shown, the buttons show only when told to.
  for (NavButton* button : buttons_) button->show();
  setSelected(selected);
}

void NavBar::setSelected(int index) {
  // The exclusive group unchecks the previous button. setChecked emits no idClicked, so onSelect
  // does not run, and an out-of-range index changes nothing.
  if (index >= 0 && index < count()) buttons_.at(std::size_t(index))->setChecked(true);
}

void NavBar::setPlacement(Placement placement) {
  if (placement == placement_) return;
  placement_ = placement;
  arrange();
}

void NavBar::arrange() {
  while (layout_->count() > 0) delete layout_->takeAt(0);
  const bool rail = placement_ == Placement::Rail;
  layout_->setDirection(rail ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  layout_->setContentsMargins(rail ? 8 : 4, rail ? metrics().gap : 2, rail ? 9 : 4, 2);
  layout_->setSpacing(rail ? 4 : 0);
  for (NavButton* button : buttons_) {
    button->setVertical(rail);
    // In the bar, stretch 1 shares the width equally. In the rail, buttons keep their hint height
    // and the stretch after them pushes them to the top.
    layout_->addWidget(button, rail ? 0 : 1);
  }
  if (rail) layout_->addStretch();
  // A fixed size sets both minimum and maximum, so the other dimension's earlier limits are
  // released here.
  if (rail) {
    setFixedWidth(metrics().railWidth);
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  } else {
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    setFixedHeight(metrics().bottomBarHeight);
  }
}

void NavBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color(ColorRole::Bars));
  painter.setPen(QPen(color(ColorRole::Outline), 1));
  // The outline marks the edge facing the content, and the 0.5 offset centres the one-pixel line
  // on a pixel.
  if (placement_ == Placement::Rail)
    painter.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
  else
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

}  // namespace vk::ui
