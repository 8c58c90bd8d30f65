/*
 * Lays out a bill as an A4 pdf::Document and renders it. billDocument gets BillFacts and wraps
 * them, with the ledger, bill and label lookup, in an Invoice. It then stacks blocks top to
 * bottom: letterhead, optional e-invoice and e-way references, buyer, line table, two-column
 * summary, optional UPI QR and signature lines. Every part reads through the Invoice, so all
 * amounts use the bill's currency. billPdf reports a failure when the book is missing and
 * otherwise renders the document.
 */
#include "documents/invoice_pdf.h"

#include "core/base/text.h"
#include "core/gst/gst_basics.h"
#include "core/gst/gst_rules.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

using namespace pdf;

constexpr double kMargin = 26;
constexpr double kTableText = 8.5;
// Width of the right-hand totals column; the summary's left side takes the rest.
constexpr double kSummaryColumn = 190;
constexpr double kEDocumentQr = 78;
constexpr double kPaymentQr = 84;

// Everything the invoice's parts read.
struct Invoice {
  // References only: an Invoice must not outlive the ledger, bill, facts and labels it was built
  // from.
  const Ledger& ledger;
  const Rec& bill;
  const BillFacts& facts;
  const LabelLookup& label;

  const Object& biz() const { return bizOf(facts.book); }
  bool inter() const {
    const Value* value = bill.data.find("inter");
    // Only a stored true makes the bill inter-state; a missing value or any other value means
    // intra-state.
    return value && value->isTrue();
  }
  std::string amount(std::int64_t minor, bool symbol = true) const {
    // With symbol false, table cells show the bare number; the totals column passes true.
    return money(minor, *facts.currency, {.signedAmount = false, .symbol = symbol});
  }
  // Negative when more was paid than the total; callers act only on a balance above 0.
  std::int64_t balance() const { return facts.totals.total - facts.paid; }
};

void addLine(std::vector<Block>& blocks, const std::string& text, TextStyle style) {
  // Blank lines are skipped, but a line that is kept keeps its spaces.
  if (!trimmed(text).empty()) blocks.push_back(Text{text, style});
}

Block letterhead(const Invoice& in) {
  const Object& biz = in.biz();
  std::vector<Block> seller;
  seller.push_back(Text{in.facts.book->s("name"), {18, true, kAccent}});
  // Each of address, city-PIN, phone and email is left out when blank, so no empty rows appear.
  for (const std::string& line :
       {textOf(biz, "address"), _cityPin(biz), textOf(biz, "phone"), textOf(biz, "email")})
    addLine(seller, line, {9});
  if (!in.facts.sellerGstin.empty())
    seller.push_back(Text{"GSTIN: " + in.facts.sellerGstin, {9, true}});

  const auto right = [](std::string text) { return Text{std::move(text), {10}, Align::Right}; };
  std::vector<Block> numbers;
  // Only ASCII letters are uppercased, so a translated title in Devanagari prints unchanged.
  numbers.push_back(Text{upperAscii(in.facts.title), {14, true}, Align::Right});
  numbers.push_back(right(in.label("No.") + " " + in.bill.s("no")));
  numbers.push_back(right(in.label("Date") + " " + _d(in.bill.s("date"))));
  if (const std::string due = in.bill.s("due"); !due.empty())
    numbers.push_back(right(in.label("Due date") + " " + _d(due)));
  if (const std::string ref = in.bill.s("ref"); !ref.empty())
    numbers.push_back(right(in.label("Against") + " " + ref));

  return Row{{Cell{Width::share(), std::move(seller)}, Cell{Width::content(), std::move(numbers)}}};
}

// The e-invoice and e-way bill references, with the signed QR code when there is an IRN.
std::optional<Block> eDocuments(const Invoice& in) {
  const Rec& bill = in.bill;
  const std::string irn = bill.s("irn"), ewbNo = bill.s("ewb_no");
  // With neither reference there is no block, and billDocument adds no gap for it.
  if (irn.empty() && ewbNo.empty()) return std::nullopt;

  const TextStyle small{7.5};
  std::vector<Block> lines;
  if (!irn.empty()) lines.push_back(Text{"IRN: " + irn, small});
  if (const std::string ackNo = bill.s("ack_no"); !ackNo.empty()) {
    std::string line = "Ack No: " + ackNo;
    // The ack date is only appended to the ack number line, so without ack_no it is not shown.
    if (const std::string ackDt = bill.s("ack_dt"); !ackDt.empty()) line += "   Ack Date: " + ackDt;
    lines.push_back(Text{line, small});
  }
  if (!ewbNo.empty()) {
    std::string line = in.label("E-way bill") + ": " + ewbNo;
    if (const std::string dt = bill.s("ewb_dt"); !dt.empty()) line += "  ·  " + dt;
    if (const std::string valid = bill.s("ewb_valid"); !valid.empty())
      line += "  ·  " + in.label("valid till") + " " + valid;
    lines.push_back(Text{line, small});
  }

  Row row{{Cell{Width::share(), std::move(lines)}}};
  if (!irn.empty()) {
    const std::string signedQr = bill.s("signed_qr");
    // Signed QR texts run to a thousand characters and more: the lowest level keeps the
    // squares large enough to print.
    row.cells.push_back(
        Cell{Width::fixed(kEDocumentQr),
             {Qr{signedQr.empty() ? irn : signedQr, kEDocumentQr, Align::Right, QrLevel::Low}}});
  }
  return Block(std::move(row));
}

