// How a bill shows wherever the window shows one (the bills list, the bill's page, the editor):
// the icon and colour of its type, its party's name, how much of it is paid, and the summary
// line of one of its lines.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "core/base/value.h"
#include "core/money/currency.h"
#include "core/store/rec.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

namespace vk {
class Ledger;
}

namespace vk::ui {

// A purchase: a truck in cyan; a credit note: a return arrow in amber; a sale and any other
// type: a receipt in green.
struct BillLook {
  Icon icon;
  ColorRole role;
};
BillLook billLook(std::string_view type);

// The party's name; "Cash sale" for a bill without party, or whose party is not in the store.
QString billPartyName(const Ledger& ledger, const Rec& bill);

// What the bill asks and what was paid of it, in minor units of its book's currency.
struct Payment {
  std::int64_t total = 0;
  std::int64_t paid = 0;
  bool hasParty = false;
};
Payment paymentOf(const Ledger& ledger, const Rec& bill);

// The list's word: "Paid", "Unpaid" or "Part paid"; a bill without party counts as paid.
QString paymentStatus(const Payment& payment);
ColorRole paymentRole(const Payment& payment);
// The bill page's line: "Paid", "Unpaid — added to the khata", or what was paid and what is due.
QString paymentLine(const Payment& payment, const Currency& currency);

// The WhatsApp message of a bill: "Sale invoice INV-0002 · ₹5,390.00 · Balance due ₹3,390.00",
// a line break and "— " with the book's name.
QString billMessage(const Ledger& ledger, const Rec& bill, const Rec& book);

// A line as the bill page shows it: "2 pcs × ₹50.00 · GST 18% · HSN 1006".
QString lineSummaryForView(const Object& line, const Currency& currency);
// A line as the editor shows it: "2 pcs × ₹50.00 · -5% · GST 18%".
QString lineSummaryForEditor(const Object& line, const Currency& currency);
// The line's taxable value plus its tax.
std::int64_t lineAmount(const Object& line, const Currency& currency);

}  // namespace vk::ui
