/*
 * Holds the pieces shared by the bill, statement and report layouts, which turn records into
 * layout Blocks and strings. billFacts gathers from the Ledger what one bill needs: book, party,
 * currency, totals, paid, tax, seller GSTIN, UPI ID and title. billPaymentText turns those facts
 * into a UPI text, but only for rupee sales. Every visible label passes through a LabelLookup over
 * the translated pairs.
 */
#include "documents/document_parts.h"

#include <cmath>

#include "core/base/json.h"
#include "core/base/text.h"
#include "core/gst/gst_basics.h"
#include "core/money/money.h"
#include "core/print/uri_encoding.h"
#include "core/store/ledger.h"

namespace vk::pdf {

namespace {

constexpr double kKvGap = 4;  // keeps a long label off its value

}  // namespace

std::string LabelLookup::operator()(std::string_view english) const {
  // A linear scan in which the first pair with a matching key wins.
  for (const auto& [key, text] : labels_)
    if (key == english) return text;
  return std::string(english);
}

std::string _d(std::string_view ymd) {
  return dmy(ymd, "-");
}

std::string _cityPin(const Object& profile) {
  std::string line;
  for (const char* key : {"city", "pin"}) {
    const std::string value = textOf(profile, key);
    // The blank test uses the trimmed value, but the value joined is untrimmed.
    if (trimmed(value).empty()) continue;
    if (!line.empty()) line += " - ";
    line += value;
  }
  return line;
}

Block kv(std::string label, std::string value, TextStyle style) {
  return Row{{
      Cell{Width::share(), {Text{std::move(label), style}}},
      Cell{Width::fixed(kKvGap), {}},
      Cell{Width::content(), {Text{std::move(value), style, Align::Right}}},
  }};
}

std::vector<Block> _header(const Rec& book, std::string title, std::string subtitle) {
  const Object& biz = bizOf(&book);
  std::string contact;
  auto add = [&](const std::string& part) {
    if (trimmed(part).empty()) return;
    if (!contact.empty()) contact += "  ·  ";
    contact += part;
  };
  add(textOf(biz, "phone"));
  add(replaceAll(textOf(biz, "address"), "\n", ", "));  // the contact line is one line
  // The GSTIN is prefixed only when the text is non-empty; add then drops it if it is blank.
  if (const std::string gstin = textOf(biz, "gstin"); !gstin.empty()) add("GSTIN " + gstin);

  std::vector<Block> blocks;
  blocks.emplace_back(Text{book.s("name"), {20, true, kAccent}});
  if (!contact.empty()) blocks.emplace_back(Text{contact, {9, false, kMuted}});
  blocks.emplace_back(Gap{10});
  blocks.emplace_back(Text{std::move(title), {14, true}});
  blocks.emplace_back(Text{std::move(subtitle), {9, false, kMuted}});
  blocks.emplace_back(Gap{10});
  return blocks;
}

std::string gstRateText(double rate) {
  // 18.0 equals its truncation and prints "18%"; 12.5 goes through formatDouble.
  if (rate == std::trunc(rate)) return std::to_string(static_cast<std::int64_t>(rate)) + "%";
  return formatDouble(rate) + "%";
}

std::string upiPaymentText(std::string_view upiId, std::string_view payee, std::int64_t amount,
                           std::optional<std::string_view> note) {
  std::string text = "upi://pay?pa=" + encodeUriComponent(upiId) +
                     "&pn=" + encodeUriComponent(payee) + "&am=" + minorToStr(amount, 2) +
                     "&cu=INR";
  if (note) text += "&tn=" + encodeUriComponent(*note);
  return text;
}

std::optional<BillFacts> billFacts(const Ledger& ledger, const Rec& bill,
                                   const LabelLookup& label) {
  BillFacts facts;
  facts.book = ledger.get(bill.book);
  // Without the bill's book nothing can be printed; a bill without a party keeps party as nullptr.
  if (!facts.book) return std::nullopt;
  if (const std::string party = bill.s("party"); !party.empty()) facts.party = ledger.get(party);
  facts.currency = &ledger.currencyFor(bill.book);
  facts.type = bill.s("type");
  if (facts.type.empty()) facts.type = "sale";
  // Totals and paid are computed at the currency's decimals, so they share one minor unit.
  facts.totals = billTotals(bill.data, facts.currency->decimals);
  facts.paid = toMinor(bill.data.find("paid"), facts.currency->decimals);
  facts.tax = facts.totals.cgst + facts.totals.sgst + facts.totals.igst;
  facts.sellerGstin = sellerGstin(facts.book);
  facts.upiId = trim(textOf(bizOf(facts.book), "upi"));
  // Purchase and credit note are chosen by type alone. A sale becomes a tax invoice only with a
  // seller GSTIN and tax above 0, so a GSTIN holder whose lines are all 0% gets "Bill of supply".
  if (facts.type == "purchase")
    facts.title = label("Purchase bill");
  else if (facts.type == "credit_note")
    facts.title = label("Credit note");
  else if (!facts.sellerGstin.empty() && facts.tax > 0)
    facts.title = label("Tax invoice");
  else
    facts.title = label("Bill of supply");
  return facts;
}

std::optional<std::string> billPaymentText(const BillFacts& facts, const Rec& bill,
                                           std::int64_t amount) {
  // Any failing condition returns none, and the invoice then shows no payment QR.
  if (facts.type != "sale" || amount <= 0 || facts.upiId.empty() || facts.currency->code != "INR")
    return std::nullopt;
  return upiPaymentText(facts.upiId, facts.book->s("name"), amount, bill.s("no"));
}

}  // namespace vk::pdf
