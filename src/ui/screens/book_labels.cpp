/*
 * Builds the labels a book shows on screen: its kind, the translated role and the one-line
 * summary. bookSummary joins the kind and the currency code, and for a book the user does not own
 * it adds the sharer's name, read from the ledger's shared map, and the role. Empty parts are
 * dropped, so missing data leaves no stray separator.
 */
#include "ui/screens/book_labels.h"

#include <vector>

#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk::ui {
namespace {

// A missing entry, or one that is not an object, gives an empty name, which joinNonEmpty then
// drops.
std::string sharedOwnerName(const Ledger& ledger, const std::string& bookUid) {
  const Value* entry = ledger.shared().find(Key(bookUid));
  const Object* share = entry ? entry->object() : nullptr;
  return share ? textOf(*share, "owner_name") : std::string();
}

// Separators go only between kept parts: {"Business", "", "INR"} with " · " gives "Business ·
// INR".
std::string joinNonEmpty(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

bool isPersonalBook(const Rec& book) {
  return book.s("kind") == "personal";
}

std::string kindLabel(const Rec& book) {
  return t(isPersonalBook(book) ? "Personal" : "Business");
}

std::string roleLabel(std::string_view role) {
  if (role == "owner") return t("Owner");
  if (role == "manager") return t("Manager");
  if (role == "staff") return t("Staff");
  return t("Viewer");
}

std::string bookSummary(const Ledger& ledger, const Rec& book) {
  std::vector<std::string> parts{kindLabel(book), std::string(ledger.currencyFor(book.uid).code)};
  const std::string role = ledger.roleFor(book.uid);
  // Any role but "owner" adds two parts, so an empty role still shows as "Viewer".
  if (role != "owner") {
    parts.push_back(sharedOwnerName(ledger, book.uid));
    parts.push_back(roleLabel(role));
  }
  return joinNonEmpty(parts, " · ");
}

}  // namespace vk::ui
