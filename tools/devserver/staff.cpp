// Staff of a book: the owner invites, changes roles and removes; a member leaves; the invited
// person accepts or declines. Accepting puts the whole book into the member's change feed.
#include "backend.h"
#include "json_read.h"
#include "text.h"

namespace devserver {
namespace {

// "owner" is not in this list, so neither an invitation nor a role change can make someone an
// owner.
bool isStaffRole(const std::string& role) {
  return role == "manager" || role == "staff" || role == "viewer";
}

const Reply kNotBackedUp = Reply::error(404, "That book is not backed up yet.");
const Reply kNoSuchMember = Reply::error(404, "No such staff member.");

}  // namespace

Reply Backend::staffList(const Caller& caller, const std::string& book) {
  // This check runs before the lock. An empty or missing "book" throws, and answer turns that into
  // a 400.
  if (book.empty()) throw BadRequest("\"book\" is missing.");
  std::lock_guard lock(mutex_);
  // The book is checked before the caller's role, so an unknown book gives a 404 even to a
  // stranger.
  if (!bookExists(book)) return kNotBackedUp;
  if (roleOf(caller.account, book) != "owner")
    return Reply::error(403, "Only the owner of this book can see its staff.");
  Json staff = Json::array();
  auto query =
      db_.prepare("SELECT id, name, contact, role, status FROM staff WHERE book = ?1 ORDER BY id");
  query.bind(1, book);
  while (query.step())
    staff.push_back({{"id", query.integer(0)},
                     {"name", query.text(1)},
                     {"contact", query.text(2)},
                     {"role", query.text(3)},
                     {"status", query.text(4)}});
  return Reply::ok({{"staff", staff}});
}

Reply Backend::invite(const Caller& caller, const Json& body) {
  requireObject(body);
  const std::string book = requireString(body, "book");
  // Contact and name are trimmed first, so a contact of "  " counts as empty and gets the 400
  // below.
  const std::string contact = trimmed(requireString(body, "contact"));
  const std::string role = requireString(body, "role");
  const std::string name = trimmed(optionalString(body, "name").value_or(""));
  if (!isStaffRole(role)) return Reply::error(400, "Choose a role: manager, staff or viewer.");
  if (contact.empty())
    return Reply::error(400, "Enter a mobile number, email address or ZURO username.");

  std::lock_guard lock(mutex_);
  if (!bookExists(book)) return kNotBackedUp;
  if (roleOf(caller.account, book) != "owner")
    return Reply::error(403, "Only the owner of this book can invite staff.");
  // The caller's own account is looked up only to refuse an invitation sent to one of its own
  // identifiers.
  if (const auto self = accountById(caller.account); self && contactMatches(*self, contact))
    return Reply::error(400, "You cannot invite yourself.");
  auto existing = db_.prepare("SELECT contact FROM staff WHERE book = ?1");
  existing.bind(1, book);
  // Duplicates are found by contactKey, not by SQL equality. For example, "(555) 123-4567" and
  // "555 1234567" both reduce to "5551234567", so the second invitation gets a 409. The contact is
  // still stored as typed.
  while (existing.step())
    if (contactKey(existing.text(0)) == contactKey(contact))
      return Reply::error(409, "This person is already invited to this book.");
  // member is not set here; answerInvite writes it when the invitation is accepted.
  db_.prepare(
         "INSERT INTO staff(book, contact, name, role, status) VALUES (?1, ?2, ?3, ?4, 'pending')")
      .bind(1, book)
      .bind(2, contact)
      .bind(3, name)
      .bind(4, role)
      .run();
  return Reply::ok(Json::object());
}

Reply Backend::setRole(const Caller& caller, const Json& body) {
  requireObject(body);
  const std::int64_t id = requireInteger(body, "id");
  const std::string role = requireString(body, "role");
  if (!isStaffRole(role)) return Reply::error(400, "Choose a role: manager, staff or viewer.");
  std::lock_guard lock(mutex_);
  // The row's own book decides who may act, so the body needs only the id. Both pending and active
  // rows qualify.
  auto member = db_.prepare("SELECT book FROM staff WHERE id = ?1");
  member.bind(1, id);
  if (!member.step()) return kNoSuchMember;
  if (roleOf(caller.account, member.text(0)) != "owner")
    return Reply::error(403, "Only the owner of this book can change roles.");
  db_.prepare("UPDATE staff SET role = ?1 WHERE id = ?2").bind(1, role).bind(2, id).run();
  return Reply::ok(Json::object());
}

Reply Backend::removeStaff(const Caller& caller, const Json& body) {
  requireObject(body);
  const std::int64_t id = requireInteger(body, "id");
  std::lock_guard lock(mutex_);
  auto member = db_.prepare("SELECT book FROM staff WHERE id = ?1");
  member.bind(1, id);
  if (!member.step()) return kNoSuchMember;
  if (roleOf(caller.account, member.text(0)) != "owner")
    return Reply::error(403, "Only the owner of this book can remove staff.");
  // Deleting a pending row withdraws the invitation, and deleting an active row ends the
  // membership.
  db_.prepare("DELETE FROM staff WHERE id = ?1").bind(1, id).run();
  return Reply::ok(Json::object());
}

Reply Backend::leave(const Caller& caller, const Json& body) {
  requireObject(body);
  const std::string book = requireString(body, "book");
  std::lock_guard lock(mutex_);
  // In this code member is written only on acceptance, so this matches only invitations the caller
  // accepted.
  db_.prepare("DELETE FROM staff WHERE book = ?1 AND member = ?2")
      .bind(1, book)
      .bind(2, caller.account)
      .run();
  // changes() counts the rows this DELETE just removed. Zero means the caller held no accepted
  // membership in the book.
  if (db_.changes() == 0) return Reply::error(404, "You are not a member of this book.");
  return Reply::ok(Json::object());
}

Reply Backend::answerInvite(const Caller& caller, const Json& body) {
  requireObject(body);
  const std::int64_t id = requireInteger(body, "id");
  const bool decline = optionalFlag(body, "decline");
  std::lock_guard lock(mutex_);
  const auto account = accountById(caller.account);
  auto invitation =
      db_.prepare("SELECT book, contact FROM staff WHERE id = ?1 AND status = 'pending'");
  invitation.bind(1, id);
  // A missing account, an unknown or no longer pending id, and an invitation meant for someone
  // else all give the same 404.
  if (!account || !invitation.step() || !contactMatches(*account, invitation.text(1)))
    return Reply::error(404, "This invitation is no longer open.");
  const std::string book = invitation.text(0);
  // The transaction starts only after every check, with the mutex held the whole time. If
  // feedWholeBook throws, the destructor rolls back the acceptance as well, and answer sends an
  // error.
  Transaction transaction(db_);
  if (decline) {
    // Declining deletes the row, so the invitation leaves the owner's staff list.
    db_.prepare("DELETE FROM staff WHERE id = ?1").bind(1, id).run();
  } else {
    db_.prepare("UPDATE staff SET status = 'active', member = ?1 WHERE id = ?2")
        .bind(1, caller.account)
        .bind(2, id)
        .run();
    feedWholeBook(caller.account, book);
  }
  transaction.commit();
  return Reply::ok(Json::object());
}

}  // namespace devserver
