/*
 * Builds the thermal receipt of a bill as a list of layout blocks. ReceiptWriter appends, in a
 * fixed order, the seller, the heading, the item lines, the totals, an optional payment QR, the
 * e-invoice and e-way bill details and a closing thank-you, with black rules between the sections.
 * Text sizes derive from one base size chosen by paper width. receiptDocument wraps the blocks in
 * a page as wide as the roll with height 0. The test page is built the same way with fixed
 * content.
 */
#include "documents/receipt_pdf.h"

#include "core/base/text.h"
#include "core/gst/gst_basics.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"

namespace vk {
namespace {

using namespace pdf;

// Thermal printers print black or nothing, so every rule is black.
Block rule() {
  return Rule{0.6, kBlack, 3, 3};
}

// Holds references to the bill, facts and label lookup, so all three must outlive the writer.
class ReceiptWriter {
 public:
  ReceiptWriter(const Rec& bill, const BillFacts& facts, const LabelLookup& label, int paper)
      : bill_(bill),
        facts_(facts),
        label_(label),
        width_(receiptPageWidth(paper)),
        base_(isWidePaper(paper) ? 9.0 : 7.6) {}

  // Moves body_ out, so each writer yields its blocks once; a second call would return whatever is
  // left after the move.
  std::vector<Block> blocks() {
    seller();
    body_.push_back(rule());
    heading();
    body_.push_back(rule());
    lines();
    body_.push_back(rule());
    totals();
    paymentQr();
    eDocuments();
    body_.push_back(rule());
    centred(label_("Thank you!"), st(true));
    return std::move(body_);
  }

 private:
  // A size of 0 means the base size. On wide paper, st(true, base_ + 4) is 13-point bold.
  TextStyle st(bool bold = false, double size = 0) const { return {size > 0 ? size : base_, bold}; }
  void centred(std::string text, TextStyle style) {
    body_.push_back(Text{std::move(text), style, Align::Center});
  }
  void left(std::string text, TextStyle style) { body_.push_back(Text{std::move(text), style}); }
  void kv(std::string label, std::string value, TextStyle style) {
    body_.push_back(pdf::kv(std::move(label), std::move(value), style));
  }
  std::string amount(std::int64_t minor, bool symbol) const {
    return money(minor, *facts_.currency, {.signedAmount = false, .symbol = symbol});
  }
  // A bill without a party shows no balance. For a total of 118000 and paid of 100000 in minor
  // units, due is 18000.
  std::int64_t due() const { return facts_.party ? facts_.totals.total - facts_.paid : 0; }

  void seller() {
    const Object& biz = bizOf(facts_.book);
    centred(facts_.book->s("name"), st(true, base_ + 4));
    for (const std::string& line : {textOf(biz, "address"), _cityPin(biz), textOf(biz, "phone")})
      if (!trimmed(line).empty()) centred(line, st());
    if (!facts_.sellerGstin.empty()) centred("GSTIN " + facts_.sellerGstin, st(true));
  }

  void heading() {
    centred(upperAscii(facts_.title), st(true, base_ + 1));
    // kv puts the bill number on the left and the formatted date on the right of one row.
    kv(label_("No.") + " " + bill_.s("no"), _d(bill_.s("date")), st());
    if (const Rec* party = facts_.party) {
      left(party->s("name"), st(true));
      if (const std::string gstin = party->s("gstin"); !gstin.empty()) left("GSTIN " + gstin, st());
    }
  }

  void lines() {
    const int decimals = facts_.currency->decimals;
    const Value* lines = bill_.data.find("lines");
    // A bill with no "lines" array, or a non-array value, prints no item rows.
    if (!lines || !lines->array()) return;
    for (const Value& value : *lines->array()) {
      const Object* line = value.object();
      // Entries that are not objects are skipped without breaking the loop.
      if (!line) continue;
      const LineCalc calc = calcLine(*line, decimals);
      const Value* name = line->find("name");
      left(name ? name->text() : std::string(), st(true));
      // For example, "  2 kg x 50.00  GST 18%". The right-hand amount is the line's taxable value
      // plus its tax.
      std::string detail = "  " + textOf(*line, "qty") + " " + textOf(*line, "unit") + " x " +
                           amount(toMinor(line->find("rate"), decimals), false);
      // A no-break space keeps "GST 18%" together when a narrow roll wraps the row.
      if (numberOf(*line, "gst") > 0) detail += "  GST\u00A0" + textOf(*line, "gst") + "%";
      kv(std::move(detail), amount(calc.taxable + calc.tax, false), st());
    }
  }

