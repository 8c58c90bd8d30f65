/*
 * Builds the A4 account statement of one party. entryTable lists every entry of the party with a
 * running balance and hands the final balance back through a reference. closingLine and the
 * optional UPI row use that balance, so the table must be built first. statementPdf renders the
 * document or reports that the party's book is missing.
 */
#include "documents/statement_pdf.h"

#include "core/base/text.h"
#include "core/gst/gst_basics.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

using namespace pdf;

constexpr double kMargin = 28;
constexpr double kTableText = 9.5;
constexpr double kPaymentQr = 90;

// Gave entries add to the balance and every other type subtracts. Gave 500, then got 200, shows
// 500 Dr and then 300 Dr; a further got 400 gives -100, marked Cr. A type that is neither gave nor
// got fills neither amount column but still lowers the balance.
Table entryTable(Ledger& ledger, const Rec& party, const Currency& currency,
                 const LabelLookup& label, std::int64_t& balance) {
  Table table;
  const Column right{Width::content(), Align::Right};
  table.columns = {{Width::fixed(62)}, {Width::share(3)}, right, right, right};
  table.header = {label("Date"), label("Details"), label("You gave"), label("You got"),
                  label("Balance")};
  table.headerStyle = {kTableText, true, kWhite};
  table.headerFill = kAccent;
  table.cellStyle = {kTableText};
  table.rowRules = kMuted;

  // The balance is reset here, so the caller's starting value does not matter.
  balance = 0;
  const auto& entries = ledger.entriesOf(party.uid);
  table.rows.reserve(entries.size());
  for (const Rec* entry : entries) {
    const std::int64_t amount = ledger.amountOf(*entry);
    const std::string type = entry->s("type");
    balance += type == "gave" ? amount : -amount;
    table.rows.push_back({
        _d(entry->s("date")),
        entry->s("note"),
        type == "gave" ? money(amount, currency) : std::string(),
        type == "got" ? money(amount, currency) : std::string(),
        money(balance, currency) + (balance >= 0 ? " Dr" : " Cr"),
    });
  }
  return table;
}

// A positive balance is due and shown in red. A negative one is an advance shown as its magnitude.
// Zero reads as settled.
Block closingLine(std::int64_t balance, const Currency& currency, const LabelLookup& label) {
  if (balance > 0)
    return Text{label("Amount due") + ": " + money(balance, currency), {14, true, kRed}};
  if (balance < 0)
    return Text{label("Advance") + ": " + money(-balance, currency), {14, true, kAccent}};
  return Text{label("Account fully settled. Thank you!"), {14, true, kAccent}};
}

}  // namespace

std::optional<pdf::Document> statementDocument(Ledger& ledger, const Rec& party,
                                               const PdfLabels& labels) {
  // The party's book is looked up by its id. A party whose book is gone yields no document.
  const Rec* book = ledger.get(party.book);
  if (!book) return std::nullopt;
  const LabelLookup label(labels);
  const Currency& currency = ledger.currencyFor(party.book);

  std::string title = label("Account statement") + ": " + party.s("name");
  if (const std::string phone = party.s("phone"); !phone.empty()) title += "  (" + phone + ")";

  Document document;
  document.title = "Statement " + party.s("name");
  document.page = {kA4Width, kA4Height, {kMargin, kMargin, kMargin, kMargin}};
  auto& body = document.body;
  // The header is dated today, not by the entries.
  for (Block& block : _header(*book, std::move(title), _d(ymd(ledger.today()))))
    body.push_back(std::move(block));

  std::int64_t balance = 0;
  // entryTable sets balance, and closingLine and the UPI check below read it.
  body.push_back(entryTable(ledger, party, currency, label, balance));
  body.push_back(Gap{14});
  body.push_back(closingLine(balance, currency, label));

  const std::string upi = trim(textOf(bizOf(book), "upi"));
  // A payment code is offered only when money is due, the business has a UPI id after trimming,
  // and the book's currency is INR.
  if (balance > 0 && !upi.empty() && currency.code == "INR") {
    body.push_back(Gap{6});
    // A 90-point QR for the exact balance, a 10-point spacer, and the UPI id text taking the
    // remaining width.
    Row row{{Cell{Width::fixed(kPaymentQr),
                  {Qr{upiPaymentText(upi, book->s("name"), balance, std::nullopt), kPaymentQr}}},
             Cell{Width::fixed(10), {}},
             Cell{Width::share(), {Text{label("Pay by UPI") + ": " + upi, {10}}}}}};
    row.centred = true;
    body.push_back(std::move(row));
  }
  body.push_back(Gap{18});
  body.push_back(Text{"Vantro Kuvi", {8, false, kMuted}});
  return document;
}

pdf::PdfResult statementPdf(Ledger& ledger, const Rec& party, const PdfLabels& labels) {
  const auto document = statementDocument(ledger, party, labels);
  if (!document) return pdf::PdfResult::failure(t("The party's book is missing"));
  return pdf::renderPdf(*document);
}

}  // namespace vk
