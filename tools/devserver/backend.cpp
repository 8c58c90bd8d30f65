// The database and what every part of the server asks of it: accounts, roles and readers.
#include "backend.h"

#include <algorithm>

#include "json_read.h"

namespace devserver {
namespace {

// Run on every start: each CREATE uses IF NOT EXISTS, so an existing database keeps its data.
// AUTOINCREMENT on feed.seq means a sequence number is never reused, even after rows are deleted,
// so a device's cursor only moves forward. links has the key (book, target), so a book has at most
// one link per target whatever account wrote it. shares.party is UNIQUE, so a party has at most
// one token.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,                      -- 'user' (a ZURO account) or 'customer'
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  name TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  mfa INTEGER NOT NULL DEFAULT 0,          -- sign-in asks for a code
  business TEXT,                           -- the ZURO business's name; NULL: none
  personal INTEGER NOT NULL DEFAULT 0      -- may link books to personal finance
);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY, account INTEGER NOT NULL, cookie TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS challenges(
  token_hash TEXT PRIMARY KEY, account INTEGER NOT NULL, code TEXT NOT NULL,
  tries INTEGER NOT NULL DEFAULT 0, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS books(uid TEXT PRIMARY KEY, owner INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS records(
  uid TEXT PRIMARY KEY, k TEXT NOT NULL, book TEXT NOT NULL, ts INTEGER NOT NULL,
  del INTEGER NOT NULL, data TEXT);
CREATE INDEX IF NOT EXISTS records_by_book ON records(book, k);
-- Per account, the records to hand out, in order; origin: the session that wrote the change,
-- which does not get its own change back.
CREATE TABLE IF NOT EXISTS feed(
  seq INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER NOT NULL, uid TEXT NOT NULL, origin TEXT);
CREATE INDEX IF NOT EXISTS feed_by_account ON feed(account, seq);
CREATE TABLE IF NOT EXISTS staff(
  id INTEGER PRIMARY KEY, book TEXT NOT NULL, contact TEXT NOT NULL, name TEXT NOT NULL,
  role TEXT NOT NULL, status TEXT NOT NULL, member INTEGER);
CREATE TABLE IF NOT EXISTS links(
  account INTEGER NOT NULL, book TEXT NOT NULL, target TEXT NOT NULL, PRIMARY KEY(book, target));
CREATE TABLE IF NOT EXISTS shares(token TEXT PRIMARY KEY, party TEXT NOT NULL UNIQUE);
)sql";

// Column order matches the indices readAccount reads, 0 to 7. The trailing space lets a WHERE
// clause be appended directly. The password hash and mfa flag are not selected, so an Account
// never carries them.
constexpr const char* kAccountColumns =
    "SELECT id, kind, username, name, email, phone, business, personal FROM accounts ";

}  // namespace

// options_ is declared before db_ in the class, so it has already been moved in when db_ opens
// options_.databasePath; swapping the two members would open an empty path.
Backend::Backend(BackendOptions options)
    : options_(std::move(options)), db_(options_.databasePath) {
  db_.exec(kSchema);
}

// Only the first row is read, and no row gives nullopt. A NULL business stays nullopt; an empty
// text business would still count as having one.
std::optional<Backend::Account> Backend::readAccount(Statement& query) {
  if (!query.step()) return std::nullopt;
  Account account;
  account.id = query.integer(0);
  account.kind = query.text(1);
  account.username = query.text(2);
  account.name = query.text(3);
  account.email = query.text(4);
  account.phone = query.text(5);
  if (!query.isNull(6)) account.business = query.text(6);
  account.personal = query.integer(7) != 0;
  return account;
}

// The condition is pasted after the column list and must refer to the bound value as ?1, for
// example "WHERE username = ?1".
std::optional<Backend::Account> Backend::accountWhere(const char* condition,
                                                      const std::string& value) {
  auto query = db_.prepare(std::string(kAccountColumns) + condition);
  query.bind(1, value);
  return readAccount(query);
}

std::optional<Backend::Account> Backend::accountById(std::int64_t id) {
  auto query = db_.prepare(std::string(kAccountColumns) + "WHERE id = ?1");
  query.bind(1, id);
  return readAccount(query);
}

// Falls back to the username when no display name was given: name "" and username "ana" give
// "ana".
std::string Backend::ownerName(const Account& account) {
  return account.name.empty() ? account.username : account.name;
}

// Email, phone and business are left out of what is sent to devices.
Json Backend::userJson(const Account& account) {
  return {{"username", account.username}, {"name", account.name}, {"kind", account.kind}};
}

// The owner test runs first, so an owner who also has a staff row is reported as "owner". A staff
// row counts only while its status is 'active'.
std::optional<std::string> Backend::roleOf(std::int64_t account, const std::string& book) {
  auto owner = db_.prepare("SELECT owner FROM books WHERE uid = ?1");
  owner.bind(1, book);
  if (owner.step() && owner.integer(0) == account) return "owner";
  auto member =
      db_.prepare("SELECT role FROM staff WHERE book = ?1 AND member = ?2 AND status = 'active'");
  member.bind(1, book).bind(2, account);
  if (member.step()) return member.text(0);
  return std::nullopt;
}

bool Backend::bookExists(const std::string& book) {
  auto query = db_.prepare("SELECT 1 FROM books WHERE uid = ?1");
  query.bind(1, book);
  return query.step();
}

// UNION drops duplicates, so an owner who is also active staff gets one feed row per change, not
// two. An unknown book gives an empty list.
std::vector<std::int64_t> Backend::readersOf(const std::string& book) {
  std::vector<std::int64_t> readers;
  auto query = db_.prepare(
      "SELECT owner FROM books WHERE uid = ?1 "
      "UNION SELECT member FROM staff WHERE book = ?1 AND status = 'active'");
  query.bind(1, book);
  while (query.step()) readers.push_back(query.integer(0));
  return readers;
}

// Origin is NULL, so no session filters these rows out as its own. There is no del filter, so
// deleted records reach the new reader as deletions, in the order they were first stored.
void Backend::feedWholeBook(std::int64_t account, const std::string& book) {
  auto feed = db_.prepare(
      "INSERT INTO feed(account, uid, origin) SELECT ?1, uid, NULL FROM records WHERE book = ?2 "
      "ORDER BY rowid");
  feed.bind(1, account).bind(2, book).run();
}

// Lists only books the caller works on as active staff, not books it owns. If the owner's account
// is missing, the owner fields are empty text instead of failing the reply.
Json Backend::sharedBooks(const Caller& caller) {
  Json books = Json::array();
  auto query = db_.prepare(
      "SELECT s.book, s.role, b.owner FROM staff s JOIN books b ON b.uid = s.book "
      "WHERE s.member = ?1 AND s.status = 'active' ORDER BY s.id");
  query.bind(1, caller.account);
  while (query.step()) {
    const auto owner = accountById(query.integer(2));
    books.push_back({{"book", query.text(0)},
                     {"owner", owner ? owner->username : ""},
                     {"owner_name", owner ? ownerName(*owner) : ""},
                     {"role", query.text(1)}});
  }
  return books;
}

Json Backend::links(const Caller& caller) {
  Json links = Json::array();
  auto query = db_.prepare("SELECT book, target FROM links WHERE account = ?1 ORDER BY rowid");
  query.bind(1, caller.account);
  while (query.step()) links.push_back({{"book", query.text(0)}, {"target", query.text(1)}});
  return links;
}

Json Backend::businessSummaries(const Caller& caller) {
  // What a linked ZURO business would report per customer: this server keeps no shop bills,
  // so every party of a linked book shows nothing due.
  Json summaries = Json::object();
  const auto account = accountById(caller.account);
  // Without a business, or without the account, the summary stays an empty object. Deleted parties
  // and books linked only to "personal" are left out by the query below.
  if (!account || !account->business) return summaries;
  auto query = db_.prepare(
      "SELECT r.uid FROM links l JOIN records r ON r.book = l.book "
      "WHERE l.account = ?1 AND l.target = 'business' AND r.k = 'party' AND r.del = 0");
  query.bind(1, caller.account);
  while (query.step())
    summaries[query.text(0)] = {
        {"due_shop", "0.00"}, {"due_all", "0.00"}, {"items", Json::array()}};
  return summaries;
}

}  // namespace devserver
