// What the development server knows and decides: accounts and sessions, the records of every
// book with a change feed per account, staff and their roles, links and balance links. The
// HTTP side (routes.cpp) only reads requests and writes replies. One lock serialises all of it:
// this is test and self-hosting tooling, not a server for many shops.
#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "sqlite.h"

namespace devserver {

// Keys keep their order: record data goes back to devices as they sent it.
using Json = nlohmann::ordered_json;

// An answer: a status and a JSON body.
struct Reply {
  int status = 200;
  std::string body = "{}";

  static Reply ok(const Json& body) { return {200, body.dump()}; }
  static Reply error(int status, const std::string& message) {
    return {status, Json{{"error", message}}.dump()};
  }
};

// A request that cannot be read, or one whose members have the wrong type: a 400.
struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The signed-in account behind a request.
struct Caller {
  std::int64_t account = 0;
  std::string kind;
  std::string username;
  std::string session;  // the session's token hash: names the device in the change feed
};

struct BackendOptions {
  std::string databasePath;
  int pageSize = 2000;    // changes per sync reply at most
  std::string publicUrl;  // the server's own address, for balance links
};

class Backend {
 public:
  static constexpr int kMaxChangesPerRequest = 2000;

  explicit Backend(BackendOptions options);

  // The account of the session named by the request's Cookie header, if any.
  std::optional<Caller> authenticate(const std::string& cookieHeader);

  // Sign-in (no caller).
  Reply login(const Json& body);
  Reply verifyMfa(const Json& body);
  Reply loginCustomer(const Json& body);
  Reply registerCustomer(const Json& body);
  Reply logout(const std::string& cookieHeader);

  // The account (a caller).
  Reply me(const Caller& caller);
  Reply sync(const Caller& caller, const Json& body);
  Reply wipe(const Caller& caller);
  Reply share(const Caller& caller, const Json& body);
  Reply link(const Caller& caller, const Json& body);
  Reply createBusiness(const Caller& caller, const Json& body);
  Reply staffList(const Caller& caller, const std::string& book);
  Reply invite(const Caller& caller, const Json& body);
  Reply setRole(const Caller& caller, const Json& body);
  Reply removeStaff(const Caller& caller, const Json& body);
  Reply leave(const Caller& caller, const Json& body);
  Reply answerInvite(const Caller& caller, const Json& body);

  // The page a balance link opens; none for an unknown link.
  std::optional<std::string> balancePage(const std::string& token);

  // Administration, for tests and for whoever runs the server.
  Reply adminCreateAccount(const Json& body);
  Reply adminCode(const std::string& username);
  Reply adminRevoke(const Json& body);
  Reply adminSessions(const std::string& username);

 private:
  struct Account {
    std::int64_t id = 0;
    std::string kind, username, name, email, phone;
    std::optional<std::string> business;
    bool personal = false;
  };
  std::optional<Account> readAccount(Statement& query);
  std::optional<Account> accountById(std::int64_t id);
  std::optional<Account> accountWhere(const char* condition, const std::string& value);
  Json userJson(const Account& account);
  std::string ownerName(const Account& account);
  std::int64_t createAccount(const Account& account, const std::string& password, bool mfa);
  Reply newSession(const Account& account, const std::string& cookie);

  // "owner", "manager", "staff", "viewer", or none.
  std::optional<std::string> roleOf(std::int64_t account, const std::string& book);
  bool bookExists(const std::string& book);
  // The accounts that see a book: its owner and its active staff.
  std::vector<std::int64_t> readersOf(const std::string& book);
  // Why the caller may not write this change, if so.
  std::optional<std::string> refusalOf(const Caller& caller, const std::string& role,
                                       const std::string& kind, bool del, bool storedDeleted);
  // Every record of the book goes into the account's feed (a share has begun).
  void feedWholeBook(std::int64_t account, const std::string& book);
  Json sharedBooks(const Caller& caller);
  Json links(const Caller& caller);
  Json businessSummaries(const Caller& caller);
  bool contactMatches(const Account& account, const std::string& contact);

  BackendOptions options_;
  std::mutex mutex_;
  Database db_;
};

}  // namespace devserver
