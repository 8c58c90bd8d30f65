/*
 * Builds GST portal e-invoice JSON for bills and lists what would keep a bill from being accepted.
 * einvoiceOf gathers seller, buyer, items and totals. It cuts free text to the schema's limits
 * with portalText and leaves out optional contact fields that would not fit. einvoiceProblems runs
 * direct checks on the profile, customer, place of supply, bill number and HSN codes, then
 * schema-level ones. Only when all of those pass does it build the JSON and check it against the
 * schema. The edoc helpers are the shared pieces: file names, month codes, place checks and
 * de-duplicated messages.
 */
#include "core/gst/einvoice.h"

#include <algorithm>
#include <iterator>

#include "core/base/text.h"
#include "core/base/wide_sum.h"
#include "core/billing/bill_calc.h"
#include "core/gst/gst_basics.h"
#include "core/gst/gst_rates.h"
#include "core/gst/gst_rules.h"
#include "core/gst/portal_json.h"
#include "core/gst/portal_schema.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk {

using edoc::addCustomerPlaceProblems;
using edoc::addOnce;
using edoc::addSchemaBreaches;
using edoc::addSellerProblems;
using edoc::billParty;
using edoc::characterCount;
using edoc::partyGstin;
using edoc::pinOrZero;
using edoc::portalFileName;
using edoc::portalMonth;
using edoc::portalText;

namespace {

// This is counted by characterCount, so a city whose trimmed text has fewer than 3 characters
// counts as missing.
constexpr std::size_t kShortestCity = 3;

// The limits come from the e-invoice schema's rule for a dotted path such as "SellerDtls.LglNm".
const FieldRule& field(std::string_view path) {
  return portalField(PortalFile::EInvoice, path);
}

std::size_t longest(std::string_view path) {
  return field(path).maxLength;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string digitsOnly(std::string_view text) {
  std::string digits;
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits), isDigit);
  return digits;
}

bool cityMissing(std::string_view city) {
  return characterCount(trimmed(city)) < kShortestCity;
}

// A name or description the schema wants longer than what is left of it once cleaned.
bool tooShort(std::string_view path, std::string_view text) {
  const FieldRule& rule = field(path);
  // The length tested is that of the text after portalText has cleaned and cut it, which is what
  // the file would carry.
  return characterCount(portalText(text, rule.maxLength)) < rule.minLength;
}

// "… needs at least {n} characters" with the schema's minimum of the field.
std::string atLeast(std::string text, std::string_view path) {
  return replaceAll(std::move(text), "{n}", std::to_string(field(path).minLength));
}

// An optional field goes in only when the portal would take it: a phone of 14 digits or an
// email without a domain would cost the whole invoice.
void addIfValid(Object& details, std::string_view path, std::string value) {
  if (!fits(field(path), Value(value))) return;
  // The key written is the path's last segment: "SellerDtls.Ph" adds "Ph".
  details.append(Key(path.substr(path.rfind('.') + 1)), std::move(value));
}

Object sellerDetails(const Rec* book) {
  const Object& biz = bizOf(book);
  // A null book leaves the legal name as "". The state is "" when sellerState gives none, and the
  // PIN is whatever pinOrZero returns.
  Object seller{{"Gstin", sellerGstin(book)},
                {"LglNm", portalText(book ? book->s("name") : "", longest("SellerDtls.LglNm"))},
                {"Addr1", portalText(textOf(biz, "address"), longest("SellerDtls.Addr1"))},
                {"Loc", portalText(textOf(biz, "city"), longest("SellerDtls.Loc"))},
                {"Pin", pinOrZero(textOf(biz, "pin"))},
                {"Stcd", sellerState(book).value_or("")}};
  // Only the phone's digits are sent, so "12-34 5" becomes "12345". The field is then added only
  // if those digits fit the schema.
  addIfValid(seller, "SellerDtls.Ph", digitsOnly(textOf(biz, "phone")));
  addIfValid(seller, "SellerDtls.Em", trim(textOf(biz, "email")));
  return seller;
}

