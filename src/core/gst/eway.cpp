/*
 * Builds the e-way bill bulk file from a bill, its book's business profile under "biz", its party,
 * its GST lines and totals, and the transport details under "trans", and lists what keeps a bill
 * from that file. Every text field's length limit comes from the portal schema table for
 * PortalFile::EwayBill, looked up by its "billLists..." path. ewayProblems runs the seller,
 * consignee, place of supply, HSN, transport and format checks in that order. Only when all of
 * them pass does it build the file for that one bill and check it against the schema. Warnings are
 * gathered per line, with repeats dropped.
 */
#include "core/gst/eway.h"

#include <charconv>

#include "core/base/text.h"
#include "core/base/wide_sum.h"
#include "core/billing/bill_calc.h"
#include "core/gst/einvoice.h"
#include "core/gst/gst_basics.h"
#include "core/gst/gst_rules.h"
#include "core/gst/portal_json.h"
#include "core/gst/portal_schema.h"
#include "core/gst/portal_text.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk {

using edoc::addCustomerPlaceProblems;
using edoc::addOnce;
using edoc::addSchemaBreaches;
using edoc::addSellerProblems;
using edoc::billParty;
using edoc::isDigits;
using edoc::partyGstin;
using edoc::pinOrZero;
using edoc::portalFileName;
using edoc::portalMonth;
using edoc::portalTextAsTyped;
using edoc::withoutQuoteMarks;

namespace {

// The inclusive upper limit for transDistance. A missing distance is checked as -1, so it fails
// the same range test as a negative one.
constexpr std::int64_t kLongestDistanceKm = 4000;
// The HSN length bounds that ewayHsn accepts: "1234" and "12345678" pass, while "123" and
// "123456789" fail.
constexpr std::size_t kShortestHsn = 4;
constexpr std::size_t kLongestHsn = 8;
// The mode written when the transport details give none. A mode equal to this also decides which
// transport fields are required and whether vehicleType is "R".
constexpr std::string_view kRoad = "1";

// Aborts nothing itself: it takes whatever rule portalField returns for the path, and callers read
// maxLength from it or pass it to fits.
const FieldRule& field(std::string_view path) {
  return portalField(PortalFile::EwayBill, path);
}

// A name, address or place as stored, cleaned of quote marks and cut to the field's length.
std::string asTyped(std::string_view text, std::string_view path) {
  return portalTextAsTyped(text, field(path).maxLength);
}

// A whole number with an optional sign; none for anything else, or one too large to hold.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  // " +42 " gives 42 and "-7" gives -7. "-", "4.5" and "" give none, because isDigits refuses an
  // empty or non-digit rest. A digit run too long for int64 makes from_chars report an error,
  // which also gives none.
  text = trimmed(text);
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  std::int64_t n = 0;
  if (!isDigits(text) ||
      std::from_chars(text.data(), text.data() + text.size(), n).ec != std::errc())
    return std::nullopt;
  return negative ? -n : n;
}

// HSN codes and state codes go to this portal as integers; 0 stands for none.
std::int64_t integerOrZero(std::string_view text) {
  const std::string_view digits = trimmed(text);
  // No sign is accepted here, because isDigits is checked before wholeNumber: "-5" gives 0, " 26 "
  // gives 26, and an over-long digit run gives 0.
  return isDigits(digits) ? wholeNumber(digits).value_or(0) : 0;
}

// A place with no state code is written as 0, the same as an unreadable one.
std::int64_t stateNumber(const std::optional<std::string>& code) {
  return code ? integerOrZero(*code) : 0;
}

// "Shop 4\r\nMG Road" becomes "Shop 4, MG Road". A lone '\r' or '\n' each become ", ", so an empty
// line between two others gives ", , ".
std::string lineBreaksAsCommas(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Skipping the '\r' of a CRLF pair lets the '\n' after it write the single comma.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // one break, not two
    if (c == '\n' || c == '\r')
      out += ", ";
    else
      out += c;
  }
  return out;
}

// Uses the bill's own "inter" flag rather than comparing states. A missing or non-true value means
// intra-state tax heads.
bool interState(const Rec& bill) {
  const Value* inter = bill.data.find("inter");
  return inter && inter->isTrue();
}

// Returning a reference needs an object that outlives the call, so a bill without a "trans" object
// gets the function-local static empty one.
const Object& transportOf(const Rec& bill) {
  static const Object kNone;
  const Value* trans = bill.data.find("trans");
  return trans && trans->object() ? *trans->object() : kNone;
}