std::string placeOfSupplyText(const Invoice& in) {
  const auto state = placeOfSupply(in.ledger, in.bill);
  // The stored "pos" text is used when no state can be resolved, or for an intra-state bill
  // without a seller GSTIN; otherwise the state's label is shown.
  if (!state || (!in.inter() && in.facts.sellerGstin.empty())) return in.bill.s("pos");
  return stateLabel(*state);
}

void buyer(const Invoice& in, std::vector<Block>& body) {
  body.push_back(
      Text{in.label(in.facts.type == "purchase" ? "Supplier" : "Bill to"), {9, false, kMuted}});
  const Rec* party = in.facts.party;
  body.push_back(Text{party ? party->s("name") : in.label("Cash sale"), {12, true}});
  if (party) {
    for (const char* key : {"address", "phone"})
      if (const std::string text = party->s(key); !text.empty()) body.push_back(Text{text, {9}});
    // Built from the party's own fields instead of _cityPin, and a value of spaces is not treated
    // as blank here.
    std::string cityPin;
    for (const char* key : {"city", "pin"}) {
      const std::string text = party->s(key);
      if (text.empty()) continue;
      if (!cityPin.empty()) cityPin += " - ";
      cityPin += text;
    }
    if (!cityPin.empty()) body.push_back(Text{cityPin, {9}});
    if (const std::string gstin = party->s("gstin"); !gstin.empty())
      body.push_back(Text{"GSTIN: " + gstin, {9}});
  }
  if (const std::string pos = placeOfSupplyText(in); !pos.empty())
    body.push_back(Text{in.label("Place of supply") + ": " + pos, {9}});
}

Table lineTable(const Invoice& in) {
  Table table;
  const Column right{Width::content(), Align::Right};
  // Nine columns, matching the nine header cells and the nine values of each row.
  table.columns = {{Width::fixed(18)},
                   {Width::share(3)},
                   {Width::content()},
                   right,
                   right,
                   right,
                   right,
                   right,
                   right};
  table.header = {"#",
                  in.label("Item"),
                  "HSN",
                  in.label("Qty"),
                  in.label("Rate"),
                  in.label("Disc"),
                  in.label("Taxable"),
                  "GST",
                  in.label("Amount")};
  table.headerStyle = {kTableText, true, kWhite};
  table.headerFill = kAccent;
  table.cellStyle = {kTableText};
  table.rowRules = kMuted;

  const int decimals = in.facts.currency->decimals;
  const Value* lines = in.bill.data.find("lines");
  // A bill without a lines array prints the header alone.
  if (!lines || !lines->array()) return table;
  int serial = 0;
  for (const Value& value : *lines->array()) {
    const Object* line = value.object();
    // Entries that are not objects are skipped without taking a serial number, so numbering has no
    // gaps.
    if (!line) continue;
    const LineCalc calc = calcLine(*line, decimals);
    const Value* name = line->find("name");
    // Qty and unit are joined and trimmed, so a missing unit leaves just the qty. Disc shows only
    // above 0, a 0% rate shows "-", and Amount is taxable plus tax.
    table.rows.push_back({
        std::to_string(++serial),
        name ? name->text() : std::string(),
        textOf(*line, "hsn"),
        trim(textOf(*line, "qty") + " " + textOf(*line, "unit")),
        in.amount(toMinor(line->find("rate"), decimals), false),
        numberOf(*line, "disc") > 0 ? textOf(*line, "disc") + "%" : std::string(),
        in.amount(calc.taxable, false),
        calc.rate > 0 ? gstRateText(calc.rate) : "-",
        in.amount(calc.taxable + calc.tax, false),
    });
  }
  return table;
}

