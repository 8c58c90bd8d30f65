// Who is signed in: restores the saved sign-in at start, performs every kind of sign-in and
// sign-out, and keeps the credentials across starts with the token protected for the current
// operating-system user. Observable: listeners are told after every change of `username` or
// `ready`, synchronously, before the operation's own callback runs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/observers.h"
#include "core/base/value.h"
#include "core/cloud/lifetime.h"

namespace vk {

class Api;
class Prefs;
class SecretStore;

struct LoginResult {
  bool ok = false;  // signed in now
  // A message to show (English; shown through the translation lookup) when not ok and no second
  // step is asked for.
  std::optional<std::string> error;
  // The server asks for a second step: hand this back to verifyMfa with the code.
  std::optional<std::string> mfaToken;
};

class Session {
 public:
  static constexpr const char* kTokenKey = "vantro_session_token";
  static constexpr const char* kUserKey = "vantro_session_user";
  static constexpr const char* kCookieKey = "vantro_session_cookie";

  using LoginDone = std::function<void(LoginResult)>;
  using Done = std::function<void()>;

  // prefs may be null: the session then lasts as long as the program runs.
  Session(Api& api, Prefs* prefs, SecretStore& secrets);

  // None: signed out.
  const std::optional<std::string>& username() const { return username_; }
  // False until init has finished, then true for good.
  bool ready() const { return ready_; }
  Observers& observers() { return observers_; }

  // Restores the stored sign-in and, when a user was stored, asks the server who is signed in:
  // a 401 signs out, no answer keeps the stored user signed in. A stored token that cannot be
  // opened here (its key is gone, or it lives in a keyring this process cannot reach) starts
  // signed out and leaves what is stored alone.
  void init(Done done = {});
  // A ZURO account; the user name is sent trimmed, the password exactly as typed.
  void login(std::string_view username, std::string_view password, LoginDone done);
  void verifyMfa(std::string_view mfaToken, std::string_view code, LoginDone done);
  // A product account by email address or mobile number.
  void loginCustomer(std::string_view emailOrPhone, std::string_view password, LoginDone done);
  // Creates a product account and signs in: "name", "email", "phone", "password".
  void registerCustomer(const Object& fields, LoginDone done);
  // Signs out at once; with the platform's cookie the server is told too, and `done` runs when
  // it has answered (at once when nothing is sent). A refused or lost request changes nothing.
  void logout(Done done = {});
  // The server refused the credentials (401): sign out.
  void expired();

  // Takes the credentials of a successful sign-in reply; false (and nothing changed) when the
  // reply names no user.
  bool _accept(const Object& reply);
  void _clear();

 private:
  void signIn(std::string_view path, const Value& body, LoginDone done);
  void finishInit(Done done);
  void storeToken(const std::optional<std::string>& token);
  void forgetSealedForm();
  void setPref(const char* key, const std::optional<std::string>& value);

  Api& api_;
  Prefs* prefs_;
  SecretStore& secrets_;
  std::optional<std::string> username_;
  bool ready_ = false;
  // The protected form of the token that is stored now.
  std::optional<std::string> sealedForm_;
  // Moves on whenever the credentials change, so a protection that finishes late does not store
  // a token that is no longer the current one.
  std::uint64_t generation_ = 0;
  Observers observers_;
  Lifetime lifetime_;
};

}  // namespace vk
