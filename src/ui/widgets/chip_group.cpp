#include "ui/widgets/chip_group.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QPainter>

#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {
constexpr int kChipHeight = 34;
constexpr int kSegmentHeight = 38;
constexpr int kPaddingX = 16;
constexpr int kTrackPadding = 3;
}  // namespace

// --- Chip ----------------------------------------------------------------------------------------

GroupChip::GroupChip(const QString& text, Look look, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
  setText(text);
  setAccessibleName(text);
  setCheckable(true);
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFont(ui::font(TextStyle::Body));
  setSizePolicy(look == Look::Segment ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                QSizePolicy::Fixed);
}

QSize GroupChip::sizeHint() const {
  QFont bold = font();
  bold.setBold(true);
  const int width = QFontMetrics(bold).horizontalAdvance(text()) + 2 * kPaddingX;
  return {width, look_ == Look::Segment ? kSegmentHeight - 2 * kTrackPadding : kChipHeight};
}

QSize GroupChip::minimumSizeHint() const {
  return sizeHint();
}

void GroupChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = box.height() / 2;
  const bool chosen = isChecked();
  const bool hovered = underMouse();
  QColor fill;
  QColor border;
  if (chosen) {
    fill = color(ColorRole::Accent, look_ == Look::Segment ? 0.22 : 0.16);
    border = color(ColorRole::Accent, 0.8);
  } else if (look_ == Look::Segment) {
    fill = hovered ? color(ColorRole::Accent, 0.07) : QColor(Qt::transparent);
    border = QColor(Qt::transparent);
  } else {
    fill = color(ColorRole::Field);
    border = hovered ? color(ColorRole::Accent, 0.5) : color(ColorRole::Outline);
  }
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, radius, radius);
  if (keyboardFocus_) {
    painter.setPen(QPen(color(ColorRole::Secondary), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
  }
  QFont f = font();
  f.setBold(chosen);
  painter.setFont(f);
  painter.setPen(chosen ? color(ColorRole::Accent) : color(ColorRole::Text));
  painter.drawText(box, Qt::AlignCenter, text());
}

void GroupChip::focusInEvent(QFocusEvent* event) {
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void GroupChip::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

// --- ChipGroup -----------------------------------------------------------------------------------

ChipGroup::ChipGroup(GroupChip::Look look, QWidget* parent)
    : QWidget(parent), look_(look), row_(new QHBoxLayout(this)), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  const int pad = look == GroupChip::Look::Segment ? kTrackPadding : 0;
  row_->setContentsMargins(pad, pad, pad, pad);
  row_->setSpacing(look == GroupChip::Look::Segment ? 2 : metrics().smallGap + 2);
  if (look == GroupChip::Look::Chip) row_->addStretch();
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

GroupChip* ChipGroup::add(const QString& value, const QString& text, const char* objectName) {
  auto* chip = new GroupChip(text, look_, this);
  chip->setObjectName(QString::fromLatin1(objectName));
  const int index = int(chips_.size());
  group_->addButton(chip, index);
  // Chips line up from the left; the stretch after them keeps them there.
  row_->insertWidget(look_ == GroupChip::Look::Chip ? index : row_->count(), chip);
  chips_.emplace_back(value, chip);
  if (index == 0) {
    chip->setChecked(true);
    chosen_ = value;
  }
  connect(chip, &QAbstractButton::clicked, this, [this, index] { choose(index); });
  return chip;
}

void ChipGroup::setValue(const QString& value) {
  if (GroupChip* found = chip(value)) {
    found->setChecked(true);
    chosen_ = value;
  }
}

GroupChip* ChipGroup::chip(const QString& value) const {
  for (const auto& [chipValue, chip] : chips_)
    if (chipValue == value) return chip;
  return nullptr;
}

void ChipGroup::choose(int index) {
  const auto& [value, chip] = chips_.at(std::size_t(index));
  chip->setChecked(true);
  if (value != chosen_) {
    chosen_ = value;
    if (onChange_) onChange_(value);
  }
}

void ChipGroup::paintEvent(QPaintEvent*) {
  if (look_ != GroupChip::Look::Segment) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(color(ColorRole::Outline), 1));
  painter.setBrush(color(ColorRole::Field));
  painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
}

}  // namespace vk::ui
