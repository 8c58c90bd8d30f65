// Secrets in the system keyring (Secret Service, KWallet, Windows Credential Manager, macOS
// Keychain) through QtKeychain; where no keyring answers, in a secret box whose key file only
// the current user can read. Both forms can be opened later, whichever was used.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/cloud/lifetime.h"
#include "core/cloud/secret_box.h"

namespace vk {

class KeyringSecretStore : public SecretStore {
 public:
  static constexpr std::string_view kFormPrefix = "vk-secret:keyring:";

  // `service` names the program's entries in the keyring; `boxKeyFile` is the secret box's key.
  KeyringSecretStore(QString service, std::string boxKeyFile);

  void seal(std::string secret, Sealed done) override;
  void open(std::string sealedForm, Opened done) override;
  void erase(std::string sealedForm) override;

 private:
  QString service_;
  SecretBox box_;
  Lifetime lifetime_;
};

}  // namespace vk
