/*
 * Works out what the GST desk shows for one month in two steps. copyMonthInput runs where the
 * store lives and copies only the current book, the bills dated in the month and those bills'
 * parties. workOutMonth then works on that copy alone, on any thread. It builds GSTR-1 and passes
 * each e-document kind through one shared routine that counts the waiting bills, lists the first
 * of them and builds the file of the ready ones. The two EDocumentKind tables supply the only
 * steps that differ between e-invoices and e-way bills.
 */
#include "ui/screens/gst_month.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "core/base/text.h"
#include "core/billing/bill_calc.h"
#include "core/gst/einvoice.h"
#include "core/gst/eway.h"
#include "core/gst/gst_basics.h"
#include "core/gst/gst_rules.h"
#include "core/gst/portal_json.h"
#include "core/store/ledger.h"
#include "ui/screens/store_copy.h"

namespace vk::ui {
namespace {

// From this day of the month the desk opens on the current month; before it, on the month before.
// For example, day 11 gives the previous month and day 12 the current one.
constexpr int kFirstDayOfFiling = 12;

// What differs between the e-invoice and the e-way bill lists; the rest is the same.
struct EDocumentKind {
  // Decides whether a bill belongs on this kind's list at all.
  bool (*waits)(const Ledger&, const Rec&);
  // A non-empty result keeps the bill out of the file, and its first entry is the text shown on
  // the bill's row.
  std::vector<std::string> (*problems)(const Ledger&, const Rec&);
  // Read only for bills with no problems, so warnings always belong to bills that are in the file.
  std::vector<std::string> (*warnings)(const Ledger&, const Rec&);
  // Builds the portal document from the ready bills in the order given, which is oldest first.
  Value (*file)(const Ledger&, const std::vector<const Rec*>&);
  // Takes the seller's GSTIN and the "YYYY-MM" month text.
  std::string (*fileName)(std::string_view, std::string_view);
};

// Bills that can be e-invoiced and have no IRN yet.
const EDocumentKind kEinvoices{
    [](const Ledger& l, const Rec& b) {
      // The IRN is trimmed before the test, so an IRN field holding only spaces still counts as
      // missing and the bill waits.
      return eDocumentsApply(l, b) && einvoiceable(l, b) && trimmed(b.s("irn")).empty();
    },
    einvoiceProblems,
    einvoiceWarnings,
    einvoiceJson,
    einvoiceMonthFileName,
};

// Sales of goods above the limit without an e-way bill number.
const EDocumentKind kEwayBills{
    [](const Ledger& l, const Rec& b) { return eDocumentsApply(l, b) && ewayNeeded(b); },
    ewayProblems,
    ewayWarnings,
    ewayJson,
    ewayMonthFileName,
};

// One key, built once, serves every date lookup in the halving search.
const Key kDate{"date"};

// The date as the record holds it, without a copy; empty when it is not text.
std::string_view dateOf(const Rec* bill) {
  const Value* date = bill->data.find(kDate);
  const std::string* text = date ? date->string() : nullptr;
  return text ? std::string_view(*text) : std::string_view();
}

// The bills dated in the month (their date text starting with the prefix "2026-10-"). The
// store lists bills by date text, newest first, so they stand together: found by halving
// rather than by reading every bill of five years.
std::span<const Rec* const> monthSpan(const std::vector<const Rec*>& listing,
                                      const std::string& prefix) {
  // Every date of the month sorts below the prefix followed by the highest byte.
  const std::string above = prefix + char(0xff);
  // partition_point needs a leading run for which the test holds. With dates newest first, the
  // later months' dates all sort above "prefix + 0xff" and form that run. For example, with prefix
  // "2026-10-", "2026-11-03" is skipped, while "2026-10-31" is below the bound and becomes the
  // first bill of the span.
  const auto first = std::partition_point(listing.begin(), listing.end(),
                                          [&](const Rec* bill) { return dateOf(bill) > above; });
  // From the month's first bill, the run continues while dates still start with the prefix and
  // ends at the first older month.
  const auto last = std::partition_point(
      first, listing.end(), [&](const Rec* bill) { return dateOf(bill).starts_with(prefix); });
  // The span points into the caller's vector and is only usable while that vector lives.
  return {first, last};
}

// Gives an empty name when the bill has no party or its party is deleted, so the row shows no
// name.
std::string partyName(const Ledger& ledger, const Rec& bill) {
  const Rec* party = edoc::billParty(ledger, bill);
  return party && !party->del ? party->s("name") : std::string();
}

// Walks the bills oldest first and counts every bill the kind says waits. A bill goes into the
// file only when it has no problems. For example, 45 waiting bills of which 40 have no problems
// give waiting 45, ready 40 and 30 listed rows.
WaitingDocuments waitingDocuments(const Ledger& ledger, const EDocumentKind& kind,
                                  const std::vector<const Rec*>& oldestFirst,
                                  const std::string& sellerGstin, const std::string& month,
                                  int decimals) {
  WaitingDocuments result;
  std::vector<const Rec*> ready;
  for (const Rec* bill : oldestFirst) {
    if (!kind.waits(ledger, *bill)) continue;
    ++result.waiting;
    const std::vector<std::string> problems = kind.problems(ledger, *bill);
    if (problems.empty()) {
      ready.push_back(bill);
      for (const std::string& warning : kind.warnings(ledger, *bill))
        result.warnings.push_back(bill->s("no") + ": " + warning);
    }
    // The cap limits only the listed rows: waiting, ready and the file still cover every bill past
    // the 30th.
    if (result.shown.size() < WaitingDocuments::kShownBills)
      result.shown.push_back({bill->uid, bill->s("no"), partyName(ledger, *bill),
                              billTotals(bill->data, decimals).total,
                              problems.empty() ? std::string() : problems.front()});
  }
  result.ready = std::int64_t(ready.size());
  result.fileName = kind.fileName(sellerGstin, month);
  // With no ready bill the bytes stay empty, and the desk's download button is disabled by the
  // zero ready count.
  if (!ready.empty()) result.fileBytes = portalJson(kind.file(ledger, ready)) + "\n";
  return result;
}

}  // namespace

GstMonthKey deskStartMonth(Date today) {
  const GstMonthKey current{today.year(), int(today.month())};
  return int(today.day()) >= kFirstDayOfFiling ? current : shiftMonth(current, -1);
}

GstMonthKey shiftMonth(GstMonthKey month, int by) {
  // Months are counted from year zero, so carrying across years is plain division. For example,
  // {100, 1} shifted by -1 gives index 1199, which becomes year 99, month 12.
  const int index = month.year * 12 + (month.month - 1) + by;
  return {index / 12, index % 12 + 1};
}

std::string monthText(GstMonthKey month) {
  char text[16];
  // Zero-padded to four and two digits; the buffer has room for any int year.
  std::snprintf(text, sizeof text, "%04d-%02d", month.year, month.month);
  return text;
}

// The book is copied first and each party only once through addOnce, however many of the month's
// bills name it. When the current book is not found, the input carries no records.
GstMonthInput copyMonthInput(Ledger& ledger, GstMonthKey monthKey, bool leaveOutIrn) {
  GstMonthInput input{ledger.cur().value_or(""), monthKey, leaveOutIrn, StoreCopy(ledger)};
  const Rec* book = ledger.get(input.bookUid);
  if (!book) return input;
  input.records.addOnce(book);

  // The listing must outlive the month span taken from it, which the loop below reads.
  const std::vector<const Rec*> listing = ledger.bills(input.bookUid);
  const std::span<const Rec* const> month = monthSpan(listing, monthText(monthKey) + "-");
  for (const Rec* bill : month) {
    const std::string party = bill->s("party");
    if (!party.empty()) input.records.addOnce(ledger.get(party));
  }
  input.records.addAll(month);
  return input;
}

// Takes the copy over, so nothing here touches the live store. GSTR-1 is built even when the book
// is missing; bookFound false then leaves every file and list empty.
GstMonth workOutMonth(GstMonthInput input) {
  GstMonth result;
  result.month = input.month;
  result.leaveOutIrn = input.leaveOutIrn;

  CopiedStore store(std::move(input.records));
  Ledger& ledger = store.ledger();

  const Rec* book = ledger.get(input.bookUid);
  result.gstr1 =
      gstr1(ledger, input.bookUid, input.month.year, input.month.month, input.leaveOutIrn);
  result.bookFound = book && !book->del;
  if (!result.bookFound) return result;

  const std::string gstin = sellerGstin(book);
  const std::string month = monthText(input.month);
  // Every file needs both a valid GSTIN and a state, so the desk shows its profile card while
  // either is missing.
  result.sellerComplete = validGstin(gstin) && sellerState(book).has_value();
  result.gstr1FileName = edoc::portalFileName("GSTR1_", gstin + "_" + edoc::portalMonth(month));
  result.gstr1Bytes = portalJson(result.gstr1.json);

  // The copy holds only the month's bills, so this is the month's list rather than the book's
  // whole history. It is reversed because the store lists newest first and the files and rows go
  // oldest first.
  std::vector<const Rec*> oldestFirst = ledger.bills(input.bookUid);
  std::reverse(oldestFirst.begin(), oldestFirst.end());
  result.hasBills = !oldestFirst.empty();
  // Bill totals come out in minor units of the book's currency, using its number of decimals.
  const int decimals = ledger.currencyFor(input.bookUid).decimals;
  // Both kinds read the same oldest-first list, so their rows and files follow the same bill
  // order.
  result.einvoices = waitingDocuments(ledger, kEinvoices, oldestFirst, gstin, month, decimals);
  result.ewayBills = waitingDocuments(ledger, kEwayBills, oldestFirst, gstin, month, decimals);
  return result;
}

}  // namespace vk::ui
