#include "ui/screens/gate.h"

#include <QApplication>
#include <QVBoxLayout>

#include "core/i18n/i18n.h"
#include "core/lock/app_lock.h"
#include "core/store/ledger.h"
#include "ui/frame/frame.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/lock_screen.h"
#include "ui/screens/onboarding_screen.h"
#include "ui/widgets/busy_ring.h"

namespace vk::ui {
namespace {

QWidget* loadingPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("loadingPage"));
  auto* ring = new BusyRing(page);
  ring->setObjectName(QStringLiteral("loadingIndicator"));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(ring, 0, Qt::AlignCenter);
  return page;
}

}  // namespace

// --- Gate ----------------------------------------------------------------------------------------

Gate::Gate(Services& services, QWidget* parent) : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("gate"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  page_ = wanted();
  showPage(page_, buildPage(page_));
  observe(this, services_.ledger().observers(), [this] { decide(); });
  observe(this, services_.translator().langChanged(), [this] { rebuild(); });
}

Gate::Page Gate::wanted() const {
  if (!services_.ledger().ready()) return Page::Loading;
  return services_.ledger().books().empty() ? Page::Onboarding : Page::Home;
}

void Gate::decide() {
  // The same page stays as it is (a half-filled form keeps its text); the page redraws itself.
  const Page next = wanted();
  if (next == page_) return;
  // What was open belonged to a book that is gone, or to no book at all.
  clearFrame();
  showPage(next, buildPage(next));
}

void Gate::rebuild() {
  clearFrame();
  showPage(wanted(), buildPage(wanted()));
}

void Gate::clearFrame() {
  if (Frame* frame = Frame::of(this)) {
    frame->closeOverlays();
    frame->popToRoot();
  }
}

QWidget* Gate::buildPage(Page page) {
  switch (page) {
    case Page::Loading:
      return loadingPage(this);
    case Page::Onboarding: {
      // Rebuilt in another language, onboarding keeps what was filled in.
      auto* previous = dynamic_cast<OnboardingScreen*>(current_);
      return new OnboardingScreen(services_,
                                  previous ? previous->draft() : OnboardingScreen::Draft{}, this);
    }
    case Page::Home: {
      // ... and the home shell its tab.
      auto* previous = dynamic_cast<HomeShell*>(current_);
      return new HomeShell(services_, previous ? previous->tabIndex() : 0, this);
    }
  }
  return nullptr;
}

void Gate::showPage(Page page, QWidget* widget) {
  // The old page may be the one whose button or menu started this change, so it is deleted
  // only once control is back in the event loop.
  if (current_) {
    layout()->removeWidget(current_);
    current_->hide();
    current_->deleteLater();
  }
  page_ = page;
  current_ = widget;
  layout()->addWidget(current_);
  current_->show();
}

// --- LockGate ------------------------------------------------------------------------------------

LockGate::LockGate(AppLock& lock, QWidget* content, QWidget* parent)
    : QWidget(parent), lock_(lock), content_(content ? content : new QWidget) {
  setObjectName(QStringLiteral("lockGate"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content_);
  decide();
  observe(this, lock_.observers(), [this] { decide(); });
}

void LockGate::decide() {
  if (lock_.locked() && !screen_) cover();
  if (!lock_.locked() && screen_) uncover();
}

void LockGate::cover() {
  // Menus are windows of their own; nothing may stay open over the lock.
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  focusBefore_ = QApplication::focusWidget();
  screen_ = new LockScreen(lock_, this);
  screen_->setGeometry(rect());
  // Hidden, the content keeps its state but can be neither seen, reached by the keyboard nor
  // read by a screen reader.
  content_->hide();
  screen_->show();
  screen_->raise();
  screen_->takeFocus();
}

void LockGate::uncover() {
  screen_->hide();
  screen_->deleteLater();
  screen_ = nullptr;
  content_->show();
  if (focusBefore_ && content_->isAncestorOf(focusBefore_))
    focusBefore_->setFocus(Qt::OtherFocusReason);
}

void LockGate::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (screen_) screen_->setGeometry(rect());
}

}  // namespace vk::ui
