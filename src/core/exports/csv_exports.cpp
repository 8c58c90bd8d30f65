/*
 * Builds the book's CSV exports, each starting with the UTF-8 byte-order mark and a header row.
 * entriesCsv merges party and cashbook entries into one date order, and balancesCsv reads each
 * party's status. gstRegisterCsv walks the period's bills through writeBillRows, which writes one
 * row per bill line. It feeds each of those lines to an HsnSummary, whose totals are appended
 * after the rows. Money stays in minor units until it is written out with the currency's decimals.
 */
#include "core/exports/csv_exports.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/csv.h"
#include "core/base/json.h"
#include "core/base/text.h"
#include "core/base/wide_sum.h"
#include "core/billing/bill_calc.h"
#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "core/store/record_index.h"

namespace vk {
namespace {

std::string dateOrEmpty(const std::optional<Date>& d) {
  return d ? ymd(*d) : std::string();
}

std::string magnitudeText(std::int64_t minor, int decimals) {
  const std::string text = minorToStr(minor, decimals);
  // The balance is shown without its sign: minorToStr's text loses its leading "-", and the sign
  // goes into direction's column instead.
  return text.starts_with('-') ? text.substr(1) : text;
}

std::string direction(std::int64_t balance) {
  // A positive balance is owed to the book.
  if (balance > 0) return "you will get";
  if (balance < 0) return "you will give";
  return "settled";
}

// --- GST register ------------------------------------------------------------------------------

// 18 for a whole rate, else its shortest decimal form (0.25).
std::string rateText(double rate) {
  // Whole rates print as "18", where std::to_string on the double would give "18.000000". Printing
  // the same rate as the same text also keeps HsnSummary grouping consistent.
  if (rate == std::trunc(rate)) return std::to_string(static_cast<std::int64_t>(rate));
  return formatDouble(rate);
}

// A line's quantity as a number; none when its text is not one.
std::optional<double> quantityOf(const Object& line) {
  const Value* qty = line.find(keys::qty);
  if (!qty || qty->isNull()) return std::nullopt;
  // A numeric quantity is taken as it is. A text one is trimmed and parsed, and text that does not
  // parse, or that gives infinity or NaN, counts as no quantity.
  const auto value =
      qty->isNumber() ? std::optional(qty->number()) : parseDouble(trimmed(qty->text()));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

struct HsnTotal {
  std::string hsn;
  std::string rate;
  double qty = 0;
  // This flag separates "no line had a readable quantity", which prints as "0", from a real sum.
  bool qtyRead = false;
  WideSum taxable{};
  WideSum tax{};
};

// Sales less returns by HSN code and rate, in the order the pairs first occur.
class HsnSummary {
 public:
  void add(const std::string& hsn, const std::string& rate, std::optional<double> qty,
           std::int64_t taxable, std::int64_t tax, int sign) {
    // A year of bills has many lines and many codes: pairs are found by hashing, not scanning.
    const auto [at, added] = positions_.try_emplace(hsn + '\x1f' + rate, totals_.size());
    if (added) totals_.push_back({hsn, rate});
    HsnTotal& total = totals_[at->second];
    if (qty) {
      // A sign of -1 subtracts returns from quantity, taxable value and tax alike.
      total.qty += *qty * sign;
      total.qtyRead = true;
    }
    total.taxable.add(taxable, sign);
    total.tax.add(tax, sign);
  }

  std::string text(int decimals) const {
    // The leading blank line separates the summary from the register rows above it.
    std::string out = "\nHSN summary (sales less returns)\nHSN,GST %,Qty,Taxable,Tax\n";
    for (const HsnTotal& t : totals_)
      out +=
          csvLine({t.hsn, t.rate, t.qtyRead ? formatDouble(t.qty) : "0",
                   minorToStr(t.taxable.value(), decimals), minorToStr(t.tax.value(), decimals)});
    return out;
  }

 private:
  std::vector<HsnTotal> totals_;
  std::unordered_map<std::string, std::size_t> positions_;
};

// The bills of the book dated within the period, oldest first (by date, then number).
std::vector<const Rec*> billsWithin(Ledger& ledger, std::string_view from, std::string_view to) {
  std::vector<std::pair<std::pair<std::string, std::string>, const Rec*>> keyed;
  for (const Rec* bill : ledger.bills()) {
    std::string date = bill->s(keys::date);
    // Dates are YYYY-MM-DD text, so comparing the strings orders them by day. Both ends of the
    // period are included.
    if (date >= from && date <= to) keyed.push_back({{std::move(date), bill->s(keys::no)}, bill});
  }
  // The sort key is the (date, number) pair. The stable sort keeps the ledger's order for bills
  // whose date and number are the same.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Rec*> bills;
  for (const auto& k : keyed) bills.push_back(k.second);
  return bills;
}

const Rec* partyOf(const Ledger& ledger, const Rec& bill) {
  const std::string uid = bill.s(keys::party);
  const Rec* party = uid.empty() ? nullptr : ledger.get(uid);
  // A party id that resolves to a record of another kind counts as no party, and the row then says
  // "Cash".
  return party && party->k == "party" ? party : nullptr;
}

void writeBillRows(Ledger& ledger, const Rec& bill, int decimals, std::string& out,
                   HsnSummary& summary) {
  const Value* lines = bill.data.find(keys::lines);
  if (!lines || !lines->array()) return;
  const std::string type = bill.s(keys::type, "sale");
  // Only credit notes are written negative. Every other type, purchases included, keeps its sign.
  const int sign = type == "credit_note" ? -1 : 1;
  const Value* interValue = bill.data.find("inter");
  const bool inter = interValue && interValue->isTrue();
  const Rec* party = partyOf(ledger, bill);
  // The bill's sign is applied through a WideSum before printing, so a credit note's amounts come
  // out negative at the currency's decimals.
  const auto amount = [&](const WideSum& minor) {
    return minorToStr(WideSum().add(minor, sign).value(), decimals);
  };

  for (const Value& value : *lines->array()) {
    const Object* line = value.object();
    if (!line) continue;
    const LineCalc calc = calcLine(*line, decimals);
    // Within a state the tax splits into halves, with the odd minor unit on SGST: 101 gives CGST
    // 50 and SGST 51. An inter-state bill puts all of it on IGST.
    const std::int64_t cgst = inter ? 0 : calc.tax / 2;
    const std::int64_t sgst = inter ? 0 : calc.tax - cgst;
    const std::int64_t igst = inter ? calc.tax : 0;
    const std::string rate = rateText(calc.rate);
    const std::string hsn = textOf(*line, "hsn");
    out +=
        csvLine({type, bill.s(keys::no), bill.s(keys::date), party ? party->s(keys::name) : "Cash",
                 party ? party->s("gstin") : "", textOf(*line, keys::name), hsn,
                 textOf(*line, keys::qty), amount(calc.taxable), rate, amount(cgst), amount(sgst),
                 amount(igst), amount(WideSum(calc.taxable) + calc.tax)});
    // Purchases appear in the register rows but are left out of the summary of sales less returns.
    if (type != "purchase") summary.add(hsn, rate, quantityOf(*line), calc.taxable, calc.tax, sign);
  }
}

}  // namespace

std::string entriesCsv(Ledger& ledger) {
  struct Row {
    const Rec* entry;
    const Rec* party;  // none for the cashbook
  };
  std::vector<Row> rows;
  // Party entries are gathered first and cashbook entries after, and the stable sort keeps that
  // order between equal keys.
  for (const Rec* party : ledger.parties())
    for (const Rec* entry : ledger.entriesOf(party->uid)) rows.push_back({entry, party});
  for (const Rec* entry : ledger.cashEntries()) rows.push_back({entry, nullptr});
  // By date; entries of one day in the order they were written.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return _byDate(*a.entry, *b.entry); });

  // Every row carries the book's currency code. The amount is the entry's stored text, unchanged.
  const std::string currency(ledger.currency().code);
  std::string out(kUtf8Bom);
  out += "Date,Party,Phone,Party type,Type,Amount,Currency,Mode,Category,Note,Due date\n";
  for (const Row& row : rows) {
    const Rec& e = *row.entry;
    const Rec* p = row.party;
    out += csvLine({e.s(keys::date), p ? p->s(keys::name) : "", p ? p->s(keys::phone) : "",
                    p ? p->s(keys::type) : "cashbook", e.s(keys::type), e.s(keys::amount), currency,
                    e.s(keys::mode), e.s(keys::category), e.s(keys::note), e.s(keys::due)});
  }
  return out;
}

std::string balancesCsv(Ledger& ledger) {
  const int decimals = ledger.currency().decimals;
  std::string out(kUtf8Bom);
  out += "Name,Phone,Type,Balance,Status,Oldest unpaid,Due date\n";
  for (const Rec* party : ledger.parties()) {
    // The due date is filled only while the balance is above 0. The oldest unpaid date is written
    // whenever the status has one. A missing party type reads as "customer".
    const PartyStatus status = ledger.status(party->uid);
    out += csvLine({party->s(keys::name), party->s(keys::phone), party->s(keys::type, "customer"),
                    magnitudeText(status.balance, decimals), direction(status.balance),
                    dateOrEmpty(status.oldest),
                    status.balance > 0 ? dateOrEmpty(status.due) : std::string()});
  }
  return out;
}

std::string gstRegisterCsv(Ledger& ledger, std::string_view from, std::string_view to) {
  const int decimals = ledger.currency().decimals;
  std::string out(kUtf8Bom);
  out += "Type,No,Date,Party,Party GSTIN,Item,HSN,Qty,Taxable,GST %,CGST,SGST,IGST,Total\n";
  HsnSummary summary;
  // Rows and summary come from one pass, so the summary covers exactly the bills whose rows are
  // written.
  for (const Rec* bill : billsWithin(ledger, from, to))
    writeBillRows(ledger, *bill, decimals, out, summary);
  out += summary.text(decimals);
  return out;
}

}  // namespace vk
