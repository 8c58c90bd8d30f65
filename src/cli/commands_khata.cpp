// Commands on the khata of the chosen book: balances, stock and the recurring run.
#include <ostream>

#include "cli/cli.h"
#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk::cli {
namespace {

// An absent date gives an empty column, so each row keeps its seven tab-separated fields.
std::string dateOrEmpty(const std::optional<Date>& d) {
  return d ? ymd(*d) : "";
}

Status partiesCommand(Context& c) {
  Ledger& ledger = c.ledger;
  // Every balance is rendered with the decimal places of the book's currency.
  const int decimals = ledger.currency().decimals;
  c.out << "uid\tname\ttype\tbalance\toldest\tdue\toverdue_days\n";
  for (const Rec* party : ledger.parties()) {
    const PartyStatus s = ledger.status(party->uid);
    // A party with no type is shown as "customer". Days overdue are counted from ledger.today(),
    // not from the system date.
    c.out << party->uid << '\t' << party->s(keys::name) << '\t' << party->s(keys::type, "customer")
          << '\t' << minorToStr(s.balance, decimals) << '\t' << dateOrEmpty(s.oldest) << '\t'
          << dateOrEmpty(s.due) << '\t' << s.overdueDays(ledger.today()) << '\n';
  }
  return kDone;
}

Status stockCommand(Context& c) {
  Ledger& ledger = c.ledger;
  c.out << "uid\tname\tunit\ton_hand\tlow\n";
  for (const Rec* item : ledger.items()) {
    // An item with no unit is shown as "pcs".
    c.out << item->uid << '\t' << item->s(keys::name) << '\t' << item->s(keys::unit, "pcs") << '\t'
          << quantityText(ledger.stockOnHand(item->uid)) << '\t'
          << (ledger.isLowStock(*item) ? "yes" : "no") << '\n';
  }
  // The value row comes after the item rows and has only two fields, so a script reading the table
  // must treat the last line apart from the rest.
  c.out << "value\t" << minorToStr(ledger.stockValue(), ledger.currency().decimals) << '\n';
  return kDone;
}

Status runRecurringCommand(Context& c) {
  // The count is whatever runRecurring returns; "written 0" means nothing was owed.
  c.out << "written " << c.ledger.runRecurring() << '\n';
  return kDone;
}

}  // namespace

const CommandRegistration kKhataCommands{
    {.name = "parties",
     .usage = "",
     .summary = "Lists the parties with balance, oldest unpaid credit, due date and days overdue",
     .order = 40,
     .setup = withoutOptions(partiesCommand)},
    {.name = "stock",
     .usage = "",
     .summary = "Lists the items with stock on hand and low stock; then the stock value",
     .order = 50,
     .setup = withoutOptions(stockCommand)},
    {.name = "run-recurring",
     .usage = "",
     .summary = "Writes the entries the recurring rules owe up to today; prints \"written N\"",
     .order = 60,
     .setup = withoutOptions(runRecurringCommand)},
};

}  // namespace vk::cli
