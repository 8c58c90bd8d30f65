/*
 * Implements GroupChip, a checkable rounded button painted as a chip, a segment or a toggle, and
 * ChipGroup, which lays chips out in a row or a wrapping flow and holds the single choice. The
 * group, not the buttons, owns the chosen index: each click calls press, and showChoice writes
 * chosen_ into every chip's checked state and picks the one chip that takes Tab focus. An event
 * filter on each chip turns arrow keys into moves between shown chips and refreshes the Tab stop
 * when focus leaves or a chip is shown or hidden. Segment groups also paint the track behind their
 * chips.
 */
#include "ui/widgets/chip_group.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "ui/theme/hud.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {
constexpr int kSegmentHeight = 38;
constexpr int kToggleHeight = 38;
constexpr int kPaddingX = 16;
// The track's inset around its segments; a segment is kSegmentHeight less twice this, so segments
// plus padding fill kSegmentHeight.
constexpr int kTrackPadding = 3;
constexpr int kSymbolSize = 18;
constexpr int kTickSize = 16;
constexpr int kMarkGap = 6;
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
  // Segments expand to share the track's width; chips and toggles keep their measured width.
  setSizePolicy(look == Look::Segment ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                QSizePolicy::Fixed);
}

void GroupChip::setSymbol(std::optional<Icon> symbol) {
  symbol_ = symbol;
  // A symbol adds to the width, so the layout must measure again.
  updateGeometry();
  update();
}

void GroupChip::setTone(ColorRole tone) {
  tone_ = tone;
  update();
}

int GroupChip::markSize() const {
  // A toggle always reserves room for its mark, since it shows an empty ring while off.
  if (look_ == Look::Toggle) return kTickSize;
  return symbol_ ? kSymbolSize : 0;
}

QSize GroupChip::sizeHint() const {
  QFont bold = font();
  bold.setBold(true);  // measured bold, so choosing a chip does not change its size
  const int mark = markSize();
  // Bold text 50 pixels wide with a symbol gives 50 + 32 + 18 + 6 = 106 pixels.
  const int width = QFontMetrics(bold).horizontalAdvance(text()) + 2 * kPaddingX +
                    (mark > 0 ? mark + kMarkGap : 0);
  switch (look_) {
    case Look::Segment:
      return {width, kSegmentHeight - 2 * kTrackPadding};
    case Look::Toggle:
      return {width, kToggleHeight};
    case Look::Chip:
      break;
  }
  return {width, metrics().chipHeight};
}

QSize GroupChip::minimumSizeHint() const {
  // Segments share the track's width and may give up some of theirs.
  if (look_ == Look::Segment) return {2 * kPaddingX, sizeHint().height()};
  return sizeHint();
}

