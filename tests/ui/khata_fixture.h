// A small shop for the khata screens' tests: one book (business or personal, the user's own or
// shared with a role), its parties and entries written through the store as the screens do.
// The manual clock stands at 20 March 2024, 10:00 in Kolkata.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <optional>
#include <string>

#include "core/money/money.h"
#include "core/store/ledger.h"
#include "fixture.h"

namespace vk::test {

inline Date day(int year, unsigned month, unsigned dayOfMonth) {
  return Date::fromCivil(year, month, dayOfMonth);
}

// The book "b1" (with a UPI ID in its business profile), current; shared with `role` unless the
// role is the owner's.
inline void openBook(Services& services, const std::string& kind = "business",
                     const std::string& role = "owner", const std::string& currency = "INR",
                     const std::string& upi = "sharma@okicici") {
  Rec book = bookRec("b1", "Sharma Stores", kind, currency);
  if (!upi.empty()) book.data.set("biz", Object{{"upi", upi}});
  services.ledger.adopt(
      documentWith({std::move(book)}, "b1", role == "owner" ? Object{} : sharedAs("b1", role)));
}

// A party written a moment after the previous one, so "most recent" has an order.
inline std::string party(Services& services, const std::string& name, const std::string& phone = "",
                         const std::string& type = "customer", Object extra = {}) {
  services.clock.advance(1000);
  return services.ledger.addParty(name, phone, type, extra);
}

inline std::string entry(Services& services, const std::string& partyUid, const std::string& type,
                         std::int64_t minor, Date date, const std::string& note = "",
                         std::optional<std::string> due = std::nullopt) {
  services.clock.advance(1000);
  EntryOptions options;
  options.date = date;
  options.due = std::move(due);
  return services.ledger.addEntry(minor, note, partyUid, type, options);
}

// The display texts of a model's rows, in order.
inline QStringList rowTexts(const QAbstractItemModel& model, int role = Qt::DisplayRole) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row)
    texts << model.index(row, 0).data(role).toString();
  return texts;
}

}  // namespace vk::test
