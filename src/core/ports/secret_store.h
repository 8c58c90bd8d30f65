// Keeps a secret (the session token) protected for the current operating-system user. What the
// caller keeps in the preference store is the sealed form: a text that names where the secret is
// (the system keyring) or holds it encrypted (a secret box), never the secret itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

class SecretStore {
 public:
  using Sealed = std::function<void(std::optional<std::string> sealedForm)>;
  using Opened = std::function<void(std::optional<std::string> secret)>;

  // Every sealed form begins with this; any other stored text is a secret kept in plain form.
  static constexpr std::string_view kSealedPrefix = "vk-secret:";
  static bool isSealed(std::string_view stored) { return stored.starts_with(kSealedPrefix); }

  virtual ~SecretStore() = default;
  // Protects the secret; none when it could not be protected. `done` may run before seal()
  // returns or later on the event loop.
  virtual void seal(std::string secret, Sealed done) = 0;
  // The secret of a sealed form; none when it cannot be opened here (the key is gone, the form
  // is damaged, or it lives in a keyring this process cannot reach). `done` as for seal().
  virtual void open(std::string sealedForm, Opened done) = 0;
  // Forgets what a sealed form refers to (a keyring entry); nothing for a self-contained form.
  virtual void erase(std::string sealedForm) = 0;
};

}  // namespace vk
