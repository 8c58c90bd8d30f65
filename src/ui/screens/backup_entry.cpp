/*
 * Opens backup from the UI. With a signed-in sync engine it starts a sync and reports the result
 * as a notice. Otherwise it shows a dialog that explains backup and gives either the command-line
 * sign-in or the reason no server is set. A sync request waits for a running sync to end through a
 * one-shot subscription to the engine's observers. The callbacks hold the page in a QPointer, so
 * nothing is shown on a page deleted meanwhile.
 */
#include "ui/screens/backup_entry.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "core/cloud/api.h"
#include "core/cloud/cloud.h"
#include "core/cloud/messages.h"
#include "core/i18n/i18n.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// How to sign in from the command line, with a ZURO account and with a Vantro account; the
// commands are the same in every language.
constexpr const char* kLoginCommands =
    "vantro-cli login --user NAME\nvantro-cli login --customer --user EMAIL-OR-MOBILE";

// A wrapped, styled label with an object name that tests can find it by.
QLabel* paragraph(const QString& text, TextStyle style, const char* objectName, QWidget* parent) {
  auto* label = styledLabel(text, style, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setWordWrap(true);
  return label;
}

QLabel* commandBox(QWidget* parent) {
  auto* box = styledLabel(QString::fromLatin1(kLoginCommands), TextStyle::Body, parent);
  box->setObjectName(QStringLiteral("loginCommand"));
  // Selectable by mouse and keyboard, and reachable with Tab through StrongFocus, so the commands
  // can be copied without a mouse; screen readers read the commands as its name.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setAccessibleName(box->text());
  // HexArgb keeps the colours' alpha in the style sheet.
  box->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2;"
                                    " border-radius: %3px; padding: 10px 14px; }")
                         .arg(color(ColorRole::Field).name(QColor::HexArgb),
                              color(ColorRole::Outline).name(QColor::HexArgb))
                         .arg(metrics().radiusButton));
  return box;
}

// Signed out: what backup is, and how to sign in, or that no server is set.
void showSignInHelp(QWidget* from, const Api* api) {
  auto* dialog = new Dialog(tq("Backup & sync"));
  dialog->setObjectName(QStringLiteral("backupDialog"));
  QWidget* panel = dialog->panel();
  dialog->body()->addWidget(paragraph(tq("Your khata is only on this device. Sign in (free) to "
                                         "back it up and use it on your phone, computer and the "
                                         "web."),
                                      TextStyle::Muted, "backupText", panel));
  // With no Api registered, the default no-server message is shown; with an Api that is not
  // configured, its server's own problem text is shown, passed through t.
  if (!api || !api->configured()) {
    const std::string problem = api ? api->server().problem : std::string(msg::kNoServer);
    auto* noServer = paragraph(qs(t(problem)), TextStyle::Body, "serverProblem", panel);
    setTextColor(noServer, ColorRole::Warning);
    dialog->body()->addWidget(noServer);
    dialog->body()->addWidget(paragraph(tq("The server's address is set in VANTRO_SERVER or in "
                                           "the setting server_url."),
                                        TextStyle::Muted, "serverHint", panel));
  } else {
    dialog->body()->addWidget(paragraph(tq("To sign in, close Vantro Kuvi, run this in a "
                                           "terminal, then open Vantro Kuvi again:"),
                                        TextStyle::Body, "signInHint", panel));
    dialog->body()->addWidget(commandBox(panel));
    dialog->body()->addWidget(paragraph(tq("The first line is for a ZURO account, the second "
                                           "for a Vantro account."),
                                        TextStyle::Muted, "accountHint", panel));
  }
  QPushButton* close = dialog->addButton(tq("Close"), "closeButton", "primary");
  QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  // Close is both the submit button and the first focus, so Enter dismisses the dialog.
  dialog->setSubmitButton(close);
  dialog->setInitialFocus(close);
  dialog->open(from);
}

}  // namespace

void openBackup(QWidget* from, Services& services) {
  Cloud* cloud = services.find<Cloud>();
  // find gives null while no sync engine is registered; a present but signed-out engine also gets
  // the sign-in help.
  if (cloud && cloud->signedIn()) {
    syncNowFrom(from, *cloud);
    return;
  }
  showSignInHelp(from, services.find<Api>());
}

void syncNowFrom(QWidget* from, Cloud& cloud) {
  // When the engine holds another account's data, only a notice is shown and no sync starts.
  if (cloud.otherAccountData()) {
    showNotice(from, qs(t(msg::kOtherAccountData)));
    return;
  }
  // cloud is taken by reference, so the engine must outlive the wait; the page may go, hence the
  // QPointer checks here and in the result callback.
  whenNoSyncRuns(cloud, [&cloud, page = QPointer<QWidget>(from)] {
    if (!page) return;
    cloud.syncNow([page](bool completed) {
      // false from syncNow means the sync did not complete, and the notice says it will retry.
      if (page) showNotice(page, completed ? tq("Backed up") : tq("Could not sync — will retry"));
    });
  });
}

void whenNoSyncRuns(Cloud& cloud, std::function<void()> then) {
  // When idle, then runs right away, before this function returns.
  if (!cloud.syncing()) {
    then();
    return;
  }
  // The subscription ends itself from its own callback: the engine tells on a copy of its list.
  auto wait = std::make_shared<Subscription>();
  *wait = Subscription(cloud.observers(), [&cloud, wait, then = std::move(then)] {
    // Notifications while a sync still runs are ignored. The active check drops a call that comes
    // after reset within the same round, since the engine notifies from a copy of its list.
    if (cloud.syncing() || !wait->active()) return;
    // Resetting before then() makes it run once, even if then() starts a sync that notifies again.
    wait->reset();
    then();
  });
}

}  // namespace vk::ui
