#include "core/gst/einvoice.h"

#include <algorithm>
#include <iterator>

#include "core/base/text.h"
#include "core/base/wide_sum.h"
#include "core/billing/bill_calc.h"
#include "core/gst/gst_basics.h"
#include "core/gst/gst_rules.h"
#include "core/gst/portal_json.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk {

using edoc::addCustomerPlaceProblems;
using edoc::addSellerProblems;
using edoc::billParty;
using edoc::isDigits;
using edoc::partyGstin;
using edoc::pinOrZero;
using edoc::portalFileName;
using edoc::portalMonth;
using edoc::tidy;

namespace {

constexpr std::size_t kNameLength = 100;
constexpr std::size_t kAddressLength = 100;
constexpr std::size_t kCityLength = 50;
constexpr std::size_t kShortestCity = 3;
constexpr std::size_t kShortestPhone = 6;
constexpr std::size_t kLongestBillNo = 16;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isLetterOrDigit(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A byte that continues a UTF-8 character rather than starting one.
bool continuesCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t characterCount(std::string_view text) {
  return std::size_t(
      std::count_if(text.begin(), text.end(), [](char c) { return !continuesCharacter(c); }));
}

std::string firstCharacters(std::string text, std::size_t n) {
  std::size_t started = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuesCharacter(text[i])) continue;
    if (started++ == n) {
      text.resize(i);
      break;
    }
  }
  return text;
}

std::string digitsOnly(std::string_view text) {
  std::string digits;
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits), isDigit);
  return digits;
}

bool cityMissing(std::string_view city) {
  return characterCount(trimmed(city)) < kShortestCity;
}

// Letters, digits, "/" and "-", at most 16, not starting with 0, "/" or "-".
bool portalBillNo(std::string_view no) {
  if (no.empty() || no.size() > kLongestBillNo) return false;
  if (!isLetterOrDigit(no[0]) || no[0] == '0') return false;
  return std::all_of(no.begin(), no.end(),
                     [](char c) { return isLetterOrDigit(c) || c == '/' || c == '-'; });
}

bool einvoiceHsn(std::string_view hsn) {
  return isDigits(hsn) && (hsn.size() == 4 || hsn.size() == 6 || hsn.size() == 8);
}

// Phone numbers go to the portal as digits only, and only when there are enough to dial.
void addPhone(Object& details, std::string_view phone) {
  std::string digits = digitsOnly(phone);
  if (digits.size() >= kShortestPhone) details.append("Ph", std::move(digits));
}

Object sellerDetails(const Rec* book) {
  const Object& biz = bizOf(book);
  Object seller{{"Gstin", sellerGstin(book)},
                {"LglNm", tidy(book ? book->s("name") : "", kNameLength)},
                {"Addr1", tidy(textOf(biz, "address"), kAddressLength)},
                {"Loc", tidy(textOf(biz, "city"), kCityLength)},
                {"Pin", pinOrZero(textOf(biz, "pin"))},
                {"Stcd", sellerState(book).value_or("")}};
  addPhone(seller, textOf(biz, "phone"));
  std::string email = textOf(biz, "email");
  if (email.find('@') != std::string::npos) seller.append("Em", std::move(email));
  return seller;
}

Object buyerDetails(const Ledger& ledger, const Rec& bill, const Rec* party) {
  const auto field = [party](Key key) { return party ? party->s(key) : std::string(); };
  const std::string pos = placeOfSupply(ledger, bill).value_or("");
  Object buyer{{"Gstin", party ? partyGstin(*party) : ""},
               {"LglNm", tidy(field("name"), kNameLength)},
               {"Pos", pos},
               {"Addr1", tidy(field("address"), kAddressLength)},
               {"Loc", tidy(field("city"), kCityLength)},
               {"Pin", pinOrZero(field("pin"))},
               {"Stcd", partyState(party).value_or(pos)}};
  addPhone(buyer, field("phone"));
  return buyer;
}

Object itemOf(const GstLine& g, std::size_t number) {
  const Object& line = *g.line;
  return Object{{"SlNo", std::to_string(number)},
                {"PrdDesc", textOf(line, "name")},
                {"IsServc", isService(line) ? "Y" : "N"},
                {"HsnCd", textOf(line, "hsn")},
                {"Qty", quantity(numberOf(line, "qty"))},
                {"Unit", uqcOf(textOf(line, "unit"))},
                {"UnitPrice", numberOf(line, "rate")},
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
  if (!party || !validGstin(party->s("gstin"))) {
    problems.push_back(t("The customer's GSTIN is missing or not valid"));
    return;
  }
  // Blanks alone count as no address: the file would carry an empty one the portal refuses.
  if (trimmed(party->s("address")).empty())
    problems.push_back(t("The customer's address is missing"));
  addCustomerPlaceProblems(*party, problems);
}

}  // namespace

Object einvoiceOf(const Ledger& ledger, const Rec& bill) {
  const Rec* party = billParty(ledger, bill);
  Array items;
  std::size_t number = 0;
  for (const GstLine& g : gstLines(bill)) items.push_back(itemOf(g, ++number));
  const bool creditNote = bill.s("type", "sale") == "credit_note";
  Object invoice;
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
  if (!addSellerProblems(ledger.get(bill.book), true, problems)) return problems;
  addBuyerProblems(billParty(ledger, bill), problems);
  if (!placeOfSupply(ledger, bill)) problems.push_back(t("Place of supply is missing"));
  if (!portalBillNo(bill.s("no")))
    problems.push_back(
        t("Bill number: up to 16 letters, digits, / or -, not starting with 0, / or -"));
  for (const GstLine& g : gstLines(bill))
    if (!einvoiceHsn(textOf(*g.line, "hsn")))
      problems.push_back(textOf(*g.line, "name") + ": " +
                         t("HSN / SAC code must be 4, 6 or 8 digits"));
  return problems;
}

std::string einvoiceFileName(std::string_view billNo) {
  return portalFileName("einvoice_", billNo);
}

std::string einvoiceMonthFileName(std::string_view sellerGstin, std::string_view month) {
  return portalFileName("einvoice_", std::string(sellerGstin) + "_" + portalMonth(month));
}

namespace edoc {

std::string tidy(std::string_view text, std::size_t n) {
  return firstCharacters(squeezed(text), n);
}

std::string portalFileName(std::string_view prefix, std::string_view stem) {
  std::string name(prefix);
  for (char c : stem) {
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    const bool reserved = std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    name += control || reserved ? '-' : c;
  }
  return name + ".json";
}

std::string portalMonth(std::string_view month) {
  if (month.size() != 7 || month[4] != '-') return std::string(month);
  return std::string(month.substr(5, 2)) + std::string(month.substr(0, 4));
}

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

bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

std::int64_t pinOrZero(std::string_view pin) {
  return _pin(pin).value_or(0);
}

const Rec* billParty(const Ledger& ledger, const Rec& bill) {
  const std::string uid = bill.s("party");
  return uid.empty() ? nullptr : ledger.get(uid);
}

std::string partyGstin(const Rec& party) {
  return upperAscii(trimmed(party.s("gstin")));
}

}  // namespace edoc
}  // namespace vk
