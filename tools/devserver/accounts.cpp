// Accounts, sign-in with an optional second step, sessions, "me", and the administration
// endpoints that tests use to make accounts and read sign-in codes.
#include <algorithm>
#include <cctype>
#include <ctime>

#include "backend.h"
#include "crypto.h"
#include "json_read.h"
#include "text.h"

namespace devserver {
namespace {

// Each session row stores the cookie name it was issued under, and lookups match on both token
// hash and cookie name. A platform token therefore never authenticates when sent under the
// customer cookie, and the reverse also holds.
constexpr const char* kPlatformCookie = "zuro_session";
constexpr const char* kCustomerCookie = "vantro_session";
// A challenge's expiry is stored as the current time plus 300 seconds, so a sign-in code stays
// valid for five minutes.
constexpr int kCodeLifetimeSeconds = 300;
// The fifth wrong code for one challenge deletes that challenge, so the whole sign-in must start
// again.
constexpr int kCodeTries = 5;
// Only registerCustomer enforces this length; adminCreateAccount accepts any password.
constexpr std::size_t kShortestPassword = 8;

// name=value pairs of a Cookie header.
std::vector<std::pair<std::string, std::string>> cookiesOf(const std::string& header) {
  std::vector<std::pair<std::string, std::string>> cookies;
  std::size_t at = 0;
  while (at < header.size()) {
    // When no ';' remains, find returns npos and the min clamps it to the header size. For
    // example, "a=1; b=2" splits into "a=1" and "b=2".
    const auto end = std::min(header.find(';', at), header.size());
    const std::string part = trimmed(header.substr(at, end - at));
    // Parts without '=' are skipped. Splitting happens at the first '=', so "x=a=b" gives name "x"
    // and value "a=b". Duplicate names are all kept, in header order.
    if (const auto eq = part.find('='); eq != std::string::npos)
      cookies.emplace_back(part.substr(0, eq), part.substr(eq + 1));
    // Stepping past the ';' can land one beyond the end, which ends the loop.
    at = end + 1;
  }
  return cookies;
}

// Unknown usernames and wrong passwords share this reply, so the response does not tell which one
// failed.
const Reply kWrongPassword = Reply::error(401, "Wrong username or password.");

}  // namespace

// Cookies are tried in header order, and the first one naming a live session wins. Only hashes are
// stored, so each token is hashed before the lookup. The returned Caller carries that hash.
std::optional<Caller> Backend::authenticate(const std::string& cookieHeader) {
  std::lock_guard lock(mutex_);
  for (const auto& [name, token] : cookiesOf(cookieHeader)) {
    if (name != kPlatformCookie && name != kCustomerCookie) continue;
    const std::string hash = hashToken(token);
    auto session =
        db_.prepare("SELECT account FROM sessions WHERE token_hash = ?1 AND cookie = ?2");
    session.bind(1, hash).bind(2, name);
    // An unknown or revoked token is not an error; the next cookie is tried.
    if (!session.step()) continue;
    const auto account = accountById(session.integer(0));
    if (!account) continue;
    return Caller{account->id, account->kind, account->username, hash};
  }
  return std::nullopt;
}

// This takes no lock itself; both callers hold mutex_ when they call it. The password is hashed
// before it is stored, and the new row's id is returned.
std::int64_t Backend::createAccount(const Account& account, const std::string& password, bool mfa) {
  auto insert = db_.prepare(
      "INSERT INTO accounts(kind, username, name, email, phone, password_hash, mfa, business, "
      "personal) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  insert.bind(1, account.kind)
      .bind(2, account.username)
      .bind(3, account.name)
      .bind(4, account.email)
      .bind(5, account.phone)
      .bind(6, hashPassword(password))
      .bind(7, mfa)
      .bind(8, account.business)
      .bind(9, account.personal)
      .run();
  return db_.lastInsertId();
}

Reply Backend::newSession(const Account& account, const std::string& cookie) {
  // The raw token is sent to the client only in this reply; the database keeps just its hash.
  const std::string token = randomToken();
  db_.prepare("INSERT INTO sessions(token_hash, account, cookie) VALUES (?1, ?2, ?3)")
      .bind(1, hashToken(token))
      .bind(2, account.id)
      .bind(3, cookie)
      .run();
  return Reply::ok({{"token", token}, {"cookie", cookie}, {"user", userJson(account)}});
}

Reply Backend::login(const Json& body) {
  requireObject(body);
  const std::string username = requireString(body, "username");
  const std::string password = requireString(body, "password");
  std::lock_guard lock(mutex_);
  // Only accounts of kind 'user' can sign in here; customers use loginCustomer.
  const auto account = accountWhere("WHERE kind = 'user' AND username = ?1", username);
  if (!account) return kWrongPassword;
  auto secret = db_.prepare("SELECT password_hash, mfa FROM accounts WHERE id = ?1");
  secret.bind(1, account->id);
  secret.step();
  if (!passwordMatches(secret.text(0), password)) return kWrongPassword;
  // With the mfa flag at 0 the session starts at once. Otherwise a challenge is created and no
  // session exists yet.
  if (secret.integer(1) == 0) return newSession(*account, kPlatformCookie);

  // The challenge token is separate from any session token, and only its hash is stored. The
  // six-digit code is stored as it is, which is what lets adminCode read it back.
  const std::string token = randomToken();
  db_.prepare("INSERT INTO challenges(token_hash, account, code, expires) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, hashToken(token))
      .bind(2, account->id)
      .bind(3, sixDigitCode())
      .bind(4, std::int64_t(std::time(nullptr)) + kCodeLifetimeSeconds)
      .run();
  return Reply::ok({{"mfa_required", true}, {"mfa_token", token}});
}

Reply Backend::verifyMfa(const Json& body) {
  requireObject(body);
  const std::string hash = hashToken(requireString(body, "mfa_token"));
  const std::string code = requireString(body, "code");
  std::lock_guard lock(mutex_);
  auto challenge =
      db_.prepare("SELECT account, code, tries, expires FROM challenges WHERE token_hash = ?1");
  challenge.bind(1, hash);
  // A missing challenge and an expired one get the same reply. The comparison is strict, so a code
  // is still accepted during the exact second it expires.
  if (!challenge.step() || challenge.integer(3) < std::int64_t(std::time(nullptr)))
    return Reply::error(401, "The sign-in has expired. Start again.");
  const std::int64_t accountId = challenge.integer(0);
  if (!sameSecret(challenge.text(1), code)) {
    // A few tries per sign-in, then the whole sign-in starts again.
    db_.prepare("UPDATE challenges SET tries = tries + 1 WHERE token_hash = ?1")
        .bind(1, hash)
        .run();
    // The tries value was read before the update. Tracing it: a stored 4 gives 4 + 1 = 5 >= 5, so
    // the row is deleted. Any later attempt with that token then gets the expired reply.
    if (challenge.integer(2) + 1 >= kCodeTries)
      db_.prepare("DELETE FROM challenges WHERE token_hash = ?1").bind(1, hash).run();
    return Reply::error(401, "That code is not right.");
  }
  // Deleting the challenge on success makes each code usable only once.
  db_.prepare("DELETE FROM challenges WHERE token_hash = ?1").bind(1, hash).run();
  const auto account = accountById(accountId);
  if (!account) return Reply::error(401, "The sign-in has expired. Start again.");
  return newSession(*account, kPlatformCookie);
}

Reply Backend::loginCustomer(const Json& body) {
  requireObject(body);
  const std::string id = trimmed(requireString(body, "email_or_phone"));
  const std::string password = requireString(body, "password");
  std::lock_guard lock(mutex_);
  // The email is compared case-insensitively and the phone by digits. The `<> ''` guards stop
  // accounts with no email or phone from matching an empty input.
  auto query = db_.prepare(
      "SELECT id FROM accounts WHERE kind = 'customer' AND "
      "((email <> '' AND email = ?1 COLLATE NOCASE) OR (phone <> '' AND phone = ?2))");
  query.bind(1, id).bind(2, digitsOf(id));
  // An unknown contact gets the same reply as a wrong password.
  if (!query.step()) return kWrongPassword;
  const auto account = accountById(query.integer(0));
  auto secret = db_.prepare("SELECT password_hash FROM accounts WHERE id = ?1");
  secret.bind(1, account->id);
  secret.step();
  if (!passwordMatches(secret.text(0), password)) return kWrongPassword;
  return newSession(*account, kCustomerCookie);
}

Reply Backend::registerCustomer(const Json& body) {
  requireObject(body);
  Account account;
  account.kind = "customer";
  // All validation happens before the lock is taken, so bad input never waits on mutex_.
  account.name = trimmed(optionalString(body, "name").value_or(""));
  account.email = lower(trimmed(optionalString(body, "email").value_or("")));
  account.phone = digitsOf(optionalString(body, "phone").value_or(""));
  const std::string password = requireString(body, "password");
  if (account.email.empty() && account.phone.empty())
    return Reply::error(400, "Give an email address or a mobile number.");
  // The '@' must be present and neither first nor last. "a@b" passes, while "@b" and "a@" fail.
  if (!account.email.empty() &&
      (account.email.find('@') == 0 || account.email.find('@') == std::string::npos ||
       account.email.back() == '@'))
    return Reply::error(400, "That email address does not look right.");
  // After reduction to digits, the phone must have between 7 and 15 of them.
  if (!account.phone.empty() && (account.phone.size() < 7 || account.phone.size() > 15))
    return Reply::error(400, "That mobile number does not look right.");
  if (password.size() < kShortestPassword)
    return Reply::error(400, "Choose a password of at least 8 characters.");
  // The username is the email when one is given, otherwise the phone digits.
  account.username = account.email.empty() ? account.phone : account.email;

  std::lock_guard lock(mutex_);
  // A clash on the username, email or phone each counts as taken. Empty email and phone values are
  // excluded so they never clash.
  auto taken = db_.prepare(
      "SELECT 1 FROM accounts WHERE username = ?1 OR (email <> '' AND email = ?2) OR "
      "(phone <> '' AND phone = ?3)");
  taken.bind(1, account.username).bind(2, account.email).bind(3, account.phone);
  if (taken.step())
    return Reply::error(409, "An account with this email or mobile number already exists.");
  // Self-registered customers never get a second sign-in step.
  account.id = createAccount(account, password, false);
  return newSession(account, kCustomerCookie);
}

Reply Backend::logout(const std::string& cookieHeader) {
  std::lock_guard lock(mutex_);
  // Every cookie in the header is revoked, whatever its name. Names or tokens with no session
  // delete nothing, and the reply is success either way.
  for (const auto& [name, token] : cookiesOf(cookieHeader))
    db_.prepare("DELETE FROM sessions WHERE token_hash = ?1 AND cookie = ?2")
        .bind(1, hashToken(token))
        .bind(2, name)
        .run();
  return Reply::ok(Json::object());
}

bool Backend::contactMatches(const Account& account, const std::string& contact) {
  const std::string key = contactKey(contact);
  // An empty contact never matches, even an account with an empty field.
  if (key.empty()) return false;
  if (key == contactKey(account.username)) return true;
  if (!account.email.empty() && key == contactKey(account.email)) return true;
  // Phone matching applies only when the key holds nothing but '+' and digits. Its digits are then
  // compared with the stored phone.
  const bool isNumber = key.find_first_not_of("+0123456789") == std::string::npos;
  return isNumber && !account.phone.empty() && digitsOf(key) == account.phone;
}

Reply Backend::me(const Caller& caller) {
  std::lock_guard lock(mutex_);
  const auto account = accountById(caller.account);
  if (!account) return Reply::error(401, "Please sign in again.");

  Json invites = Json::array();
  // Contacts can be a username, email or phone in any form, so all pending invites are read and
  // filtered here with contactMatches. The LEFT JOIN keeps invites whose book has no record.
  auto pending = db_.prepare(
      "SELECT s.id, s.contact, s.role, b.owner, r.data FROM staff s "
      "JOIN books b ON b.uid = s.book LEFT JOIN records r ON r.uid = s.book "
      "WHERE s.status = 'pending' ORDER BY s.id");
  while (pending.step()) {
    if (!contactMatches(*account, pending.text(1))) continue;
    const auto owner = accountById(pending.integer(3));
    // This parse does not throw. A missing or malformed record yields a non-object, and the
    // invite's name then falls back to "".
    const Json data = Json::parse(pending.text(4), nullptr, false);
    invites.push_back({{"id", pending.integer(0)},
                       {"owner_name", owner ? ownerName(*owner) : ""},
                       {"name", data.is_object() ? data.value("name", "") : ""},
                       {"role", pending.text(2)}});
  }
  // Only 'user' accounts can ever link a personal book or create a business. For customers both
  // flags are always false.
  const bool zuro = account->kind == "user";
  return Reply::ok({{"user", userJson(*account)},
                    {"invites", invites},
                    {"business", account->business ? Json{{"name", *account->business}} : Json()},
                    {"can_link_personal", zuro && account->personal},
                    {"can_create_business", zuro && !account->business}});
}

// --- Administration ------------------------------------------------------------------------

Reply Backend::adminCreateAccount(const Json& body) {
  requireObject(body);
  Account account;
  account.kind = requireString(body, "kind");
  if (account.kind != "user" && account.kind != "customer")
    throw BadRequest("\"kind\" must be \"user\" or \"customer\".");
  account.name = optionalString(body, "name").value_or("");
  account.email = lower(trimmed(optionalString(body, "email").value_or("")));
  account.phone = digitsOf(optionalString(body, "phone").value_or(""));
  account.business = optionalString(body, "business");
  // When "personal" is absent, it defaults to true for users and false for customers.
  account.personal =
      body.contains("personal") ? optionalFlag(body, "personal") : account.kind == "user";
  // An explicit username wins. Otherwise it is the email, then the phone, and an error is thrown
  // when all three are empty.
  account.username = optionalString(body, "username")
                         .value_or(account.email.empty() ? account.phone : account.email);
  if (account.username.empty()) throw BadRequest("\"username\" is missing.");
  const std::string password = requireString(body, "password");
  const bool mfa = optionalFlag(body, "mfa");

  std::lock_guard lock(mutex_);
  // Only the username is checked here, unlike registerCustomer, which also checks email and phone.
  auto taken = db_.prepare("SELECT 1 FROM accounts WHERE username = ?1");
  taken.bind(1, account.username);
  if (taken.step()) return Reply::error(409, "That account exists already.");
  const std::int64_t id = createAccount(account, password, mfa);
  return Reply::ok({{"id", id}, {"username", account.username}});
}

Reply Backend::adminCode(const std::string& username) {
  std::lock_guard lock(mutex_);
  // This returns the newest challenge for the username by rowid, even an expired one, since expiry
  // is not filtered.
  auto query = db_.prepare(
      "SELECT c.code FROM challenges c JOIN accounts a ON a.id = c.account "
      "WHERE a.username = ?1 ORDER BY c.rowid DESC LIMIT 1");
  query.bind(1, username);
  if (!query.step()) return Reply::error(404, "No sign-in is waiting for a code.");
  return Reply::ok({{"code", query.text(0)}});
}

Reply Backend::adminRevoke(const Json& body) {
  requireObject(body);
  const std::string username = requireString(body, "username");
  std::lock_guard lock(mutex_);
  db_.prepare("DELETE FROM sessions WHERE account = (SELECT id FROM accounts WHERE username = ?1)")
      .bind(1, username)
      .run();
  // changes() reports how many sessions the DELETE removed. An unknown username removes none.
  return Reply::ok({{"revoked", db_.changes()}});
}

Reply Backend::adminSessions(const std::string& username) {
  std::lock_guard lock(mutex_);
  auto query = db_.prepare(
      "SELECT COUNT(*) FROM sessions WHERE account = (SELECT id FROM accounts WHERE username = "
      "?1)");
  query.bind(1, username);
  // COUNT always yields one row, so the step result needs no check, and an unknown username counts
  // 0.
  query.step();
  return Reply::ok({{"count", query.integer(0)}});
}

}  // namespace devserver
