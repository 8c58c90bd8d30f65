/*
 * Builds the full-window lock screen and runs the PIN set-up dialog. The lock screen stacks the
 * lock symbol, the product name and a PinPad between two equal stretches, so the group sits
 * centred in the window. Each complete entry on its pad goes to tryPin, which hands it to AppLock.
 * showPinSetup wires a PinPad into a Dialog and reports back through `done` only when the dialog
 * closes.
 */
#include "ui/screens/lock_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/lock/app_lock.h"
#include "ui/frame/overlay.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/pin_pad.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {
constexpr int kLockIconSize = 44;
constexpr double kNameSize = 24;
}  // namespace

LockScreen::LockScreen(AppLock& lock, QWidget* parent)
    : HudBackground(parent),
      lock_(lock),
      pad_(new PinPad(
          tq("Enter your PIN"), [this](const QString& pin) { tryPin(pin); }, this)) {
  setObjectName(QStringLiteral("lockScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(metrics().gap);
  layout->addStretch(1);
  auto* symbol = new QLabel(this);
  symbol->setObjectName(QStringLiteral("lockSymbol"));
  symbol->setPixmap(
      iconPixmap(Icon::Lock, color(ColorRole::Accent), kLockIconSize, devicePixelRatioF()));
  layout->addWidget(symbol, 0, Qt::AlignHCenter);
  // The product name is a name, never translated.
  auto* name = new QLabel(QStringLiteral("Vantro Kuvi"), this);
  name->setObjectName(QStringLiteral("productName"));
  setGlowText(name, color(ColorRole::Accent), kNameSize);
  layout->addWidget(name, 0, Qt::AlignHCenter);
  layout->addSpacing(metrics().pagePadding);
  layout->addWidget(pad_, 0, Qt::AlignHCenter);
  layout->addStretch(1);
}

void LockScreen::takeFocus() {
  pad_->setFocus(Qt::OtherFocusReason);
}

void LockScreen::tryPin(const QString& pin) {
  // A failed unlock leaves this screen up, so the pad must be made ready for another try.
  if (lock_.unlock(toStd(pin))) return;  // the lock gate takes this screen away
  // The same message again would not empty the pad by itself.
  pad_->setMessage(tq("Wrong PIN"));
  pad_->clear();
}

void showPinSetup(QWidget* from, AppLock& lock, std::function<void(bool)> done) {
  auto* dialog = new Dialog();
  dialog->setObjectName(QStringLiteral("pinDialog"));
  dialog->setAccessibleName(tq("App lock (PIN)"));
  struct State {
    QString first;
    bool set = false;
  };
  // The state is shared between the pad callback and the close callback, so it lives as long as
  // whichever of them is kept last.
  auto state = std::make_shared<State>();
  auto* pad = new PinPad(tq("Choose a 4-digit PIN"), {}, dialog->panel());
  dialog->body()->addWidget(pad, 0, Qt::AlignHCenter);
  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  dialog->setInitialFocus(pad);
  // `set` is still false when the dialog closes through "Cancel" or any other way before a match,
  // so `done` then gets false; an empty `done` is skipped.
  dialog->setOnClosed([state, done = std::move(done)] {
    if (done) done(state->set);
  });

  // The pad calls back with each complete entry; the first is remembered, the second compared.
  auto onPin = [dialog, pad, state, &lock](const QString& pin) {
    if (state->first.isEmpty()) {
      state->first = pin;
      pad->setMessage(QString());
      pad->setTitle(tq("Enter the PIN again"));
      return;
    }
    if (pin == state->first) {
      lock.setPin(toStd(pin));
      state->set = true;
      dialog->dismiss();
      return;
    }
    // A mismatch throws away the first entry, so the next entry counts as a new first one and the
    // user types the PIN twice again.
    state->first.clear();
    pad->setTitle(tq("Choose a 4-digit PIN"));
    pad->setMessage(tq("The PINs did not match — try again"));
  };
  pad->setOnPin(onPin);
  dialog->open(from);
}

}  // namespace vk::ui
