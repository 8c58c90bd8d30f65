/*
 * A rounded notice with a label, an optional action button and an optional close button, hidden
 * until present fills it in and shows it. A single-shot timer dismisses it and pauses while the
 * pointer is over it. A shortcut owned by the parent runs the action. The callback lives in run_
 * and is cleared on dismiss, so each presentation runs it at most once. The free functions reach
 * the notice through Frame::of.
 */
#include "ui/frame/notice.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include "ui/frame/frame.h"
#include "ui/theme/hud.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

Notice::Notice(QWidget* parent)
    : QWidget(parent),
      text_(styledLabel(QString(), TextStyle::Body, this)),
      action_(new QPushButton(this)),
      close_(new QToolButton(this)),
      shortcut_(new QShortcut(parent)),
      timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("notice"));
  setAttribute(Qt::WA_Hover);
  text_->setObjectName(QStringLiteral("noticeText"));
  text_->setWordWrap(true);
  action_->setObjectName(QStringLiteral("noticeAction"));
  action_->setProperty("variant", QStringLiteral("flat"));
  action_->setCursor(Qt::PointingHandCursor);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(18, 8, 8, 8);
  layout->setSpacing(metrics().gap);
  layout->addWidget(text_, 1);
  layout->addWidget(action_);
  close_->setObjectName(QStringLiteral("noticeClose"));
  close_->setAccessibleName(tq("Close"));
  close_->setToolTip(tq("Close"));
  close_->setIcon(makeIcon(Icon::Close, color(ColorRole::Muted), metrics().iconSize - 4));
  close_->setCursor(Qt::PointingHandCursor);
  // The close button shows only for presentations that stay until dismissed.
  close_->hide();
  layout->addWidget(close_);

  // The shortcut works wherever the focus is in the frame, while the notice shows.
  shortcut_->setContext(Qt::WidgetWithChildrenShortcut);
  // The shortcut stays off until a presentation supplies both an action and a key.
  shortcut_->setEnabled(false);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { dismiss(); });
  connect(action_, &QPushButton::clicked, this, [this] { runAction(); });
  connect(close_, &QAbstractButton::clicked, this, [this] { dismiss(); });
  connect(shortcut_, &QShortcut::activated, this, [this] { runAction(); });
}

void Notice::present(const QString& text, NoticeAction action) {
  text_->setText(text);
  run_ = std::move(action.run);
  // The action button needs both a label and a callback; with either one missing it stays hidden
  // and the shortcut stays off.
  const bool withAction = !action.label.isEmpty() && run_;
  action_->setText(action.label);
  action_->setAccessibleName(action.label);
  action_->setVisible(withAction);
  shortcut_->setKey(action.shortcut);
  shortcut_->setEnabled(withAction && !action.shortcut.isEmpty());
  setAccessibleName(text);
  untilDismissed_ = action.untilDismissed;
  close_->setVisible(untilDismissed_);
  show();
  // A presentation with an action times out after noticeActionMs instead of noticeMs.
  if (untilDismissed_)
    timer_->stop();
  else
    timer_->start(withAction ? metrics().noticeActionMs : metrics().noticeMs);
  // Screen readers read the notice out as it appears.
  QAccessibleEvent shown(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&shown);
}

void Notice::dismiss() {
  timer_->stop();
  shortcut_->setEnabled(false);
  // With run_ cleared, a late click or shortcut after dismissal runs nothing.
  run_ = nullptr;
  hide();
}

QString Notice::text() const {
  // A hidden notice reports empty text, so text left over from an earlier notice never counts as
  // showing.
  return isVisible() ? text_->text() : QString();
}

void Notice::runAction() {
  // Once only: the action (an undo) must not run twice.
  auto run = std::move(run_);
  // Dismissing before running means that if the action presents a new notice, this dismiss does
  // not hide it.
  dismiss();
  if (run) run();
}

void Notice::enterEvent(QEnterEvent* event) {
  // It stays while the pointer is on it, so the action can still be reached.
  timer_->stop();
  QWidget::enterEvent(event);
}

void Notice::leaveEvent(QEvent* event) {
  // Leaving restarts the plain noticeMs time, even when an action is shown.
  if (isVisible() && !untilDismissed_) timer_->start(metrics().noticeMs);
  QWidget::leaveEvent(event);
}

void Notice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1 px outline on pixel centres, so it is not cut at the edges.
  const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = metrics().radiusButton;
  // The fill is the field colour tinted with the accent at a weight of 0.06.
  painter.setBrush(over(color(ColorRole::Field), color(ColorRole::Accent), 0.06));
  painter.setPen(QPen(color(ColorRole::Accent, 0.5), 1));
  painter.drawRoundedRect(pill, radius, radius);
}

void showNotice(QWidget* from, const QString& text, NoticeAction action) {
  // Outside a frame the text is dropped silently.
  if (Frame* frame = Frame::of(from)) frame->showNotice(text, std::move(action));
}

void showUndoNotice(QWidget* from, const QString& text, std::function<void()> undo,
                    bool untilDismissed) {
  // QKeySequence::Undo is the platform's standard undo key, which is Ctrl+Z on most desktops.
  showNotice(from, text, {tq("Undo"), std::move(undo), QKeySequence::Undo, untilDismissed});
}

QAbstractButton* Notice::closeButton() const {
  return close_;
}

}  // namespace vk::ui
