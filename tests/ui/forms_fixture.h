// A shop for the tests of the forms and the cashbook: a business book with a customer under a
// credit limit and period, a supplier, and cash entries on a few days of March 2024 (the test
// clock stands on 20 March 2024).
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/dates.h"
#include "core/store/keys.h"
#include "fixture.h"
#include "ui/frame/overlay.h"

namespace vk::test {

inline Date day(int y, unsigned m, unsigned d) {
  return Date::fromCivil(y, m, d);
}

struct Shop {
  std::string book;
  std::string asha;      // customer: limit 5,000, pays within 15 days, owes 4,000
  std::string ravi;      // supplier
  std::string tea;       // today's cash out of 350 with a note
  std::string billCash;  // today's cash in that a bill wrote
};

// The store's records for the shop; `role` shares the book with the user in that role.
inline Shop fillShop(Ledger& ledger, const std::string& role = "owner") {
  ledger.adopt(documentWith({bookRec("shop", "Sharma General Store", "business", "INR")}, "shop",
                            role == "owner" ? Object{} : sharedAs("shop", role)));
  Shop shop;
  shop.book = "shop";
  ledger.update(shop.book, {{"biz", Object{{"owner", "Mahesh Sharma"}, {"upi", "sharma@okaxis"}}}});
  shop.asha = ledger.addParty("Asha Kulkarni", "9876543210", "customer",
                              {{"limit", "5000"}, {"due_days", "15"}}, 400000);
  shop.ravi = ledger.addParty("Ravi Wholesale", "9123456780", "supplier");
  const auto cash = [&](std::int64_t minor, const char* note, const char* type, Date date,
                        const char* mode, const char* category) {
    return ledger.addEntry(minor, note, std::nullopt, type, {date, std::nullopt, mode, category});
  };
  const Date today = day(2024, 3, 20);
  cash(800000, "", "in", day(2024, 3, 19), "bank", "Owner investment");
  cash(220000, "", "out", day(2024, 3, 19), "upi", "Electricity");
  cash(15000, "Courier", "out", day(2024, 3, 19), "", "");
  cash(90000, "", "out", day(2024, 3, 5), "cash", "Transport");
  cash(99900, "", "out", day(2024, 2, 27), "cash", "Repairs");
  cash(120000, "", "in", today, "cash", "Sales");
  shop.tea = cash(35000, "Tea and snacks", "out", today, "upi", "Food");
  cash(500000, "", "out", today, "bank", "Rent");
  shop.billCash = cash(250000, "Bill INV-0042", "in", today, "cash", "Sales");
  ledger.update(shop.billCash, {{"bill", "bill-42"}});
  return shop;
}

// The record of the kind written last (lists sort by date, so a back-dated entry is not last).
inline const Rec* lastWritten(const Ledger& ledger, std::string_view kind) {
  const Rec* last = nullptr;
  ledger.forEach([&](const Rec& rec) {
    if (rec.k == kind) last = &rec;
  });
  return last;
}

// The sheet or dialog on top of the frame, by its object name.
template <typename W = ui::Overlay>
W* topOverlay(const Window& window, const char* name) {
  ui::Overlay* overlay = window.frame->topOverlay();
  if (!overlay || overlay->objectName() != QString::fromLatin1(name)) return nullptr;
  return dynamic_cast<W*>(overlay);
}

}  // namespace vk::test
