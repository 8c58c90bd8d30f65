/*
 * Keeps the signed-in user and token. init restores them from preferences, opening a sealed token
 * through the SecretStore, and confirms the user with the server before marking the session ready.
 * Sign-in replies go through _accept, and logout and expiry go through _clear. generation_ rises
 * on each accept and clear, so open and seal answers from an earlier generation are ignored and a
 * late sealed form is erased. Tokens are written to preferences only in sealed form.
 */
#include "core/cloud/session.h"

#include "core/base/text.h"
#include "core/cloud/api.h"
#include "core/cloud/messages.h"
#include "core/ports/prefs.h"
#include "core/ports/secret_store.h"

namespace vk {
namespace {

std::optional<std::string> textMember(const Object& object, Key key) {
  const Value* value = object.find(key);
  if (!value || !value->string()) return std::nullopt;
  return *value->string();
}

// "username" inside "user".
std::optional<std::string> userNameOf(const Object& reply) {
  const Value* user = reply.find("user");
  if (!user || !user->object()) return std::nullopt;
  return textMember(*user->object(), "username");
}

// Sign-in failures fall back to the sign-in text for an unreachable server.
LoginResult failure(const ApiResult& result) {
  return {false, result.failureMessage(msg::kSignInUnreachable), std::nullopt};
}

}  // namespace

Session::Session(Api& api, Prefs* prefs, SecretStore& secrets)
    : api_(api), prefs_(prefs), secrets_(secrets) {}

void Session::setPref(const char* key, const std::optional<std::string>& value) {
  // A preference store that fails only shortens the session to this run.
  if (!prefs_) return;
  if (value) {
    prefs_->setText(key, *value);
  } else {
    prefs_->remove(key);
  }
}

void Session::init(Done done) {
  std::optional<std::string> storedToken;
  if (prefs_) {
    storedToken = prefs_->text(kTokenKey);
    if (auto cookie = prefs_->text(kCookieKey)) api_.setCookieName(std::move(*cookie));
    username_ = prefs_->text(kUserKey);
  }
  if (!storedToken) {
    api_.setToken(std::nullopt);
    finishInit(std::move(done));
    return;
  }
  if (!SecretStore::isSealed(*storedToken)) {
    // An older or foreign plain value: take it, and keep it protected from now on.
    api_.setToken(*storedToken);
    storeToken(storedToken);
    finishInit(std::move(done));
    return;
  }
  sealedForm_ = storedToken;
  // Captured so that an open answer arriving after a sign-in or sign-out has finished is dropped.
  const std::uint64_t generation = generation_;
  secrets_.open(*storedToken, lifetime_.guard([this, generation, done = std::move(done)](
                                                  std::optional<std::string> token) mutable {
    if (generation != generation_) return;
    if (!token) username_.reset();  // cannot be opened here: signed out, stored keys kept
    api_.setToken(std::move(token));
    finishInit(std::move(done));
  }));
}

void Session::finishInit(Done done) {
  auto finish = [this, done = std::move(done)] {
    ready_ = true;
    observers_.notify();
    if (done) done();
  };
  // Without a user name no request is made. A refusal that needs login clears the session, while a
  // network failure keeps the user signed in.
  if (!username_) {
    finish();
    return;
  }
  api_.get("/api/v1/vantro/me", {},
           lifetime_.guard([this, finish = std::move(finish)](const ApiResult& result) mutable {
             if (result.ok()) {
               if (auto name = userNameOf(result.body)) username_ = std::move(name);
             } else if (result.refused() && result.refusal.needLogin()) {
               _clear();
             }
             finish();
           }));
}

void Session::signIn(std::string_view path, const Value& body, LoginDone done) {
  api_.postJson(
      path, body, lifetime_.guard([this, done = std::move(done)](const ApiResult& result) {
        if (!result.ok()) {
          done(failure(result));
          return;
        }
        const Value* mfa = result.body.find("mfa_required");
        if (mfa && mfa->isTrue()) {
          // An MFA reply reports neither success nor an error, only the token for verifyMfa, which
          // is empty when absent.
          done({false, std::nullopt, textMember(result.body, "mfa_token").value_or(std::string())});
          return;
        }
        // A reply without a user is not what a sign-in answers.
        if (!_accept(result.body)) {
          done({false, msg::kSignInUnreachable, std::nullopt});
          return;
        }
        done({true, std::nullopt, std::nullopt});
      }));
}

void Session::login(std::string_view username, std::string_view password, LoginDone done) {
  signIn("/api/v1/auth/login",
         Object{{"username", trim(username)}, {"password", std::string(password)}},
         std::move(done));
}

void Session::verifyMfa(std::string_view mfaToken, std::string_view code, LoginDone done) {
  signIn("/api/v1/auth/mfa", Object{{"mfa_token", std::string(mfaToken)}, {"code", trim(code)}},
         std::move(done));
}

void Session::loginCustomer(std::string_view emailOrPhone, std::string_view password,
                            LoginDone done) {
  signIn("/api/v1/mail/customer/login",
         Object{{"email_or_phone", trim(emailOrPhone)}, {"password", std::string(password)}},
         std::move(done));
}

void Session::registerCustomer(const Object& fields, LoginDone done) {
  signIn("/api/v1/mail/customer/register", fields, std::move(done));
}

bool Session::_accept(const Object& reply) {
  auto name = userNameOf(reply);
  if (!name) return false;
  // Raised before the new token is stored, so a seal still pending for the previous token is
  // discarded.
  ++generation_;
  auto token = textMember(reply, "token");
  api_.setToken(token);
  if (auto cookie = textMember(reply, "cookie")) api_.setCookieName(std::move(*cookie));
  username_ = std::move(name);
  // A reply without a token leaves none stored: an older one must not come back for this user.
  storeToken(token);
  setPref(kUserKey, username_);
  setPref(kCookieKey, api_.cookieName());
  observers_.notify();
  return true;
}

void Session::storeToken(const std::optional<std::string>& token) {
  // The old sealed form and preference are dropped before sealing starts, so no token is stored
  // until seal answers.
  forgetSealedForm();
  setPref(kTokenKey, std::nullopt);
  if (!token) return;
  const std::uint64_t generation = generation_;
  secrets_.seal(*token, lifetime_.guard([this, generation](std::optional<std::string> sealed) {
    // Never stored in plain form: a token that cannot be protected lasts for this run only.
    if (!sealed) return;
    if (generation != generation_) {
      secrets_.erase(*sealed);
      return;
    }
    sealedForm_ = sealed;
    setPref(kTokenKey, sealed);
  }));
}

void Session::forgetSealedForm() {
  if (sealedForm_) secrets_.erase(*sealedForm_);
  sealedForm_.reset();
}

void Session::logout(Done done) {
  // Only the platform cookie gets a server logout; for any other cookie the session is cleared
  // locally and done runs at once.
  if (api_.cookieName() != Api::kPlatformCookie) {
    _clear();
    if (done) done();
    return;
  }
  // The request carries the cookie as it is now; signing out locally does not wait for it.
  api_.postJson("/api/v1/auth/logout", Object{}, [done = std::move(done)](const ApiResult&) {
    // done runs when the reply arrives, after _clear below has already signed out locally.
    if (done) done();
  });
  _clear();
}

void Session::expired() {
  // Does nothing when no one is signed in, so repeated expiries clear the session only once.
  if (username_) _clear();
}

void Session::_clear() {
  // Raising the generation makes pending open and seal callbacks ignore their results.
  ++generation_;
  api_.setToken(std::nullopt);
  api_.setCookieName(std::string(Api::kPlatformCookie));
  username_.reset();
  forgetSealedForm();
  setPref(kTokenKey, std::nullopt);
  setPref(kUserKey, std::nullopt);
  setPref(kCookieKey, std::nullopt);
  observers_.notify();
}

}  // namespace vk
