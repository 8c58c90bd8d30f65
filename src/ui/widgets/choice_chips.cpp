#include "ui/widgets/choice_chips.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "ui/widgets/flow_layout.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {

constexpr int kPillHeight = 36;
constexpr int kPaddingX = 14;
constexpr int kIconSize = 18;
constexpr int kIconGap = 6;

}  // namespace

// --- PillButton ----------------------------------------------------------------------------------

PillButton::PillButton(const QString& text, std::optional<Icon> icon, ColorRole tone,
                       QWidget* parent)
    : QAbstractButton(parent), icon_(icon), tone_(tone) {
  setText(text);
  setAccessibleName(text);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFont(ui::font(TextStyle::Body));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize PillButton::sizeHint() const {
  QFont bold = font();
  bold.setBold(true);  // measured bold, so choosing a pill does not change its size
  const int textWidth = QFontMetrics(bold).horizontalAdvance(text());
  return {textWidth + 2 * kPaddingX + (icon_ ? kIconSize + kIconGap : 0), kPillHeight};
}

QSize PillButton::minimumSizeHint() const {
  return {2 * kPaddingX, kPillHeight};
}

void PillButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double radius = std::min<double>(metrics().radiusChip, box.height() / 2);
  const bool chosen = isChecked();
  const QColor tone = color(tone_);
  painter.setBrush(chosen ? color(tone_, 0.16) : color(ColorRole::Field));
  QColor rim = color(ColorRole::Outline);
  if (chosen)
    rim = color(tone_, 0.85);
  else if (hovered_)
    rim = color(tone_, 0.5);
  painter.setPen(QPen(rim, chosen ? 1.5 : 1));
  painter.drawRoundedRect(box, radius, radius);
  if (keyboardFocus_) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color(ColorRole::Secondary), 2));
    painter.drawRoundedRect(box.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
  }

  QFont f = font();
  f.setBold(chosen);
  painter.setFont(f);
  const QColor ink = chosen ? tone : color(ColorRole::Text);
  const int textWidth = QFontMetrics(f).horizontalAdvance(text());
  const int contentWidth = textWidth + (icon_ ? kIconSize + kIconGap : 0);
  double x = (width() - contentWidth) / 2.0;
  if (icon_) {
    painter.save();
    painter.translate(x, (height() - kIconSize) / 2.0);
    paintIcon(painter, *icon_, chosen ? tone : color(ColorRole::Muted), kIconSize);
    painter.restore();
    x += kIconSize + kIconGap;
  }
  painter.setPen(ink);
  painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void PillButton::focusInEvent(QFocusEvent* event) {
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void PillButton::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

void PillButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PillButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// --- ChoiceChips ---------------------------------------------------------------------------------

ChoiceChips::ChoiceChips(std::vector<Option> options, Arrangement arrangement, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  QLayout* layout = nullptr;
  if (arrangement == Arrangement::Wrap) {
    layout = new FlowLayout(metrics().smallGap + 2, this);
  } else {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(metrics().smallGap);
    layout = row;
  }
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const Option& option = options_[i];
    auto* pill = new PillButton(option.label, option.icon, option.tone, this);
    if (arrangement == Arrangement::Segments)
      pill->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pill->installEventFilter(this);
    // Checked state is kept by the group, not by a press on the pill.
    connect(pill, &QAbstractButton::clicked, this, [this, i] { press(int(i)); });
    layout->addWidget(pill);
    pills_.push_back(pill);
  }
  // The pills are named after the group: "<group>_<value>".
  connect(this, &QObject::objectNameChanged, this, [this] { showChoice(); });
  showChoice();
}

void ChoiceChips::setValue(const QString& value) {
  chosen_ = -1;
  for (std::size_t i = 0; i < options_.size(); ++i)
    if (options_[i].value == value) chosen_ = int(i);
  showChoice();
}

QString ChoiceChips::value() const {
  return chosen_ >= 0 ? options_[std::size_t(chosen_)].value : QString();
}

void ChoiceChips::press(int index) {
  chosen_ = index == chosen_ && clearable_ ? -1 : index;
  showChoice();
  if (onChanged_) onChanged_(value());
}

void ChoiceChips::showChoice() {
  const int stop = chosen_ >= 0 ? chosen_ : 0;
  for (std::size_t i = 0; i < pills_.size(); ++i) {
    PillButton* pill = pills_[i];
    pill->setChecked(int(i) == chosen_);
    if (!objectName().isEmpty())
      pill->setObjectName(objectName() + QStringLiteral("_") + options_[i].value);
    // One stop of the Tab key for the group: the chosen pill, or the first.
    pill->setFocusPolicy(int(i) == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void ChoiceChips::moveFocus(int from, int step) {
  const int count = int(pills_.size());
  if (count == 0) return;
  const int to = (from + step + count) % count;
  pills_[std::size_t(from)]->setFocusPolicy(Qt::ClickFocus);
  pills_[std::size_t(to)]->setFocusPolicy(Qt::StrongFocus);
  pills_[std::size_t(to)]->setFocus(Qt::TabFocusReason);
}

bool ChoiceChips::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto it = std::find(pills_.begin(), pills_.end(), watched);
    if (it != pills_.end()) {
      const int index = int(it - pills_.begin());
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
          moveFocus(index, -1);
          return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
          moveFocus(index, 1);
          return true;
        default:
          break;
      }
    }
  }
  if (event->type() == QEvent::FocusOut) showChoice();  // the Tab stop goes back to the choice
  return QWidget::eventFilter(watched, event);
}

}  // namespace vk::ui
