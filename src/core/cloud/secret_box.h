// Secrets sealed with libsodium's secret box (XSalsa20-Poly1305) under a random key kept in a
// file that only the current operating-system user can read (mode 0600). The command line uses
// it as it is; the program uses it where no system keyring answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ports/secret_store.h"

namespace vk {

class SecretBox : public SecretStore {
 public:
  static constexpr std::string_view kFormPrefix = "vk-secret:box:";
  // The key file's usual name in the data folder.
  static constexpr const char* kKeyFileName = "session.key";

  explicit SecretBox(std::string keyFile) : keyFile_(std::move(keyFile)) {}

  // Both run to the end before they return.
  void seal(std::string secret, Sealed done) override { done(sealNow(secret)); }
  void open(std::string sealedForm, Opened done) override { done(openNow(sealedForm)); }
  void erase(std::string /*sealedForm*/) override {}

  // Makes the key file when there is none usable (a key file that others could read is
  // replaced: what it sealed is exposed and no longer opens).
  std::optional<std::string> sealNow(std::string_view secret);
  // None when the form is not a box form, is damaged, or the key file is missing, unreadable or
  // readable by others.
  std::optional<std::string> openNow(std::string_view sealedForm) const;

  const std::string& keyFile() const { return keyFile_; }

 private:
  std::string keyFile_;
};

}  // namespace vk