void GroupChip::paintMark(QPainter& painter, const QPointF& at, const QColor& ink) const {
  // A toggle shows its state without colour too: a tick while on, an empty ring while off.
  if (look_ == Look::Toggle && !isChecked()) {
    painter.setPen(QPen(color(ColorRole::Muted), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(at, QSizeF(kTickSize, kTickSize)).adjusted(2, 2, -2, -2));
    return;
  }
  // Dereferencing symbol_ relies on markSize: for a chip or segment the mark has a size only when
  // a symbol is set.
  const Icon icon = look_ == Look::Toggle ? Icon::Check : *symbol_;
  painter.save();
  painter.translate(at);
  paintIcon(painter, icon, ink, markSize());
  painter.restore();
}

void GroupChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // The radius is half the height, giving fully round ends.
  const double radius = box.height() / 2;
  const bool chosen = isChecked();
  const bool hovered = underMouse();
  QColor fill;
  QColor border;
  if (chosen) {
    fill = color(tone_, look_ == Look::Segment ? 0.22 : 0.16);
    border = color(tone_, 0.8);
    // Only a chosen toggle glows; chosen chips and segments get a tinted fill and border alone.
    if (look_ == Look::Toggle) paintGlow(painter, box, radius, neonGlow(color(tone_), 0.3));
  } else if (look_ == Look::Segment) {
    // Unchosen segments stay transparent so the group's track shows through.
    fill = hovered ? color(tone_, 0.07) : QColor(Qt::transparent);
    border = QColor(Qt::transparent);
  } else {
    fill = color(ColorRole::Field);
    border = hovered ? color(tone_, 0.5) : color(ColorRole::Outline);
  }
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, radius, radius);
  if (keyboardFocus_) {
    painter.setPen(QPen(color(ColorRole::Secondary), 1.5));
    painter.setBrush(Qt::NoBrush);
    // The focus ring sits 1.5 pixels inside the border, with the radius reduced to match.
    painter.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
  }

  QFont f = font();
  f.setBold(chosen);
  painter.setFont(f);
  const QColor ink = chosen ? color(tone_) : color(ColorRole::Text);
  const int mark = markSize();
  const int textWidth = QFontMetrics(f).horizontalAdvance(text());
  const int contentWidth = textWidth + (mark > 0 ? mark + kMarkGap : 0);
  // Mark and text are centred together as one block.
  double x = (width() - contentWidth) / 2.0;
  if (mark > 0) {
    // An unchosen chip's symbol is muted, while a toggle's mark always takes the ink.
    const QColor markInk = chosen || look_ == Look::Toggle ? ink : color(ColorRole::Muted);
    paintMark(painter, QPointF(x, (height() - mark) / 2.0), markInk);
    x += mark + kMarkGap;
  }
  painter.setPen(ink);
  painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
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

ChipGroup::ChipGroup(GroupChip::Look look, QWidget* parent, Flow flow)
    : QWidget(parent), look_(look) {
  if (flow == Flow::Wrap) {
    // With the default metrics this spaces chips 8 pixels apart, the same as the row layout.
    layout_ = new FlowLayout(metrics().smallGap + 2, this);
  } else {
    auto* row = new QHBoxLayout(this);
    const int pad = look == GroupChip::Look::Segment ? kTrackPadding : 0;
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(look == GroupChip::Look::Segment ? 2 : metrics().smallGap + 2);
    // Chips line up from the left; the stretch after them keeps them there.
    if (look != GroupChip::Look::Segment) row->addStretch();
    layout_ = row;
  }
  // Wrapping chips take the height their width leaves them; a row keeps its own.
  if (flow == Flow::Row) setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Renaming the group renames the chips that carry its name.
  connect(this, &QObject::objectNameChanged, this, [this] { nameChips(); });
}

GroupChip* ChipGroup::add(const QString& value, const QString& text, const char* objectName) {
  auto* chip = new GroupChip(text, look_, this);
  // The index is the chip's position in chips_ and, in a chip or toggle row, its place before the
  // stretch.
  const int index = int(chips_.size());
  chips_.push_back({value, chip, objectName == nullptr});
  if (objectName) chip->setObjectName(QString::fromLatin1(objectName));
  // A segment row has no stretch and the flow layout has no insert, so both append.
  if (auto* row = dynamic_cast<QBoxLayout*>(layout_); row && look_ != GroupChip::Look::Segment)
    row->insertWidget(index, chip);
  else
    layout_->addWidget(chip);
  // The group watches each chip for arrow keys, focus loss and show or hide.
  chip->installEventFilter(this);
  // The group keeps the checked state, not a press on the chip.
  connect(chip, &QAbstractButton::clicked, this, [this, index] { press(index); });
  // clearable_ is read here, so setClearable must come before the first add for the group to start
  // with none chosen.
  if (index == 0 && !clearable_) chosen_ = 0;
  nameChips();
  showChoice();
  return chip;
}

void ChipGroup::setClearable(bool clearable) {
  // Only later adds and presses see the change; a choice already made stays.
  clearable_ = clearable;
}