// Road unless the transport details say otherwise.
std::string transportMode(const Object& trans) {
  // The mode is trimmed, so a mode typed as blanks alone also falls back to road.
  std::string mode = trim(textOf(trans, "mode"));
  return mode.empty() ? std::string(kRoad) : mode;
}

// A missing or non-integer distance gives none. ewayOf writes that as "0", while
// addTransportProblems treats it as -1.
std::optional<std::int64_t> distanceKm(const Object& trans) {
  return wholeNumber(textOf(trans, "distance"));
}

// "hr 26-ab 1234" -> "HR26AB1234": the portal takes letters and digits only.
std::string vehicleNumber(const Object& trans) {
  std::string number;
  // Non-ASCII characters are dropped as well, since only A-Z and 0-9 survive after upper-casing.
  for (char c : upperAscii(textOf(trans, "vehicle")))
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) number += c;
  return number;
}

// An empty date stays empty. Any other text goes through dmy, which returns unparsable text
// unchanged.
std::string transportDocDate(const Object& trans) {
  const std::string date = textOf(trans, "doc_date");
  return date.empty() ? "" : dmy(date);
}

// The HSN of the first line of goods, or of the first line when all are services.
std::int64_t mainHsnCode(const std::vector<GstLine>& lines) {
  for (const GstLine& g : lines)
    if (!isService(*g.line)) return integerOrZero(textOf(*g.line, "hsn"));
  return lines.empty() ? 0 : integerOrZero(textOf(*lines.front().line, "hsn"));
}

// Transporter IDs are typed by hand; blanks around one are no part of it.
std::string transporterId(const Object& trans) {
  return upperAscii(trim(textOf(trans, "transporter_id")));
}

// Quote marks are removed but the text is never cut. Its length is checked in
// addTransportFormatProblems instead.
std::string transportDocNo(const Object& trans) {
  return withoutQuoteMarks(textOf(trans, "doc_no"));
}

// number is the 1-based position ewayOf passes in. For an intra-state 18% line, half is 9, which
// is written as both sgstRate and cgstRate, and igstRate is 0. For an inter-state line the whole
// 18 goes to igstRate and both halves are 0. The same cleaned name fills productName and
// productDesc.
Object itemOf(const GstLine& g, std::size_t number, bool inter) {
  const Object& line = *g.line;
  const std::string name = asTyped(textOf(line, "name"), "billLists.itemList.productName");
  const Value half = inter ? Value(0) : wholeOrDouble(g.rate / 2);
  return Object{{"itemNo", std::int64_t(number)},
                {"productName", name},
                {"productDesc", name},
                {"hsnCode", integerOrZero(textOf(line, "hsn"))},
                {"quantity", quantity(numberOf(line, "qty"))},
                {"qtyUnit", uqcOf(textOf(line, "unit"))},
                {"taxableAmount", rupees(g.taxable)},
                {"sgstRate", half},
                {"cgstRate", half},
                {"igstRate", inter ? wholeOrDouble(g.rate) : Value(0)},
                {"cessRate", 0},
                {"cessNonAdvol", 0}};
}

void addTransportProblems(const Object& trans, std::vector<std::string>& problems) {
  // Examples: 0 passes (the portal works the distance out), 4000 passes, 4001 fails, and a blank
  // distance becomes -1 and fails.
  const std::int64_t distance = distanceKm(trans).value_or(-1);
  if (distance < 0 || distance > kLongestDistanceKm)
    problems.push_back(
        t("Distance: 0 to 4000 km (0 = let the portal work it out from the PIN codes)"));
  // A road move needs a vehicle number or a transporter ID. Any other mode needs the transport
  // document number instead.
  if (transportMode(trans) == kRoad) {
    // A vehicle typed as dashes and blanks only would reach the file as an empty number.
    if (vehicleNumber(trans).empty() && trimmed(textOf(trans, "transporter_id")).empty())
      problems.push_back(t("Enter the vehicle number, or the transporter ID"));
  } else if (trimmed(textOf(trans, "doc_no")).empty()) {
    problems.push_back(
        t("Enter the transport document number (RR / airway bill / bill of lading)"));
  }
}

// What the format asks of the transport details beyond the checks above. A number cannot be cut
// or guessed, so each of these is for the user to correct.
void addTransportFormatProblems(const Object& trans, std::vector<std::string>& problems) {
  // The limit in the message is read from the same schema rule that fits checks, so the two cannot
  // disagree.
  if (!fits(field("billLists.transDocNo"), Value(transportDocNo(trans))))
    problems.push_back(replaceAll(t("Transport document number: at most {n} characters"), "{n}",
                                  std::to_string(field("billLists.transDocNo").maxLength)));
  if (!fits(field("billLists.vehicleNo"), Value(vehicleNumber(trans))))
    problems.push_back(t("Vehicle number: check it against the number plate (like HR26AB1234)"));
  if (!fits(field("billLists.transporterId"), Value(transporterId(trans))))
    problems.push_back(t("Transporter ID: the transporter's 15-character GSTIN or enrolment ID"));
}

