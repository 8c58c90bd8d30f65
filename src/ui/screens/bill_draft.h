// What the bill editor holds while a bill is made or changed, and the rules it applies: its
// start values, the automatic place of supply, barcode scans, the checks before saving and the
// bill data handed to saving. No widgets: the editor page shows a draft and passes on what the
// user did. The totals the page shows are billTotals() of exactly the data saveBill() receives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/dates.h"
#include "core/base/value.h"
#include "core/billing/bill_calc.h"
#include "core/store/rec.h"
#include "ui/screens/bill_editor.h"

namespace vk {
class Ledger;
}

namespace vk::ui {

// A number as bill lines keep it: 18 for a whole number, else its shortest form (0.25).
std::string numberText(double value);

// A new line for the item: its name, unit (default "pcs"), HSN, GST rate and price (on a
// purchase its purchase price when it has one, else its sale price, else "0"), quantity 1.
Object lineFromItem(const Rec& item, bool purchase);

// The GST percent of a line or item as the arithmetic reads it (0 when unreadable).
double gstRateOf(const Object& data);

struct BillDraft {
  std::string type = "sale";  // "sale", "purchase" or "credit_note"
  std::string no;             // as typed
  Date date;
  std::optional<Date> due;
  std::optional<std::string> party;  // uid; none for a cash bill
  Array lines;                       // line maps
  bool inter = false;
  std::string paid;  // as typed
  std::string mode = "cash";
  std::string notes;  // as typed
  std::optional<std::string> pos;
  std::string ref;  // as typed

  // The start values for the request: those of the bill being edited, or of a new bill (its
  // next number, today, the given party, reference and lines), with the automatic state choice
  // run once for a new bill that starts with a party.
  static BillDraft start(Ledger& ledger, const BillEditorRequest& request);

  bool isPurchase() const { return type == "purchase"; }
  bool isCreditNote() const { return type == "credit_note"; }

  // The bill data handed to saving, in its order: type, no, date, due, party, lines, inter,
  // paid, mode, notes, pos, ref.
  Object data() const;
  BillTotals totals(int decimals) const { return billTotals(data(), decimals); }

  // A new bill's type switch: the type, and the next number of that type in place of the number.
  void switchType(Ledger& ledger, std::string newType);
  // Chooses the party (none: a cash bill) and runs the automatic state choice.
  void chooseParty(const Ledger& ledger, std::optional<std::string> partyUid);
  // Seller and party state both known: IGST when they differ, supplied to the party's state.
  // No party: no IGST, supplied in the seller's state. Otherwise nothing changes.
  void applyAutomaticState(const Ledger& ledger);
  // The place of supply chosen by hand; IGST follows when it and the seller's state are known.
  void choosePlaceOfSupply(const Ledger& ledger, std::optional<std::string> code);

  enum class Scan { Added, Grew, Unknown };
  // A barcode scanned or typed: a line already naming the item grows by one, else a line of
  // the item is added; Unknown (and nothing changes) when no item has the code.
  Scan scan(const Ledger& ledger, std::string_view code);

  // Whether any line has a GST rate above 0.
  bool anyLineTaxed() const;

  // Why the draft cannot be saved (translated), or none: no lines, no number, or a number that
  // another bill of the book already has.
  std::optional<std::string> problem(Ledger& ledger,
                                     const std::optional<std::string>& editUid) const;
};

}  // namespace vk::ui