Object buyerDetails(const Ledger& ledger, const Rec& bill, const Rec* party) {
  const auto field = [party](Key key) { return party ? party->s(key) : std::string(); };
  // The buyer's state falls back to the place of supply when the party's state is unknown. With no
  // party the GSTIN is "" too.
  const std::string pos = placeOfSupply(ledger, bill).value_or("");
  Object buyer{{"Gstin", party ? partyGstin(*party) : ""},
               {"LglNm", portalText(field("name"), longest("BuyerDtls.LglNm"))},
               {"Pos", pos},
               {"Addr1", portalText(field("address"), longest("BuyerDtls.Addr1"))},
               // Both cities are cut to the seller's limit, the stricter of the two.
               {"Loc", portalText(field("city"), longest("SellerDtls.Loc"))},
               {"Pin", pinOrZero(field("pin"))},
               {"Stcd", partyState(party).value_or(pos)}};
  addIfValid(buyer, "BuyerDtls.Ph", digitsOnly(field("phone")));
  return buyer;
}

Object itemOf(const GstLine& g, std::size_t number) {
  const Object& line = *g.line;
  // Items are numbered from the caller's count. TotItemVal adds the taxable value and all three
  // tax heads in a WideSum.
  return Object{{"SlNo", std::to_string(number)},
                {"PrdDesc", portalText(textOf(line, "name"), longest("ItemList.PrdDesc"))},
                {"IsServc", isService(line) ? "Y" : "N"},
                {"HsnCd", textOf(line, "hsn")},
                {"Qty", quantity(numberOf(line, "qty"))},
                {"Unit", uqcOf(textOf(line, "unit"))},
                {"UnitPrice", roundedFor(field("ItemList.UnitPrice"), numberOf(line, "rate"))},
                {"TotAmt", rupees(g.gross)},
                {"Discount", rupees(clampedDifference(g.gross, g.taxable))},
                {"AssAmt", rupees(g.taxable)},
                {"GstRt", wholeOrDouble(g.rate)},
                {"IgstAmt", rupees(g.igst)},
                {"CgstAmt", rupees(g.cgst)},
                {"SgstAmt", rupees(g.sgst)},
                {"CesRt", 0},
                {"CesAmt", 0},
                {"TotItemVal", rupees((WideSum(g.taxable) + g.cgst + g.sgst + g.igst).value())}};
}

Object valueDetails(const BillTotals& totals) {
  // Cess, other charges and invoice-level discount are always written as 0.
  return Object{{"AssVal", rupees(totals.taxable)},
                {"CgstVal", rupees(totals.cgst)},
                {"SgstVal", rupees(totals.sgst)},
                {"IgstVal", rupees(totals.igst)},
                {"CesVal", 0},
                {"StCesVal", 0},
                {"Discount", 0},
                {"OthChrg", 0},
                {"RndOffAmt", rupees(totals.roundOff)},
                {"TotInvVal", rupees(totals.total)}};
}

// The buyer must be a registered business the portal can find and deliver to.
void addBuyerProblems(const Rec* party, std::vector<std::string>& problems) {
  // This returns at once without a valid GSTIN, so the customer's address, city and PIN are then
  // not checked.
  if (!party || !validGstin(party->s("gstin"))) {
    problems.push_back(t("The customer's GSTIN is missing or not valid"));
    return;
  }
  // Blanks alone count as no address: the file would carry an empty one the portal refuses.
  if (trimmed(party->s("address")).empty())
    problems.push_back(t("The customer's address is missing"));
  addCustomerPlaceProblems(*party, problems);
}