// Beyond the checks above, where cleaning cannot help: a bill number the format refuses, tax
// heads that contradict the place of supply, and negative lines.
void addFormatProblems(const Ledger& ledger, const Rec& bill, const std::vector<GstLine>& lines,
                       std::vector<std::string>& problems) {
  // The bill number is checked exactly as stored, because ewayOf writes it uncleaned.
  if (!fits(field("billLists.docNo"), Value(bill.s("no"))))
    problems.push_back(t("Bill number: up to 16 letters, digits, / or -"));
  // taxHeadsProblem gets the seller's state, the place of supply and the lines, and any message it
  // returns is added unchanged.
  if (auto mismatch =
          taxHeadsProblem(sellerState(ledger.get(bill.book)), placeOfSupply(ledger, bill), lines))
    problems.push_back(*mismatch);
  // addOnce collapses the same problem on two lines that share a name into one entry.
  for (const GstLine& g : lines)
    if (auto negative = negativeLineProblem(*g.line))
      addOnce(problems, textOf(*g.line, "name") + ": " + *negative);
  addTransportFormatProblems(transportOf(bill), problems);
}

void addConsigneeProblems(const Rec* party, std::vector<std::string>& problems) {
  // With no party there is nothing more to check about the consignee, so this one problem is added
  // and the function returns.
  if (!party) {
    problems.push_back(t("Choose the customer — goods are sent to someone"));
    return;
  }
  const std::string gstin = partyGstin(*party);
  // An empty GSTIN passes this check, so a party without a GSTIN can still be the consignee.
  if (!gstin.empty() && !validGstin(gstin))
    problems.push_back(t("The customer's GSTIN is not valid"));
  addCustomerPlaceProblems(*party, problems);
}

