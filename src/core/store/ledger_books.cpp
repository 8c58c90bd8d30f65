// Books, the current book, roles and the permission tests.
#include <algorithm>

#include "core/base/text.h"
#include "core/store/ledger.h"

namespace vk {

// A stable sort on the lower-cased name keeps books with equal names in insertion order.
std::vector<const Rec*> Ledger::books() const {
  std::vector<std::pair<std::string, const Rec*>> named;
  forEach([&](const Rec& rec) {
    if (rec.k == "book" && !rec.del) named.emplace_back(lowerCase(rec.s("name")), &rec);
  });
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Rec*> result;
  result.reserve(named.size());
  for (const auto& entry : named) result.push_back(entry.second);
  return result;
}

const Rec* Ledger::book() const {
  return cur_ ? get(*cur_) : nullptr;
}

// A uid that is missing or not a book is ignored. The selection is saved but not counted as an
// edit.
void Ledger::selectBook(std::string_view uid) {
  const Rec* rec = get(uid);
  if (!rec || rec->k != "book") return;
  cur_ = std::string(uid);
  _changed(false);
}

std::string Ledger::addBook(std::string_view name, Object biz, std::string_view currencyCode,
                            std::string_view kind) {
  const Currency& currency = currencyOf(currencyCode);
  Object data;
  data.append("name", trim(name));
  data.append("kind", kind);
  data.append("currency", currency.code);
  data.append("symbol", currency.symbol);
  data.append("biz", std::move(biz));
  data.append("created", ymd(today()));
  // A book is its own book, so an empty book uid is passed. The new book becomes the current one.
  Rec& book = _put("book", "", std::move(data));
  cur_ = book.uid;
  _changed();
  return book.uid;
}

bool Ledger::isPersonal() const {
  const Rec* current = book();
  return current && current->s("kind") == "personal";
}

// The role is read from shared_[uid].role. Any book without a shared entry or role, including an
// empty uid, counts as the user's own, "owner".
std::string Ledger::roleFor(std::optional<std::string_view> bookUid) const {
  const std::string uid = bookUid ? std::string(*bookUid) : cur_.value_or("");
  const Value* entry = shared_.find(Key(uid));
  const Object* share = entry ? entry->object() : nullptr;
  const Value* role = share ? share->find("role") : nullptr;
  if (!role || role->isNull()) return "owner";
  return role->text();
}

// Roles not named in these tests pass them: staff, for example, may write but may neither delete
// nor see reports.
bool Ledger::canWrite() const {
  return roleFor() != "viewer";
}

bool Ledger::canDelete() const {
  const std::string role = roleFor();
  return role == "owner" || role == "manager";
}

bool Ledger::canSeeReports() const {
  return roleFor() != "staff";
}

bool Ledger::isOwnBook() const {
  return roleFor() == "owner";
}

// A missing book gives currencyOf(""), while a book without a currency field defaults to INR.
const Currency& Ledger::currencyFor(std::optional<std::string_view> bookUid) const {
  const std::string uid = bookUid ? std::string(*bookUid) : cur_.value_or("");
  const Rec* rec = get(uid);
  if (!rec) return currencyOf("");
  return currencyOf(rec->s("currency", "INR"));
}

// Links are stored as "book:target" strings, so the test is an exact match on the joined pair.
bool Ledger::linked(std::string_view bookUid, std::string_view target) const {
  const std::string link = std::string(bookUid) + ":" + std::string(target);
  return std::find(links_.begin(), links_.end(), link) != links_.end();
}

}  // namespace vk