  void totals() {
    const BillTotals& totals = facts_.totals;
    // The taxable value is shown only when the bill carries tax.
    if (facts_.tax > 0) kv(label_("Taxable value"), amount(totals.taxable, false), st());
    // Each tax head is printed only when positive, so a bill with no IGST shows no IGST row.
    for (const auto& [name, value] :
         {std::pair{"CGST", totals.cgst}, {"SGST", totals.sgst}, {"IGST", totals.igst}})
      if (value > 0) kv(name, amount(value, false), st());
    // Round off keeps its sign so that a downward adjustment reads as negative, unlike the other
    // unsigned amounts.
    if (totals.roundOff != 0)
      kv(label_("Round off"),
         money(totals.roundOff, *facts_.currency, {.signedAmount = true, .symbol = false}), st());
    kv(label_("Total"), amount(totals.total, true), st(true, base_ + 3));
    // A credit note labels the same figure "Refunded". Nothing is shown when there is no party.
    if (facts_.paid > 0 && facts_.party)
      kv(label_(facts_.type == "credit_note" ? "Refunded" : "Paid"), amount(facts_.paid, true),
         st());
    if (due() > 0) kv(label_("Balance due"), amount(due(), true), st(true));
  }

  void paymentQr() {
    // When billPaymentText gives no text, the receipt carries no payment QR.
    const auto text = billPaymentText(facts_, bill_, due());
    if (!text) return;
    body_.push_back(Gap{4});
    body_.push_back(Qr{*text, width_ / 2, Align::Center});
    centred(label_("Pay by UPI") + ": " + facts_.upiId, st());
  }

  void eDocuments() {
    const std::string irn = bill_.s("irn");
    if (!irn.empty()) {
      body_.push_back(rule());
      const std::string signedQr = bill_.s("signed_qr");
      body_.push_back(
          Qr{signedQr.empty() ? irn : signedQr, width_ * 0.6, Align::Center, QrLevel::Low});
      // The long IRN and acknowledgement lines use text 1.5 points smaller than the base.
      left("IRN " + irn, st(false, base_ - 1.5));
      if (const std::string ackNo = bill_.s("ack_no"); !ackNo.empty())
        left("Ack " + ackNo + " " + bill_.s("ack_dt"), st(false, base_ - 1.5));
    }
    if (const std::string ewbNo = bill_.s("ewb_no"); !ewbNo.empty())
      left(label_("E-way bill") + ": " + ewbNo, st());
  }

  const Rec& bill_;
  const BillFacts& facts_;
  const LabelLookup& label_;
  const double width_;
  const double base_;
  std::vector<Block> body_;
};

}  // namespace

bool isWidePaper(int paperMm) {
  // 80 mm is wide; 79 mm, 58 mm or any smaller value is narrow.
  return paperMm > 79;
}

double receiptPageWidth(int paperMm) {
  // Takes the 72 mm or 48 mm printable width and converts it to points.
  return (isWidePaper(paperMm) ? 72 : 48) * kPointsPerMm;
}

std::optional<pdf::Document> receiptDocument(const Ledger& ledger, const Rec& bill,
                                             const PdfLabels& labels, int paperMm) {
  const LabelLookup label(labels);
  const auto facts = billFacts(ledger, bill, label);
  if (!facts) return std::nullopt;
  Document document;
  document.title = facts->title + " " + bill.s("no");
  // Height 0 leaves the page height open, so the page runs as long as the body.
  document.page = {receiptPageWidth(paperMm), 0, {4, 2, 8, 2}};
  document.body = ReceiptWriter(bill, *facts, label, paperMm).blocks();
  return document;
}

pdf::PdfResult receiptPdf(const Ledger& ledger, const Rec& bill, const PdfLabels& labels,
                          int paperMm) {
  const auto document = receiptDocument(ledger, bill, labels, paperMm);
  // Fails when billFacts gives nothing, which receiptDocument reports as none.
  if (!document) return pdf::PdfResult::failure(t("The bill's book is missing"));
  return pdf::renderPdf(*document);
}

pdf::Document testReceiptDocument(const std::string& heading, int paperMm) {
  Document document;
  document.page = {receiptPageWidth(paperMm), 0, {4, 4, 4, 4}};
  // The test page uses fixed sizes that do not depend on the paper, and shows only the heading and
  // paper width as varying text.
  document.body = {
      Text{heading, {12, true}, Align::Center},
      Text{"Vantro Kuvi · " + std::to_string(paperMm) + " mm", {9}, Align::Center},
      // Shows that the rupee sign and Devanagari print.
      Text{"₹ 1,234.50 · वान्त्रो कुवी", {9}, Align::Center},
      Gap{4},
      Bar{6, kBlack},
      Gap{4},
      Text{"OK", {14, true}, Align::Center},
  };
  return document;
}

pdf::PdfResult testReceiptPdf(const std::string& heading, int paperMm) {
  return pdf::renderPdf(testReceiptDocument(heading, paperMm));
}

}  // namespace vk