std::vector<Block> summaryLeft(const Invoice& in) {
  std::vector<Block> left;
  // The rate table appears only when the bill carries tax.
  if (in.facts.tax > 0) {
    Table rates;
    const Column amount{Width::content(), Align::Right};
    rates.columns = {{Width::content()}, amount, amount};
    rates.header = {in.label("GST rate"), in.label("Taxable")};
    // Inter-state bills need one tax column; intra-state bills split it into CGST and SGST, which
    // needs a fourth column.
    if (in.inter()) {
      rates.header.push_back("IGST");
    } else {
      rates.header.push_back("CGST");
      rates.header.push_back("SGST");
      rates.columns.push_back(amount);
    }
    rates.headerStyle = {8, true};
    rates.cellStyle = {8};
    rates.rowRules = kMuted;
    for (const auto& [rate, sums] : in.facts.totals.byRate) {
      // Zero-rate groups add nothing to tax and are left out of the table.
      if (rate <= 0) continue;
      const auto [taxable, tax] = sums;
      std::vector<std::string> row{gstRateText(rate), in.amount(taxable, false)};
      if (in.inter()) {
        row.push_back(in.amount(tax, false));
      } else {
        // For example, 101 minor units of tax give CGST 50 and SGST 51.
        const std::int64_t cgst = tax / 2;  // truncated toward zero; SGST takes the odd unit
        row.push_back(in.amount(cgst, false));
        row.push_back(in.amount(tax - cgst, false));
      }
      rates.rows.push_back(std::move(row));
    }
    left.push_back(std::move(rates));
    left.push_back(Gap{6});
  }
  left.push_back(Text{
      in.label("Amount in words") + ": " + amountInWords(in.facts.totals.total, *in.facts.currency),
      {9}});
  if (const std::string notes = in.bill.s("notes"); !notes.empty()) {
    left.push_back(Gap{4});
    left.push_back(Text{notes, {9}});
  }
  return left;
}

std::vector<Block> summaryRight(const Invoice& in) {
  const BillTotals& totals = in.facts.totals;
  std::vector<Block> right;
  right.push_back(kv(in.label("Taxable value"), in.amount(totals.taxable)));
  for (const auto& [name, value] :
       {std::pair{"CGST", totals.cgst}, {"SGST", totals.sgst}, {"IGST", totals.igst}})
    if (value > 0) right.push_back(kv(name, in.amount(value)));
  // Round off can be negative, so it is the one amount shown with its sign.
  if (totals.roundOff != 0)
    right.push_back(kv(in.label("Round off"),
                       money(totals.roundOff, *in.facts.currency, {.signedAmount = true})));
  right.push_back(Rule{0.5, kMuted, 3, 3});
  right.push_back(kv(in.label("Total"), in.amount(totals.total), {10, true}));
  if (in.facts.paid > 0) {
    // Paid and balance lines appear only once something was paid; an unpaid bill ends at its
    // total.
    right.push_back(kv(in.label(in.facts.type == "credit_note" ? "Refunded" : "Paid"),
                       in.amount(in.facts.paid)));
    if (in.balance() > 0)
      right.push_back(kv(in.label("Balance due"), in.amount(in.balance()), {10, true}));
  }
  return right;
}

std::optional<Block> paymentQr(const Invoice& in) {
  // Asks for the balance, so a fully paid bill gets no QR because billPaymentText rejects amounts
  // of 0 or less.
  const auto text = billPaymentText(in.facts, in.bill, in.balance());
  if (!text) return std::nullopt;
  Row row{{Cell{Width::fixed(kPaymentQr), {Qr{*text, kPaymentQr}}}, Cell{Width::fixed(10), {}},
           Cell{Width::share(), {Text{in.label("Pay by UPI") + ": " + in.facts.upiId, {10}}}}}};
  row.centred = true;
  return Block(std::move(row));
}

}  // namespace

std::optional<pdf::Document> billDocument(const Ledger& ledger, const Rec& bill,
                                          const PdfLabels& labels) {
  const LabelLookup label(labels);
  const auto facts = billFacts(ledger, bill, label);
  // Without the bill's book there is no document; billPdf turns this into its failure message.
  if (!facts) return std::nullopt;
  const Invoice in{ledger, bill, *facts, label};

  Document document;
  document.title = facts->title + " " + bill.s("no");
  document.page = {kA4Width, kA4Height, {kMargin, kMargin, kMargin, kMargin}};
  auto& body = document.body;

  body.push_back(letterhead(in));
  if (auto block = eDocuments(in)) {
    body.push_back(Gap{6});
    body.push_back(std::move(*block));
  }
  body.push_back(Rule{0.5, kMuted, 6, 6});
  buyer(in, body);
  body.push_back(Gap{8});
  body.push_back(lineTable(in));
  body.push_back(Gap{8});
  body.push_back(Row{{Cell{Width::share(), summaryLeft(in)}, Cell{Width::fixed(16), {}},
                      Cell{Width::fixed(kSummaryColumn), summaryRight(in)}}});
  if (auto block = paymentQr(in)) {
    body.push_back(Gap{10});
    body.push_back(std::move(*block));
  }
  body.push_back(Gap{24});
  body.push_back(Text{in.label("For") + " " + facts->book->s("name"), {9}, Align::Right});
  // Leaves room for a signature between the seller's name and the signatory label.
  body.push_back(Gap{26});
  body.push_back(Text{in.label("Authorised signatory"), {8, false, kMuted}, Align::Right});
  return document;
}

pdf::PdfResult billPdf(const Ledger& ledger, const Rec& bill, const PdfLabels& labels) {
  const auto document = billDocument(ledger, bill, labels);
  if (!document) return pdf::PdfResult::failure(t("The bill's book is missing"));
  return pdf::renderPdf(*document);
}

}  // namespace vk
