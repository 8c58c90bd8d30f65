// How a book is named on screen: its kind, the user's role in it and the one-line summary the
// book switcher shows under its name.
#pragma once

#include <string>
#include <string_view>

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

bool isPersonalBook(const Rec& book);
// "Personal" or "Business", translated.
std::string kindLabel(const Rec& book);
// "Owner", "Manager", "Staff" or "Viewer", translated; any other role shows as "Viewer".
std::string roleLabel(std::string_view role);
// Kind and currency code; for a book another user shares, also the owner's name and the role.
std::string bookSummary(const Ledger& ledger, const Rec& book);

}  // namespace vk::ui