// 4 to 8 digits, and not all zeros: the file writes the code as a number, where 0 means none.
bool ewayHsn(std::string_view hsn) {
  // "0000" is refused because integerOrZero would write it as 0, which the file reads as no code.
  return isDigits(hsn) && hsn.size() >= kShortestHsn && hsn.size() <= kLongestHsn &&
         hsn.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

Object ewayOf(const Ledger& ledger, const Rec& bill) {
  const Rec* book = ledger.get(bill.book);
  const Object& biz = bizOf(book);
  const Rec* party = billParty(ledger, bill);
  // Lets every customer field fall back to empty text for a cash bill.
  const auto partyField = [party](Key key) { return party ? party->s(key) : std::string(); };
  const std::string buyerGstin = party ? partyGstin(*party) : "";
  const std::vector<GstLine> lines = gstLines(bill);
  const BillTotals totals = billTotals(bill.data, 2);
  const Object& trans = transportOf(bill);
  const std::string mode = transportMode(trans);
  const std::int64_t fromState = stateNumber(sellerState(book));
  // toStateCode follows the place of supply. The buyer's own state, when known, goes to
  // actualToStateCode: with place of supply 29 and buyer state 27, the file writes 29 and 27.
  const std::int64_t toState = stateNumber(placeOfSupply(ledger, bill));
  const std::optional<std::string> buyerState = partyState(party);
  const bool inter = interState(bill);

  Array items;
  std::size_t number = 0;
  // The pre-increment numbers the items 1, 2, 3 and so on.
  for (const GstLine& g : lines) items.push_back(itemOf(g, ++number, inter));

  Object entry;
  entry.append("genMode", "Excel");
  entry.append("userGstin", sellerGstin(book));
  entry.append("supplyType", "O");
  entry.append("subSupplyType", 1);
  entry.append("subSupplyDesc", "");
  // Without any tax the document is a bill of supply.
  entry.append("docType",
               (WideSum(totals.cgst) + totals.sgst + totals.igst).isPositive() ? "INV" : "BIL");
  entry.append("docNo", bill.s("no"));
  entry.append("docDate", dmy(bill.s("date")));
  entry.append("transType", 1);
  entry.append("fromGstin", sellerGstin(book));
  entry.append("fromTrdName", asTyped(book ? book->s("name") : "", "billLists.fromTrdName"));
  entry.append("fromAddr1",
               asTyped(lineBreaksAsCommas(textOf(biz, "address")), "billLists.fromAddr1"));
  entry.append("fromAddr2", "");
  entry.append("fromPlace", asTyped(textOf(biz, "city"), "billLists.fromPlace"));
  entry.append("fromPincode", pinOrZero(textOf(biz, "pin")));
  entry.append("fromStateCode", fromState);
  entry.append("actualFromStateCode", fromState);
  // An empty buyer GSTIN, which includes a cash bill, writes "URP" in its place.
  entry.append("toGstin", buyerGstin.empty() ? "URP" : buyerGstin);
  entry.append("toTrdName", asTyped(partyField("name"), "billLists.toTrdName"));
  entry.append("toAddr1", asTyped(lineBreaksAsCommas(partyField("address")), "billLists.toAddr1"));
  entry.append("toAddr2", "");
  entry.append("toPlace", asTyped(partyField("city"), "billLists.toPlace"));
  entry.append("toPincode", pinOrZero(partyField("pin")));
  entry.append("toStateCode", toState);
  entry.append("actualToStateCode", buyerState ? stateNumber(buyerState) : toState);
  entry.append("totalValue", rupees(totals.taxable));
  entry.append("cgstValue", rupees(totals.cgst));
  entry.append("sgstValue", rupees(totals.sgst));
  entry.append("igstValue", rupees(totals.igst));
  entry.append("cessValue", 0);
  entry.append("cessNonAdvolValue", 0);
  // The bill's round-off is written in otherValue.
  entry.append("otherValue", rupees(totals.roundOff));
  entry.append("totInvValue", rupees(totals.total));
  entry.append("transMode", mode);
  // The portal field takes text, so the distance is written as a decimal string, and a missing
  // distance becomes "0".
  entry.append("transDistance", std::to_string(distanceKm(trans).value_or(0)));
  entry.append("transporterName",
               asTyped(textOf(trans, "transporter_name"), "billLists.transporterName"));
  entry.append("transporterId", transporterId(trans));
  entry.append("transDocNo", transportDocNo(trans));
  entry.append("transDocDate", transportDocDate(trans));
  entry.append("vehicleNo", vehicleNumber(trans));
  entry.append("vehicleType", mode == kRoad ? "R" : "");
  entry.append("mainHsnCode", mainHsnCode(lines));
  entry.append("itemList", std::move(items));
  return entry;
}

// Every pointer is dereferenced, so each must be non-null. The entries keep the order of bills.
Value ewayJson(const Ledger& ledger, const std::vector<const Rec*>& bills) {
  Array entries;
  entries.reserve(bills.size());
  for (const Rec* bill : bills) entries.push_back(ewayOf(ledger, *bill));
  return Object{{"version", "1.0.0421"}, {"billLists", std::move(entries)}};
}

std::vector<std::string> ewayProblems(const Ledger& ledger, const Rec& bill) {
  std::vector<std::string> problems;
  // false is passed because the e-way bill does not require the seller's address. A missing book
  // stops the checks with just the seller list.
  if (!addSellerProblems(ledger.get(bill.book), false, problems)) return problems;
  addConsigneeProblems(billParty(ledger, bill), problems);
  if (!placeOfSupply(ledger, bill)) problems.push_back(t("Place of supply is missing"));
  const std::vector<GstLine> lines = gstLines(bill);
  for (const GstLine& g : lines)
    if (!ewayHsn(textOf(*g.line, "hsn")))
      problems.push_back(textOf(*g.line, "name") + ": " + t("HSN code is missing"));
  addTransportProblems(transportOf(bill), problems);
  addFormatProblems(ledger, bill, lines, problems);
  // The schema check builds the file for this bill alone and runs only after every earlier check
  // passed.
  if (problems.empty())
    addSchemaBreaches(PortalFile::EwayBill, ewayJson(ledger, {&bill}), problems);
  return problems;
}

// The ledger is not consulted. Each line's warnings are added once, in line order.
std::vector<std::string> ewayWarnings(const Ledger&, const Rec& bill) {
  std::vector<std::string> warnings;
  for (const GstLine& g : gstLines(bill))
    for (std::string& warning : lineWarnings(g)) addOnce(warnings, std::move(warning));
  return warnings;
}

// "INV/0012" gives "ewaybill_INV-0012.json", because portalFileName replaces the path separator.
std::string ewayFileName(std::string_view billNo) {
  return portalFileName("ewaybill_", billNo);
}

std::string ewayMonthFileName(std::string_view sellerGstin, std::string_view month) {
  // Seller GSTIN and month "2026-10" give "ewaybill_<GSTIN>_102026.json".
  return portalFileName("ewaybill_", std::string(sellerGstin) + "_" + portalMonth(month));
}

}  // namespace vk