// What the schema asks beyond the checks above, where cleaning cannot help: names and
// descriptions too short to mean anything, tax heads that contradict the place of supply, and
// negative lines.
void addSchemaProblems(const Ledger& ledger, const Rec& bill, const Rec* party,
                       const std::vector<GstLine>& lines, std::vector<std::string>& problems) {
  const Rec* book = ledger.get(bill.book);
  // book is non-null here: einvoiceProblems returns before reaching this when addSellerProblems
  // finds no book.
  if (tooShort("SellerDtls.LglNm", book->s("name")))
    problems.push_back(
        atLeast(t("Your business name needs at least {n} characters (Business profile)"),
                "SellerDtls.LglNm"));
  // The customer's name is tested only when the GSTIN is valid, so an invalid GSTIN is reported
  // without a name problem beside it.
  if (party && validGstin(party->s("gstin")) && tooShort("BuyerDtls.LglNm", party->s("name")))
    problems.push_back(
        atLeast(t("The customer's name needs at least {n} characters: enter the legal name"),
                "BuyerDtls.LglNm"));
  if (auto mismatch = taxHeadsProblem(sellerState(book), placeOfSupply(ledger, bill), lines))
    problems.push_back(*mismatch);
  for (const GstLine& g : lines) {
    const std::string name = textOf(*g.line, "name");
    // addOnce stops two lines with the same name and the same fault from giving two identical
    // messages.
    if (tooShort("ItemList.PrdDesc", name))
      addOnce(problems,
              name + ": " +
                  atLeast(t("Description needs at least {n} characters"), "ItemList.PrdDesc"));
    if (auto negative = negativeLineProblem(*g.line)) addOnce(problems, name + ": " + *negative);
  }
}

}  // namespace

Object einvoiceOf(const Ledger& ledger, const Rec& bill) {
  const Rec* party = billParty(ledger, bill);
  Array items;
  std::size_t number = 0;
  // The pre-increment numbers the items 1, 2, 3 in gstLines order.
  for (const GstLine& g : gstLines(bill)) items.push_back(itemOf(g, ++number));
  // A bill without a type counts as a sale. Only "credit_note" gives the document type "CRN".
  const bool creditNote = bill.s("type", "sale") == "credit_note";
  Object invoice;
  // Sections are appended in the order they appear in the file.
  invoice.append("Version", "1.1");
  invoice.append(
      "TranDtls",
      Object{{"TaxSch", "GST"}, {"SupTyp", "B2B"}, {"RegRev", "N"}, {"IgstOnIntra", "N"}});
  invoice.append("DocDtls", Object{{"Typ", creditNote ? "CRN" : "INV"},
                                   {"No", bill.s("no")},
                                   {"Dt", dmy(bill.s("date"))}});
  invoice.append("SellerDtls", sellerDetails(ledger.get(bill.book)));
  invoice.append("BuyerDtls", buyerDetails(ledger, bill, party));
  invoice.append("ItemList", std::move(items));
  // Totals are always computed at 2 decimals, whatever the book currency's decimals.
  invoice.append("ValDtls", valueDetails(billTotals(bill.data, 2)));
  return invoice;
}

Value einvoiceJson(const Ledger& ledger, const std::vector<const Rec*>& bills) {
  Array invoices;
  invoices.reserve(bills.size());
  for (const Rec* bill : bills) invoices.push_back(einvoiceOf(ledger, *bill));
  return invoices;
}

std::vector<std::string> einvoiceProblems(const Ledger& ledger, const Rec& bill) {
  std::vector<std::string> problems;
  // With no book, "Book not found" is the only problem and nothing else is checked. Otherwise the
  // seller's problems are kept and checking goes on.
  if (!addSellerProblems(ledger.get(bill.book), true, problems)) return problems;
  const Rec* party = billParty(ledger, bill);
  const std::vector<GstLine> lines = gstLines(bill);
  addBuyerProblems(party, problems);
  if (!placeOfSupply(ledger, bill)) problems.push_back(t("Place of supply is missing"));
  if (!fits(field("DocDtls.No"), Value(bill.s("no"))))
    problems.push_back(
        t("Bill number: up to 16 letters, digits, / or -, not starting with 0, / or -"));
  for (const GstLine& g : lines)
    if (!fits(field("ItemList.HsnCd"), Value(textOf(*g.line, "hsn"))))
      problems.push_back(textOf(*g.line, "name") + ": " +
                         t("HSN / SAC code must be 4, 6 or 8 digits"));
  addSchemaProblems(ledger, bill, party, lines, problems);
  // The JSON is built and checked against the schema only when every earlier check passed. The
  // schema's messages therefore never pile onto problems already listed.
  if (problems.empty())
    addSchemaBreaches(PortalFile::EInvoice, einvoiceJson(ledger, {&bill}), problems);
  return problems;
}