void ChipGroup::setValue(const QString& value) {
  const auto found = std::find_if(chips_.begin(), chips_.end(),
                                  [&value](const Entry& entry) { return entry.value == value; });
  // An unknown value chooses none, and no listener is called.
  chosen_ = found == chips_.end() ? -1 : int(found - chips_.begin());
  showChoice();
}

QString ChipGroup::value() const {
  return chosen_ >= 0 ? chips_[std::size_t(chosen_)].value : QString();
}

GroupChip* ChipGroup::chip(const QString& value) const {
  for (const Entry& entry : chips_)
    if (entry.value == value) return entry.chip;
  return nullptr;
}

void ChipGroup::press(int index) {
  const QString before = value();
  // In a clearable group with chip 2 chosen, pressing 2 gives -1; in a non-clearable one it stays
  // 2.
  chosen_ = index == chosen_ && clearable_ ? -1 : index;
  showChoice();
  // The listener hears only real changes, so pressing the chosen chip of a non-clearable group is
  // silent.
  if (value() != before && onChange_) onChange_(value());
}

void ChipGroup::showChoice() {
  int stop = chosen_;
  // With none chosen, or the chosen chip hidden, the first shown chip becomes the stop; with none
  // shown it falls back to 0.
  if (stop < 0 || chips_[std::size_t(stop)].chip->isHidden()) {
    const auto shown = std::find_if(chips_.begin(), chips_.end(),
                                    [](const Entry& entry) { return !entry.chip->isHidden(); });
    stop = shown == chips_.end() ? 0 : int(shown - chips_.begin());
  }
  for (std::size_t i = 0; i < chips_.size(); ++i) {
    GroupChip* chip = chips_[i].chip;
    chip->setChecked(int(i) == chosen_);
    // One stop of the Tab key for the group: the chosen chip, or the first one shown.
    chip->setFocusPolicy(int(i) == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void ChipGroup::nameChips() {
  // Nothing to do until the group has a name; objectNameChanged calls this again once it does.
  if (objectName().isEmpty()) return;
  for (const Entry& entry : chips_)
    if (entry.namedAfterGroup)
      entry.chip->setObjectName(objectName() + QStringLiteral("_") + entry.value);
}

void ChipGroup::moveFocus(int from, int step) {
  int to = from + step;
  const int count = int(chips_.size());
  while (to >= 0 && to < count && chips_[std::size_t(to)].chip->isHidden()) to += step;
  // At either end the focus stays put; it does not wrap around.
  if (to < 0 || to >= count) return;
  // The chip being left gives up its Tab stop, so only one chip in the group takes Tab focus.
  chips_[std::size_t(from)].chip->setFocusPolicy(Qt::ClickFocus);
  GroupChip* next = chips_[std::size_t(to)].chip;
  next->setFocusPolicy(Qt::StrongFocus);
  // A Tab or Backtab reason counts as keyboard focus, so the target chip draws its focus ring.
  next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool ChipGroup::eventFilter(QObject* watched, QEvent* event) {
  const auto it = std::find_if(chips_.begin(), chips_.end(),
                               [watched](const Entry& entry) { return entry.chip == watched; });
  if (it != chips_.end()) {
    const int index = int(it - chips_.begin());
    if (event->type() == QEvent::KeyPress) {
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
          moveFocus(index, -1);
          // Returning true consumes the key, so the chip does not handle it as well.
          return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
          moveFocus(index, 1);
          return true;
        default:
          break;
      }
    }
    // The Tab stop goes back to the choice once the focus leaves, and follows chips shown or
    // hidden.
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::ShowToParent ||
        event->type() == QEvent::HideToParent)
      showChoice();
  }
  // Every other event passes on unchanged.
  return QWidget::eventFilter(watched, event);
}

void ChipGroup::paintEvent(QPaintEvent*) {
  // Only segment groups draw a track; chip and toggle groups paint nothing behind their chips.
  if (look_ != GroupChip::Look::Segment) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(color(ColorRole::Outline), 1));
  painter.setBrush(color(ColorRole::Field));
  painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
}

}  // namespace vk::ui
