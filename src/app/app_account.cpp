#include "app/app_account.h"

#include "core/cloud/secret_box.h"
#include "core/cloud/server_setting.h"
#include "core/store/ledger.h"

namespace vk {
namespace {
// The name of the program's entries in the system keyring.
constexpr const char* kKeyringService = "Vantro Kuvi";
}  // namespace

AppAccount::AppAccount(Ledger& ledger, Prefs& prefs, const std::string& dataFolder,
                       Scheduler& scheduler, const Clock& clock)
    : ledger_(ledger),
      secrets_(QString::fromUtf8(kKeyringService), dataFolder + "/" + SecretBox::kKeyFileName),
      api_(http_, scheduler, serverSetting(&prefs)),
      session_(api_, &prefs, secrets_),
      cloud_(api_, session_, ledger_, scheduler, clock) {
  sessionSubscription_ = session_.observers().subscribe([this] { onSession(); });
  ledgerSubscription_ = ledger_.observers().subscribe([this] { onLedger(); });
}

AppAccount::~AppAccount() {
  session_.observers().unsubscribe(sessionSubscription_);
  if (ledgerSubscription_) ledger_.observers().unsubscribe(ledgerSubscription_);
}

void AppAccount::start() {
  session_.init();
}

void AppAccount::onSession() {
  // A sync before the stored khata is in would merge the server's records into an empty store
  // that the stored document then replaces: the first run waits for the load.
  if (!session_.ready() || !ledger_.ready()) return;
  const std::optional<std::string>& user = session_.username();
  if (user == lastUser_) return;
  lastUser_ = user;
  if (user) {
    cloud_.start();
  } else {
    cloud_.stop();
  }
}

void AppAccount::onLedger() {
  if (!ledger_.ready()) return;
  // Loaded once and for good: the store's later changes are not the session's business.
  ledger_.observers().unsubscribe(ledgerSubscription_);
  ledgerSubscription_ = 0;
  onSession();
}

void AppAccount::syncAfterResume() {
  if (cloud_.running()) cloud_.syncNow();
}

}  // namespace vk
