/*
 * Implements the bill-level GST decisions by reading each bill's stored data map directly.
 * placeOfSupply falls back from the bill's own pos to the party's state, and then to the seller's
 * state for a bill not flagged inter. gstLines turns each line map into paise through calcLine at
 * two decimals and splits intra-state tax into two halves. The problem and warning functions
 * return translated text or none, so a caller can collect them into one list.
 */
#include "core/gst/gst_rules.h"

#include <algorithm>

#include "core/billing/bill_calc.h"
#include "core/gst/gst_basics.h"
#include "core/gst/gst_rates.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// 5,000,000 paise is ₹50,000.00. ewayNeeded compares strictly above it, so a bill of exactly
// ₹50,000.00 needs no e-way bill.
constexpr std::int64_t kEwayThresholdPaise = 5'000'000;

// Null both when the bill has no lines member and when that member is not an array, so callers
// treat the two cases alike as no lines.
const Array* linesOf(const Rec& bill) {
  const Value* lines = bill.data.find("lines");
  return lines ? lines->array() : nullptr;
}

// Only an explicit true counts; a missing flag or any other value leaves the bill intra-state.
bool isInter(const Rec& bill) {
  const Value* inter = bill.data.find("inter");
  return inter && inter->isTrue();
}

}  // namespace

std::optional<std::string> placeOfSupply(const Ledger& ledger, const Rec& bill) {
  // A pos stored on the bill wins over the party and the seller, whatever the inter flag says.
  if (auto pos = stateCodeOf(bill.data.find("pos"))) return pos;
  const std::string party = bill.s("party");
  // A party uid that finds no record, or a record with no state, falls through to the seller's
  // state.
  if (!party.empty())
    if (auto state = partyState(ledger.get(party))) return state;
  const Rec* book = ledger.get(bill.book);
  // The seller's own state can only be the place of supply of an intra-state bill. An inter bill
  // with no pos and no party state stays unknown, which the GSTR-1 checks report as missing.
  if (!isInter(bill) && book) return sellerState(book);
  return std::nullopt;
}

bool ewayable(const Rec& bill) {
  // A bill with no type counts as a sale.
  if (bill.s("type", "sale") != "sale") return false;
  if (const Array* lines = linesOf(bill))
    for (const Value& line : *lines)
      if (line.object() && !isService(*line.object())) return true;
  return false;
}

bool ewayNeeded(const Rec& bill) {
  // The cheap checks run first, so billTotals is only computed for an e-way-able bill that has no
  // ewb_no yet.
  return ewayable(bill) && bill.s("ewb_no").empty() &&
         billTotals(bill.data, 2).total > kEwayThresholdPaise;
}

bool einvoiceable(const Ledger& ledger, const Rec& bill) {
  const std::string type = bill.s("type", "sale");
  if (type != "sale" && type != "credit_note") return false;
  const std::string party = bill.s("party");
  const Rec* partyRec = party.empty() ? nullptr : ledger.get(party);
  // Only a non-empty GSTIN is required here, not a valid one.
  return partyRec && !partyRec->s("gstin").empty();
}

bool eDocumentsApply(const Ledger& ledger, const Rec& bill) {
  const Rec* book = ledger.get(bill.book);
  // Personal books, and books whose currency code is not INR, never get e-documents, whatever the
  // bill.
  if (!book || book->s("kind") == "personal" || ledger.currencyFor(bill.book).code != "INR")
    return false;
  return einvoiceable(ledger, bill) || ewayable(bill);
}

std::vector<GstLine> gstLines(const Rec& bill) {
  std::vector<GstLine> result;
  const Array* lines = linesOf(bill);
  if (!lines) return result;
  const bool inter = isInter(bill);
  for (const Value& value : *lines) {
    const Object* line = value.object();
    if (!line) continue;
    const LineCalc calc = calcLine(*line, 2);
    GstLine g;
    g.line = line;
    g.taxable = calc.taxable;
    // gross is qty × rate in paise, lifted to taxable if lower; e.g. qty 2 at rate 10.5 gives
    // toMinorD(21.0) = 2100 paise.
    g.gross = std::max(toMinorD(numberOf(*line, "qty") * numberOf(*line, "rate")), calc.taxable);
    g.rate = calc.rate;
    if (inter) {
      g.igst = calc.tax;
    } else {
      // The odd paisa goes to SGST: a tax of 1001 gives CGST 500 and SGST 501, so the two halves
      // always add back to the line's tax.
      g.cgst = calc.tax / 2;
      g.sgst = calc.tax - g.cgst;
    }
    result.push_back(g);
  }
  return result;
}

std::optional<std::string> taxHeadsProblem(const std::optional<std::string>& sellerState,
                                           const std::optional<std::string>& placeOfSupply,
                                           const std::vector<GstLine>& lines) {
  if (!sellerState || !placeOfSupply) return std::nullopt;
  if (*placeOfSupply != *sellerState) {
    if (std::any_of(lines.begin(), lines.end(),
                    [](const GstLine& g) { return g.cgst != 0 || g.sgst != 0; }))
      return t("Place of supply is another state, but CGST + SGST are charged");
  } else if (std::any_of(lines.begin(), lines.end(),
                         [](const GstLine& g) { return g.igst != 0; })) {
    return t("Place of supply is your own state, but IGST is charged");
  }
  return std::nullopt;
}

std::optional<std::string> negativeLineProblem(const Object& line) {
  // Zero passes; only a value below zero in either field gives the problem.
  if (numberOf(line, "qty") >= 0 && numberOf(line, "rate") >= 0) return std::nullopt;
  return t("Quantity and price cannot be below 0: enter a return as a credit note");
}

std::optional<std::string> hsnDigitsWarning(std::string_view hsn) {
  const bool digits =
      std::all_of(hsn.begin(), hsn.end(), [](char c) { return c >= '0' && c <= '9'; });
  // An empty code passes the digit test but fails on size. A code with any non-digit gets no
  // warning here: 12345 warns, while 1234 and 12a45 do not.
  if (!digits || (hsn.size() != 5 && hsn.size() != 7)) return std::nullopt;
  return t("HSN code should have 4, 6 or 8 digits");
}

std::vector<std::string> lineWarnings(const GstLine& line) {
  std::vector<std::string> warnings;
  const std::string name = textOf(*line.line, "name");
  if (auto hsn = hsnDigitsWarning(textOf(*line.line, "hsn")))
    warnings.push_back(name + ": " + *hsn);
  // Each text is prefixed with the line's name; rateWarning gives one only for a rate outside the
  // notified list.
  if (auto rate = rateWarning(line.rate)) warnings.push_back(name + ": " + *rate);
  return warnings;
}

}  // namespace vk
