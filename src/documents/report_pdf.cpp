/*
 * Builds the khata report of the open book as an A4 document. The helpers each make one part from
 * the ledger: the ageing table, the balances table sorted by amount and the cashbook summary for
 * the period. reportDocument stacks them after the book's header and a row of three headline
 * figures. reportPdf renders the result or reports that no book is open.
 */
#include "documents/report_pdf.h"

#include <algorithm>

#include "core/i18n/i18n.h"
#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

using namespace pdf;

constexpr double kMargin = 28;
// Used for the section titles, the headline figures and the cashbook line.
constexpr double kDefaultText = 12;  // plain texts without a size of their own

// One row of right-aligned, equal-share cells, one cell for each amount ledger.ageing() yields,
// under the five fixed age headings.
Table ageTable(Ledger& ledger, const Currency& currency) {
  Table table;
  table.columns.assign(5, Column{Width::share(), Align::Right});
  table.header = {"0–30", "31–60", "61–90", "91–180", "180+"};
  table.headerStyle = {9.5, true};
  table.cellStyle = {9.5};
  table.rowRules = kMuted;
  std::vector<std::string> amounts;
  for (const std::int64_t amount : ledger.ageing()) amounts.push_back(money(amount, currency));
  table.rows.push_back(std::move(amounts));
  return table;
}

// Lists only parties with a nonzero balance, largest first. Amounts of 500, 200, -100 and -400
// appear in that order. Positive balances go under "You'll get" and the magnitude of negative ones
// under "You'll give".
Table balanceTable(Ledger& ledger, const Currency& currency, const LabelLookup& label) {
  Table table;
  const Column right{Width::content(), Align::Right};
  table.columns = {{Width::share(2)}, {Width::content()}, {Width::content()}, right, right};
  table.header = {label("Name"), label("Phone"), label("Type"), label("You'll get"),
                  label("You'll give")};
  table.headerStyle = {9.5, true};
  table.cellStyle = {9};
  table.rowRules = kMuted;

  std::vector<std::pair<const Rec*, std::int64_t>> owing;
  for (const Rec* party : ledger.parties())
    if (const std::int64_t balance = ledger.status(party->uid).balance; balance != 0)
      owing.emplace_back(party, balance);
  // stable_sort keeps the ledger's party order among equal balances.
  std::stable_sort(owing.begin(), owing.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [party, balance] : owing) {
    std::string type = party->s("type");
    // A party without a type is shown as a customer, and the type passes through the label lookup.
    if (type.empty()) type = "customer";
    table.rows.push_back({party->s("name"), party->s("phone"), label(type),
                          balance > 0 ? money(balance, currency) : std::string(),
                          balance < 0 ? money(-balance, currency) : std::string()});
  }
  return table;
}

std::string cashbookLine(Ledger& ledger, Date start, Date end, const Currency& currency,
                         const LabelLookup& label) {
  // Dates are compared as ymd strings with both ends included. This relies on ymd text sorting in
  // date order.
  const std::string first = ymd(start), last = ymd(end);
  std::int64_t in = 0, out = 0;
  for (const Rec* entry : ledger.cashEntries()) {
    const std::string date = entry->s("date");
    if (date < first || date > last) continue;
    (entry->s("type") == "in" ? in : out) += ledger.amountOf(*entry);
  }
  return label("Cashbook") + ": " + label("Cash in") + " " + money(in, currency) + "  ·  " +
         label("Cash out") + " " + money(out, currency) + "  ·  " + label("Cash in hand") + " " +
         money(ledger.cashBalance(end), currency);
}

}  // namespace

std::optional<pdf::Document> reportDocument(Ledger& ledger, Date start, Date end,
                                            const PdfLabels& labels) {
  const Rec* book = ledger.book();
  // With no open book there is no document, and reportPdf turns that into a failure.
  if (!book) return std::nullopt;
  const LabelLookup label(labels);
  const Currency& currency = ledger.currency();

  Document document;
  document.title = "Report " + book->s("name");
  document.page = {kA4Width, kA4Height, {kMargin, kMargin, kMargin, kMargin}};
  auto& body = document.body;
  // The header blocks are moved into the body ahead of everything else.
  for (Block& block : _header(*book, label("Khata report"), _d(ymd(start)) + " – " + _d(ymd(end))))
    body.push_back(std::move(block));

  const KhataTotals totals = ledger.totals();
  // Each figure is an equal-share cell holding "label: amount" in the given style.
  auto figure = [&](const char* name, std::int64_t amount, TextStyle style) {
    return Cell{Width::share(), {Text{label(name) + ": " + money(amount, currency), style}}};
  };
  // "You'll get" and "You'll give" come from the book-wide totals. Only "Collected" is limited to
  // the period.
  body.push_back(Row{{figure("You'll get", totals.toGet, {kDefaultText, true, kAccent}),
                      figure("You'll give", totals.toGive, {kDefaultText, true, kRed}),
                      figure("Collected", ledger.collected(start, end), {kDefaultText})}});

  body.push_back(Gap{10});
  body.push_back(Text{label("Receivables by age (days)"), {kDefaultText, true}});
  body.push_back(ageTable(ledger, currency));
  body.push_back(Gap{10});
  body.push_back(Text{label("Balances"), {kDefaultText, true}});
  body.push_back(balanceTable(ledger, currency, label));
  body.push_back(Gap{10});
  body.push_back(Text{cashbookLine(ledger, start, end, currency, label), {kDefaultText}});
  return document;
}

pdf::PdfResult reportPdf(Ledger& ledger, Date start, Date end, const PdfLabels& labels) {
  const auto document = reportDocument(ledger, start, end, labels);
  if (!document) return pdf::PdfResult::failure(t("No book is open"));
  return pdf::renderPdf(*document);
}

}  // namespace vk
