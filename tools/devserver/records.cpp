// The records of every book: the sync exchange with its change feed, the wipe of an account's
// copy, balance links, book links and the ZURO business.
#include <map>
#include <set>

#include "backend.h"
#include "crypto.h"
#include "json_read.h"
#include "text.h"

namespace devserver {
namespace {

// One change as a device sent it, its members checked.
struct Change {
  std::string k, uid, book;
  std::int64_t ts = 0;
  bool del = false;
  std::string data;  // JSON text of the data object
};

// For a "book" record, the book is the record's own uid: {"k":"book","uid":"b1"} gets book "b1".
// Every other kind must name its book. Missing or null data is stored as "{}", and other data as
// its dumped JSON text.
Change readChange(const Json& entry) {
  if (!entry.is_object()) throw BadRequest("Every change must be a JSON object.");
  Change change;
  change.k = requireString(entry, "k");
  change.uid = requireString(entry, "uid");
  // A uid longer than 64 characters is refused, as is an empty kind or uid.
  if (change.k.empty() || change.uid.empty() || change.uid.size() > 64)
    throw BadRequest("A change needs a kind and a uid.");
  change.book = optionalString(entry, "book").value_or("");
  if (change.k == "book") {
    if (!change.book.empty() && change.book != change.uid)
      throw BadRequest("A book record carries its own uid as its book.");
    change.book = change.uid;
  } else if (change.book.empty()) {
    throw BadRequest("A record must name its book.");
  }
  change.ts = requireInteger(entry, "ts");
  change.del = optionalFlag(entry, "del");
  const auto data = entry.find("data");
  if (data != entry.end() && !data->is_null() && !data->is_object())
    throw BadRequest("\"data\" must be a JSON object.");
  change.data = data != entry.end() && data->is_object() ? data->dump() : "{}";
  return change;
}

// Escapes the four characters that matter inside element text; the single quote passes through.
std::string htmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

// A deletion counts only when the stored copy is not already deleted, so resending an existing
// deletion is never refused as a delete. Owners may do anything, managers everything but deleting
// the book record, staff may not touch the book record or delete. Any other role, such as viewer,
// is refused every write. The caller is not used.
std::optional<std::string> Backend::refusalOf(const Caller&, const std::string& role,
                                              const std::string& kind, bool del,
                                              bool storedDeleted) {
  const bool deletes = del && !storedDeleted;
  if (role == "owner") return std::nullopt;
  if (role == "manager") {
    if (kind == "book" && deletes) return "Only the owner can delete the book.";
    return std::nullopt;
  }
  if (role == "staff") {
    if (kind == "book") return "Staff cannot change the book's details.";
    if (deletes) return "Staff cannot delete records.";
    return std::nullopt;
  }
  return "This book is shared with you as a viewer: your changes cannot be saved.";
}

Reply Backend::sync(const Caller& caller, const Json& body) {
  // The whole body is checked before the lock is taken, so a malformed request throws without
  // touching the database.
  requireObject(body);
  const std::int64_t cursor = requireInteger(body, "cursor");
  if (cursor < 0) throw BadRequest("\"cursor\" cannot be negative.");
  std::vector<Change> changes;
  if (const auto list = body.find("changes"); list != body.end() && !list->is_null()) {
    if (!list->is_array()) throw BadRequest("\"changes\" must be a list.");
    if (list->size() > std::size_t(kMaxChangesPerRequest))
      throw BadRequest("At most 2000 changes per request.");
    for (const Json& entry : *list) changes.push_back(readChange(entry));
  }

  // The lock and one transaction cover the batch. A 403 part-way returns before commit is reached,
  // so the earlier changes of the batch are not committed by this call.
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  // Roles and readers are cached per book for this request only. std::map keeps references valid
  // across inserts, which matters because a role reference is still held while roleIn may add the
  // stored book.
  std::map<std::string, std::optional<std::string>> roles;
  std::map<std::string, std::vector<std::int64_t>> readers;
  auto roleIn = [&](const std::string& book) -> std::optional<std::string>& {
    auto found = roles.find(book);
    if (found == roles.end()) found = roles.emplace(book, roleOf(caller.account, book)).first;
    return found->second;
  };

  // Prepared once for the whole batch.
  auto storedCopy = db_.prepare("SELECT book, ts, del FROM records WHERE uid = ?1");
  auto upsert = db_.prepare(
      "INSERT INTO records(uid, k, book, ts, del, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
      "ON CONFLICT(uid) DO UPDATE SET k = ?2, book = ?3, ts = ?4, del = ?5, data = ?6");
  auto feed = db_.prepare("INSERT INTO feed(account, uid, origin) VALUES (?1, ?2, ?3)");

  for (const Change& change : changes) {
    auto& role = roleIn(change.book);
    if (!role) {
      // A book this account cannot see (any more): nothing is written, and the book leaves the
      // device with this reply's list of shared books. Refusing the request instead would leave
      // the change waiting on the device, blocking every later sync.
      if (bookExists(change.book)) continue;
      // A book the server has not seen belongs to whoever backs it up first.
      db_.prepare("INSERT INTO books(uid, owner) VALUES (?1, ?2)")
          .bind(1, change.book)
          .bind(2, caller.account)
          .run();
      // Writing through the cached reference means later changes of the same batch find the book
      // owned and do not insert it again.
      role = "owner";
    }
    storedCopy.reset().bind(1, change.uid);
    const bool exists = storedCopy.step();
    const std::string storedBook = exists ? storedCopy.text(0) : "";
    const std::int64_t storedTs = exists ? storedCopy.integer(1) : 0;
    const bool storedDeleted = exists && storedCopy.integer(2) != 0;
    // Reset straight after reading, so the statement is not left part-way through a row when it is
    // bound again for the next change.
    storedCopy.reset();
    if (exists && storedBook != change.book) {
      // Moving a record between books needs the right to change it where it is now.
      const auto& storedRole = roleIn(storedBook);
      // A record held in a book the caller cannot see is skipped without an error, like a change
      // to an invisible book.
      if (!storedRole) continue;
      if (auto refusal = refusalOf(caller, *storedRole, change.k, change.del, storedDeleted))
        return Reply::error(403, *refusal);
    }
    if (auto refusal = refusalOf(caller, *role, change.k, change.del, storedDeleted))
      return Reply::error(403, *refusal);

    // Equal timestamps count as not newer: stored ts 100 and incoming ts 100 keep the server's
    // copy. Origin NULL makes sure the sender receives it even though it comes from its own
    // session.
    if (exists && change.ts <= storedTs) {
      // Not newer than the server's copy: that copy goes back to the sender, so the devices
      // agree on it.
      feed.reset().bind(1, caller.account).bind(2, change.uid).bindNull(3).run();
      continue;
    }
    upsert.reset()
        .bind(1, change.uid)
        .bind(2, change.k)
        .bind(3, change.book)
        .bind(4, change.ts)
        .bind(5, change.del)
        .bind(6, change.data)
        .run();
    // Readers are computed after the book may have been created above, so a new book's owner is
    // among them.
    auto found = readers.find(change.book);
    if (found == readers.end()) found = readers.emplace(change.book, readersOf(change.book)).first;
    for (const std::int64_t reader : found->second)
      feed.reset().bind(1, reader).bind(2, change.uid).bind(3, caller.session).run();
  }
  transaction.commit();

  // The caller's feed after the cursor, without its own changes and without books it can no
  // longer see.
  auto page = db_.prepare(
      "SELECT f.seq, r.k, r.uid, r.book, r.ts, r.del, r.data FROM feed f "
      "JOIN records r ON r.uid = f.uid "
      "WHERE f.account = ?1 AND f.seq > ?2 AND (f.origin IS NULL OR f.origin <> ?3) AND ("
      "  EXISTS (SELECT 1 FROM books b WHERE b.uid = r.book AND b.owner = ?1) OR"
      "  EXISTS (SELECT 1 FROM staff s WHERE s.book = r.book AND s.member = ?1 AND"
      "          s.status = 'active')) "
      "ORDER BY f.seq LIMIT ?4");
  page.bind(1, caller.account)
      .bind(2, cursor)
      .bind(3, caller.session)
      .bind(4, options_.pageSize + 1);
  std::string out = "{\"changes\":[";
  std::set<std::string> sent;
  int rows = 0;
  std::int64_t next = cursor;
  bool more = false;
  while (page.step()) {
    // The extra row only sets more and is not sent; with pageSize 2000, row 2001 stops the page.
    if (rows == options_.pageSize) {
      more = true;
      break;
    }
    ++rows;
    next = page.integer(0);
    std::string uid = page.text(2);
    // The join always gives the record's current state, so a uid queued several times is sent once
    // per page, while the cursor still advances past every row.
    if (!sent.insert(uid).second) continue;
    if (sent.size() > 1) out += ',';
    const bool del = page.integer(5) != 0;
    out += "{\"k\":" + Json(page.text(1)).dump() + ",\"uid\":" + Json(uid).dump() +
           ",\"book\":" + Json(page.text(3)).dump() + ",\"ts\":" + std::to_string(page.integer(4)) +
           ",\"del\":" + (del ? "true" : "false");
    // Deleted records are sent without data.
    if (!del) out += ",\"data\":" + (page.isNull(6) ? std::string("{}") : page.text(6));
    out += '}';
  }
  // When the page is the last one, the cursor jumps to the account's highest seq. That skips rows
  // the filter hid, such as the caller's own changes, so they are not scanned again on the next
  // sync.
  if (!more) {
    auto last = db_.prepare("SELECT MAX(seq) FROM feed WHERE account = ?1");
    last.bind(1, caller.account);
    if (last.step() && !last.isNull(0)) next = std::max(next, last.integer(0));
  }
  // Shared books, links and business summaries come with every reply, so a device learns which
  // books it has lost.
  out += "],\"cursor\":" + std::to_string(next) + ",\"more\":" + (more ? "true" : "false") +
         ",\"books\":" + sharedBooks(caller).dump() + ",\"links\":" + links(caller).dump() +
         ",\"business\":" + businessSummaries(caller).dump() + "}";
  return {200, out};
}

Reply Backend::wipe(const Caller& caller) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  // The order matters: feed and shares rows are found by joining records to books, so they go
  // before records, and records and staff go before the books they are found through. Only books
  // the caller owns are affected; its rows in others' books are left alone.
  const char* statements[] = {
      "DELETE FROM feed WHERE uid IN (SELECT r.uid FROM records r JOIN books b ON b.uid = r.book "
      "WHERE b.owner = ?1)",
      "DELETE FROM shares WHERE party IN (SELECT r.uid FROM records r JOIN books b ON "
      "b.uid = r.book WHERE b.owner = ?1)",
      "DELETE FROM records WHERE book IN (SELECT uid FROM books WHERE owner = ?1)",
      "DELETE FROM staff WHERE book IN (SELECT uid FROM books WHERE owner = ?1)",
      "DELETE FROM links WHERE account = ?1",
      "DELETE FROM books WHERE owner = ?1",
  };
  // Each statement is prepared and run in turn inside the one transaction.
  for (const char* sql : statements) db_.prepare(sql).bind(1, caller.account).run();
  transaction.commit();
  return Reply::ok(Json::object());
}

Reply Backend::share(const Caller& caller, const Json& body) {
  requireObject(body);
  const std::string party = requireString(body, "party");
  std::lock_guard lock(mutex_);
  auto record = db_.prepare("SELECT book FROM records WHERE uid = ?1 AND k = 'party' AND del = 0");
  record.bind(1, party);
  // Any role in the party's book is enough, viewer included. A deleted or missing party gives a
  // 404.
  if (!record.step() || !roleOf(caller.account, record.text(0)))
    return Reply::error(404, "That customer is not backed up yet.");
  auto existing = db_.prepare("SELECT token FROM shares WHERE party = ?1");
  existing.bind(1, party);
  std::string token;
  // An existing token is returned again, so sharing the same party twice gives the same link.
  if (existing.step()) {
    token = existing.text(0);
  } else {
    token = randomToken();
    db_.prepare("INSERT INTO shares(token, party) VALUES (?1, ?2)")
        .bind(1, token)
        .bind(2, party)
        .run();
  }
  return Reply::ok({{"url", options_.publicUrl + "/b/" + token}});
}

std::optional<std::string> Backend::balancePage(const std::string& token) {
  std::lock_guard lock(mutex_);
  auto query = db_.prepare(
      "SELECT r.data FROM shares s JOIN records r ON r.uid = s.party WHERE s.token = ?1");
  query.bind(1, token);
  if (!query.step()) return std::nullopt;
  // Parsing without exceptions turns bad stored data into a discarded value, which is not an
  // object, so the page shows an empty name.
  const Json data = Json::parse(query.text(0), nullptr, false);
  const std::string name = data.is_object() ? data.value("name", "") : "";
  return "<!doctype html><meta charset=\"utf-8\"><title>Balance</title><h1>" + htmlEscaped(name) +
         "</h1><p>Your account with this shop.</p>";
}

Reply Backend::link(const Caller& caller, const Json& body) {
  requireObject(body);
  const std::string book = requireString(body, "book");
  const std::string target = requireString(body, "target");
  // All body checks come before the lock, so bad input fails without touching the database.
  if (target != "business" && target != "personal")
    throw BadRequest("\"target\" must be \"business\" or \"personal\".");
  const auto on = body.find("on");
  if (on == body.end() || !on->is_boolean()) throw BadRequest("\"on\" must be true or false.");

  std::lock_guard lock(mutex_);
  const auto account = accountById(caller.account);
  if (!account || account->kind != "user")
    return Reply::error(403, "Sign in with your ZURO account to link a book.");
  if (!bookExists(book)) return Reply::error(404, "That book is not backed up yet.");
  // nullopt also compares unequal to "owner", so a caller with no role gets the same 403 as staff.
  if (roleOf(caller.account, book) != "owner")
    return Reply::error(403, "Only the owner of this book can link it.");
  if (on->get<bool>()) {
    if (target == "business" && !account->business)
      return Reply::error(400, "You have no business on ZURO yet.");
    if (target == "personal" && !account->personal)
      return Reply::error(403, "This account cannot link to personal finance.");
    // The key is (book, target), so linking an already linked book does nothing.
    db_.prepare("INSERT OR IGNORE INTO links(account, book, target) VALUES (?1, ?2, ?3)")
        .bind(1, caller.account)
        .bind(2, book)
        .bind(3, target)
        .run();
  } else {
    // The removal matches book and target only, not the account.
    db_.prepare("DELETE FROM links WHERE book = ?1 AND target = ?2")
        .bind(1, book)
        .bind(2, target)
        .run();
  }
  return Reply::ok({{"links", links(caller)}, {"business", businessSummaries(caller)}});
}

Reply Backend::createBusiness(const Caller& caller, const Json& body) {
  requireObject(body);
  const std::string name = trimmed(requireString(body, "name"));
  std::lock_guard lock(mutex_);
  const auto account = accountById(caller.account);
  // The account kind is checked before the name, so a customer account gets 403 even with an empty
  // name. The name is trimmed first, so a name of only spaces counts as empty.
  if (!account || account->kind != "user")
    return Reply::error(403, "Only a ZURO account can have a business.");
  if (name.empty()) return Reply::error(400, "Enter a business name.");
  if (account->business) return Reply::error(409, "You already have a business on ZURO.");
  db_.prepare("UPDATE accounts SET business = ?1 WHERE id = ?2")
      .bind(1, name)
      .bind(2, caller.account)
      .run();
  return Reply::ok(Json::object());
}

}  // namespace devserver
