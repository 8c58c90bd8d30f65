#include "ui/screens/gate.h"

#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/i18n.h"
#include "core/store/ledger.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/onboarding_screen.h"
#include "ui/widgets/busy_ring.h"
#include "ui/widgets/hud.h"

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

Gate::Gate(Ledger& ledger, Translator& translator, QWidget* parent)
    : QWidget(parent), ledger_(ledger), translator_(translator) {
  setObjectName(QStringLiteral("gate"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  page_ = wanted();
  showPage(page_, buildPage(page_));
  storeSubscription_ = ledger_.observers().subscribe([this] { decide(); });
  langSubscription_ = translator_.langChanged().subscribe([this] { rebuild(); });
}

Gate::~Gate() {
  ledger_.observers().unsubscribe(storeSubscription_);
  translator_.langChanged().unsubscribe(langSubscription_);
}

Gate::Page Gate::wanted() const {
  if (!ledger_.ready()) return Page::Loading;
  return ledger_.books().empty() ? Page::Onboarding : Page::Home;
}

void Gate::decide() {
  // The same page stays as it is (a half-filled form keeps its text); the page redraws itself.
  const Page next = wanted();
  if (next != page_) showPage(next, buildPage(next));
}

void Gate::rebuild() {
  showPage(wanted(), buildPage(wanted()));
}

QWidget* Gate::buildPage(Page page) {
  switch (page) {
    case Page::Loading:
      return loadingPage(this);
    case Page::Onboarding: {
      // Rebuilt in another language, onboarding keeps what was filled in.
      auto* previous = dynamic_cast<OnboardingScreen*>(current_);
      return new OnboardingScreen(ledger_, previous ? previous->draft() : OnboardingScreen::Draft{},
                                  this);
    }
    case Page::Home:
      return new HomeShell(ledger_, this);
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

void Gate::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintHudBackground(painter, rect());
}

}  // namespace vk::ui
