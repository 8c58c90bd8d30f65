/*
 * Implements the frame's navigation. A stacked widget holds the root at index 0 and the pushed
 * pages above it. A list of weak pointers keeps the overlays in the order they were added, each
 * covering the whole frame, and one notice is kept raised above them. push records the focused
 * widget of the page it covers, and pop gives that focus back if the widget still lives in the
 * uncovered page. Resizing re-places the overlays and the notice, and where the notice sits
 * depends on whether any overlay is open.
 */
#include "ui/frame/frame.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/frame/overlay.h"
#include "ui/theme/theme.h"

namespace vk::ui {
namespace {

// The container itself is excluded, and so is any descendant that is hidden, disabled or has no
// Tab in its focus policy.
bool takesKeyboardFocus(const QWidget* widget, const QWidget* container) {
  return widget != container && container->isAncestorOf(widget) && widget->isVisibleTo(container) &&
         widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

}  // namespace

bool focusFirstIn(QWidget* container, Qt::FocusReason reason) {
  // Starts after the container and stops when the chain comes back round to it, so each widget is
  // tested at most once.
  for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
    if (takesKeyboardFocus(w, container)) {
      w->setFocus(reason);
      return true;
    }
  }
  // With no control to take it, the container holds the focus, so keys still go to this page and
  // not to the one below.
  container->setFocus(reason);
  return false;
}

Frame::Frame(QWidget* root, QWidget* parent)
    : HudBackground(parent), stack_(new QStackedWidget(this)), notice_(new Notice(this)) {
  setObjectName(QStringLiteral("frame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stack_);
  notice_->hide();
  if (root) setRoot(root);
}

Frame* Frame::of(const QWidget* widget) {
  // The loop starts at the widget itself, so a Frame passed in returns itself.
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* frame = dynamic_cast<const Frame*>(w)) return const_cast<Frame*>(frame);
  return nullptr;
}

void Frame::setRoot(QWidget* root) {
  // Pushed pages go first, which leaves the old root alone at index 0 for removal.
  popToRoot();
  if (QWidget* old = this->root()) {
    stack_->removeWidget(old);
    // The old root is deleted once control is back in the event loop, not at once.
    old->deleteLater();
  }
  stack_->insertWidget(0, root);
  stack_->setCurrentIndex(0);
}

QWidget* Frame::root() const {
  return stack_->count() > 0 ? stack_->widget(0) : nullptr;
}

void Frame::push(QWidget* page) {
  // The QPointer goes null if that widget is deleted while the page is covered.
  if (QWidget* below = topPage()) focusBelow_.insert(below, QPointer<QWidget>(focusWidget()));
  stack_->addWidget(page);
  stack_->setCurrentWidget(page);
  focusFirstIn(page);
}

void Frame::pop() {
  // A depth of 0 means only the root (or nothing) is left, so the root is never popped.
  if (depth() == 0) return;
  QWidget* page = topPage();
  stack_->removeWidget(page);
  // The page may be the one whose button asked for this; it goes once its handler is done.
  page->hide();
  page->deleteLater();
  QWidget* below = topPage();
  stack_->setCurrentWidget(below);
  // take removes the entry, so the hash keeps no key for a page that is gone. The saved widget is
  // used only if it still sits inside the uncovered page.
  const QPointer<QWidget> focus = focusBelow_.take(below);
  if (focus && below->isAncestorOf(focus))
    focus->setFocus(Qt::OtherFocusReason);
  else
    focusFirstIn(below);
}

void Frame::popToRoot() {
  while (depth() > 0) pop();
}

QWidget* Frame::topPage() const {
  return stack_->count() > 0 ? stack_->widget(stack_->count() - 1) : nullptr;
}

int Frame::depth() const {
  // The max covers an empty stack: a count of 0 gives 0, not -1, and a count of 3 gives 2.
  return std::max(0, stack_->count() - 1);
}

void Frame::addOverlay(Overlay* overlay) {
  overlays_.append(overlay);
  overlay->setGeometry(rect());
  overlay->show();
  overlay->raise();
  // The notice is raised after each new overlay, so it stays above the newest one.
  notice_->raise();
}

void Frame::removeOverlay(Overlay* overlay) {
  overlays_.removeAll(overlay);
  // This also drops entries whose overlay was destroyed without unregistering.
  overlays_.removeAll(nullptr);
}

Overlay* Frame::topOverlay() const {
  // The newest overlay is last; entries that went null are skipped.
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
    if (*it) return *it;
  return nullptr;
}

int Frame::overlayCount() const {
  return int(std::count_if(overlays_.begin(), overlays_.end(),
                           [](const QPointer<Overlay>& o) { return !o.isNull(); }));
}

void Frame::closeOverlays() {
  while (Overlay* overlay = topOverlay()) overlay->dismissNow();
}

void Frame::showNotice(const QString& text, NoticeAction action) {
  notice_->present(text, std::move(action));
  placeNotice();
  notice_->raise();
}

void Frame::setBottomInset(int inset) {
  bottomInset_ = inset;
  placeNotice();
}

void Frame::resizeEvent(QResizeEvent* event) {
  HudBackground::resizeEvent(event);
  placeOverlays();
  placeNotice();
}

void Frame::placeOverlays() {
  for (const QPointer<Overlay>& overlay : overlays_)
    if (overlay) overlay->setGeometry(rect());
}

void Frame::placeNotice() {
  // With a gap of 12 the margin is 16: a 300 px window and a noticeMaxWidth of 480 give min(480,
  // 268) = 268.
  const int margin = metrics().gap + 4;
  const int width = std::min(metrics().noticeMaxWidth, this->width() - 2 * margin);
  // The max with 0 covers a window narrower than two margins.
  notice_->setFixedWidth(std::max(width, 0));
  notice_->adjustSize();
  // Over an open sheet the notice sits at the window's bottom; over a page, above its tab bar.
  const int inset = overlayCount() > 0 ? 0 : bottomInset_;
  // Centred across the width, with its bottom edge one margin above the inset.
  notice_->move((this->width() - notice_->width()) / 2,
                height() - inset - margin - notice_->height());
}

void Frame::keyPressEvent(QKeyEvent* event) {
  const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back ||
                    (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier);
  // On the root the back keys fall through to the base class.
  if (back && depth() > 0) {
    pop();
    event->accept();
    return;
  }
  HudBackground::keyPressEvent(event);
}

}  // namespace vk::ui