std::vector<std::string> einvoiceWarnings(const Ledger&, const Rec& bill) {
  std::vector<std::string> warnings;
  // Warnings are separate from problems: each distinct rate message per line name is listed once.
  for (const GstLine& g : gstLines(bill))
    if (auto rate = rateWarning(g.rate)) addOnce(warnings, textOf(*g.line, "name") + ": " + *rate);
  return warnings;
}

std::string einvoiceFileName(std::string_view billNo) {
  // "A/1" gives "einvoice_A-1.json".
  return portalFileName("einvoice_", billNo);
}

std::string einvoiceMonthFileName(std::string_view sellerGstin, std::string_view month) {
  // The GSTIN and the month, as portalMonth writes it, are joined by "_" before cleaning.
  return portalFileName("einvoice_", std::string(sellerGstin) + "_" + portalMonth(month));
}

namespace edoc {

std::string portalFileName(std::string_view prefix, std::string_view stem) {
  std::string name(prefix);
  for (char c : stem) {
    // Control bytes and the characters /\:*?"<>| each become one "-". Every other byte, non-ASCII
    // ones included, passes through.
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    const bool reserved = std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    name += control || reserved ? '-' : c;
  }
  return name + ".json";
}

std::string portalMonth(std::string_view month) {
  // "YYYY-MM" becomes MMYYYY. Text of any other shape is returned unchanged.
  if (month.size() != 7 || month[4] != '-') return std::string(month);
  return std::string(month.substr(5, 2)) + std::string(month.substr(0, 4));
}

// Returns false only when the book is missing, and in that case replaces whatever the list held.
// True means the checks ran, whether or not they found problems. needsAddress decides whether a
// blank address is reported.
bool addSellerProblems(const Rec* book, bool needsAddress, std::vector<std::string>& problems) {
  if (!book) {
    problems.assign({t("Book not found")});
    return false;
  }
  const Object& biz = bizOf(book);
  if (!validGstin(sellerGstin(book)))
    problems.push_back(t("Your GSTIN is missing or not valid (Business profile)"));
  if (needsAddress && trimmed(textOf(biz, "address")).empty())
    problems.push_back(t("Your address is missing (Business profile)"));
  if (cityMissing(textOf(biz, "city")))
    problems.push_back(t("Your city is missing (Business profile)"));
  if (!_pin(textOf(biz, "pin")))
    problems.push_back(t("Your PIN code is missing (Business profile)"));
  if (!sellerState(book)) problems.push_back(t("Your state is missing (Business profile)"));
  return true;
}

void addCustomerPlaceProblems(const Rec& party, std::vector<std::string>& problems) {
  if (cityMissing(party.s("city"))) problems.push_back(t("The customer's city is missing"));
  if (!_pin(party.s("pin"))) problems.push_back(t("The customer's PIN code is missing"));
}

void addOnce(std::vector<std::string>& list, std::string text) {
  // Equal text is added only once, and the order of first addition is kept.
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

void addSchemaBreaches(PortalFile file, const Value& document, std::vector<std::string>& problems) {
  for (const SchemaBreach& breach : checkPortalFile(file, document))
    if (breach.kind != Breach::Unlisted) addOnce(problems, breachText(breach));
}

bool isDigits(std::string_view text) {
  // Returns false on empty text, where std::all_of alone would return true.
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

std::int64_t pinOrZero(std::string_view pin) {
  // Gives 0 when _pin returns none.
  return _pin(pin).value_or(0);
}

const Rec* billParty(const Ledger& ledger, const Rec& bill) {
  const std::string uid = bill.s("party");
  // An empty party id gives null without a lookup.
  return uid.empty() ? nullptr : ledger.get(uid);
}

std::string partyGstin(const Rec& party) {
  // The stored GSTIN goes into the file trimmed and in upper case.
  return upperAscii(trimmed(party.s("gstin")));
}

}  // namespace edoc
}  // namespace vk
