/*
 * A four-digit PIN entry widget. On-screen keys and the keyboard's digit keys feed press and
 * backspace, which edit the digit string and then call changed, which bumps a generation counter
 * and refreshes the dots. When the fourth digit lands, delivery to onPin is scheduled after a
 * delay and is dropped if anything changed the state meanwhile. A new title or message clears the
 * digits.
 */
#include "ui/widgets/pin_pad.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "ui/theme/hud.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

constexpr int kDot = 14;
constexpr int kDotGap = 18;

// Four dots, filled up to the count.
class PinDots : public QWidget {
 public:
  explicit PinDots(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pinDots"));
    // Four dots, three gaps and 8 on each side: with 14 and 18 that is 56 + 54 + 16 = 126 wide, 30
    // high.
    setFixedSize(PinPad::kLength * kDot + (PinPad::kLength - 1) * kDotGap + 16, kDot + 16);
  }
  void setCount(int count) {
    count_ = count;
    // The accessible name carries only the count, never the digits.
    setAccessibleName(qs(replaceCount(count)));
    update();
  }
  int count() const { return count_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = color(ColorRole::Accent);
    for (int i = 0; i < PinPad::kLength; ++i) {
      const QRectF dot(8 + i * (kDot + kDotGap), 8, kDot, kDot);
      if (i < count_) {
        paintGlow(painter, dot, kDot / 2.0, neonGlow(accent, 0.6));
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
      } else {
        painter.setPen(QPen(color(ColorRole::Muted, 0.8), 1.5));
        painter.setBrush(Qt::NoBrush);
      }
      painter.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
    }
  }

 private:
  static std::string replaceCount(int count) {
    return replaceAll(t("{count} of 4 digits entered"), "{count}", std::to_string(count));
  }
  int count_ = 0;
};

}  // namespace

PinPad::PinPad(const QString& title, std::function<void(const QString&)> onPin, QWidget* parent)
    : QWidget(parent),
      title_(styledLabel(title, TextStyle::Heading, this)),
      dots_(new PinDots(this)),
      message_(styledLabel(QString(), TextStyle::Body, this)),
      onPin_(std::move(onPin)) {
  setObjectName(QStringLiteral("pinPad"));
  setFocusPolicy(Qt::StrongFocus);
  title_->setObjectName(QStringLiteral("pinTitle"));
  title_->setAlignment(Qt::AlignCenter);
  message_->setObjectName(QStringLiteral("pinMessage"));
  message_->setAlignment(Qt::AlignCenter);
  setTextColor(message_, ColorRole::MoneyOut);
  // The line keeps its room when empty, so the keys do not jump.
  message_->setMinimumHeight(message_->fontMetrics().height());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);
  layout->addWidget(title_);
  layout->addWidget(dots_, 0, Qt::AlignHCenter);
  layout->addWidget(message_);

  auto* keys = new QGridLayout;
  keys->setSpacing(metrics().gap + 2);
  for (int digit = 1; digit <= 9; ++digit) {
    const QString text = QString::number(digit);
    // Rows fill from 1-2-3 at the top; for example, digit 5 goes to row 1, column 1.
    QPushButton* button = key(text, qPrintable(QStringLiteral("pinKey") + text));
    connect(button, &QPushButton::clicked, this, [this, digit] { press(digit); });
    keys->addWidget(button, (digit - 1) / 3, (digit - 1) % 3);
  }
  QPushButton* zero = key(QStringLiteral("0"), "pinKey0");
  connect(zero, &QPushButton::clicked, this, [this] { press(0); });
  // 0 sits under 8 in the centre column with backspace to its right; the bottom-left cell stays
  // empty.
  keys->addWidget(zero, 3, 1);
  QPushButton* erase = key(QString(), "pinBackspace");
  erase->setAccessibleName(tq("Delete last digit"));
  erase->setToolTip(tq("Delete last digit"));
  erase->setIcon(makeIcon(Icon::Backspace, color(ColorRole::Text), 26));
  erase->setIconSize(QSize(26, 26));
  connect(erase, &QPushButton::clicked, this, [this] { backspace(); });
  keys->addWidget(erase, 3, 2);
  auto* centring = new QHBoxLayout;
  centring->addStretch();
  centring->addLayout(keys);
  centring->addStretch();
  layout->addSpacing(metrics().smallGap);
  layout->addLayout(centring);
  // Starts the dots at zero with a matching accessible name.
  changed();
}

QPushButton* PinPad::key(const QString& text, const char* objectName) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setProperty("variant", QStringLiteral("pinKey"));
  button->setFixedSize(metrics().pinKeySize, metrics().pinKeySize);
  button->setCursor(Qt::PointingHandCursor);
  if (!text.isEmpty()) button->setAccessibleName(text);
  return button;
}

void PinPad::setTitle(const QString& title) {
  // Setting the same text again leaves the digits alone, so repeated calls do not wipe an entry.
  if (title == title_->text()) return;
  title_->setText(title);
  clear();
}

void PinPad::setMessage(const QString& message) {
  if (message == message_->text()) return;
  message_->setText(message);
  clear();
}

QString PinPad::title() const {
  return title_->text();
}
QString PinPad::message() const {
  return message_->text();
}

void PinPad::press(int digit) {
  // Digits past the fourth and values outside 0 to 9 are ignored.
  if (digits_.size() >= kLength || digit < 0 || digit > 9) return;
  digits_ += QChar(u'0' + digit);
  changed();
  if (digits_.size() < kLength) return;
  // changed() has already run for this digit, so only a later edit makes the captured generation
  // stale.
  const int generation = generation_;
  // The timer is tied to this widget, so it does not fire once the pad is destroyed.
  QTimer::singleShot(metrics().pinDeliverMs, this, [this, generation] {
    // Any edit since scheduling bumps generation_. A backspace followed by a retyped fourth digit
    // therefore drops this delivery, and the newer timer delivers once.
    if (generation != generation_ || digits_.size() != kLength) return;
    if (onPin_) onPin_(digits_);
  });
}

void PinPad::backspace() {
  if (digits_.isEmpty()) return;
  digits_.chop(1);
  changed();
}

void PinPad::clear() {
  digits_.clear();
  changed();
}

void PinPad::changed() {
  ++generation_;
  // dots_ only ever holds the PinDots made in the constructor, kept as a QWidget because that
  // class is local to this file.
  static_cast<PinDots*>(dots_)->setCount(int(digits_.size()));
}

void PinPad::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    press(key - Qt::Key_0);
    event->accept();
    return;
  }
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    backspace();
    event->accept();
    return;
  }
  // Other keys go to the base class, which leaves them for the parent.
  QWidget::keyPressEvent(event);
}

}  // namespace vk::ui
