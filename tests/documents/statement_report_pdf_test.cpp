// The statement and the report read back: running balances, the closing line, the payment code,
// the figures of the period and the translated labels.
#include <gtest/gtest.h>

#include <regex>

#include "core/i18n/i18n.h"
#include "core/khata/party_status.h"
#include "documents/report_pdf.h"
#include "documents/statement_pdf.h"
#include "documents_fixture.h"
#include "pdf_probe.h"

namespace vk {
namespace {

using test::linesWith;
using test::pdfText;
using test::readQrCodes;

// True when the pattern occurs anywhere in the text (search, not a whole match), so \s+ in a
// pattern absorbs whatever spacing text extraction leaves between columns.
bool matches(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, std::regex(pattern));
}

// Entry options dated on that day of March 2024; callers keep day within March.
EntryOptions on(int day) {
  return {.date = Date::fromCivil(2024, 3, unsigned(day))};
}

class StatementPdf : public test::DocumentFixture {
 protected:
  // Uses EXPECT, not ASSERT, so a failed render is recorded and the test still receives whatever
  // bytes the result holds.
  std::string render(const std::string& partyUid) {
    const pdf::PdfResult result = statementPdf(ledger, *ledger.get(partyUid), labels);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
  }
};

// The running balance is 500 Dr after "gave" 500, then 300 Dr after "got" 200, then 300 − 500 =
// 200 Cr after "got" 500. The closing line is therefore "Advance", with no "Amount due" and no
// payment code.
TEST_F(StatementPdf, RunningBalanceTurnsFromDrToCrAndEndsInAdvance) {
  openBook();
  const std::string rama = customer();
  ledger.addEntry(50000, "Rice and dal", rama, "gave", on(1));
  ledger.addEntry(20000, "Cash", rama, "got", on(4));
  ledger.addEntry(50000, "UPI", rama, "got", on(9));
  const std::string pdf = render(rama);
  const std::string text = pdfText(pdf);
  EXPECT_TRUE(matches(text, R"(Account statement: Rama Stores\s+\(9890011223\))")) << text;
  EXPECT_NE(text.find("20-03-2024"), std::string::npos);  // today, from the store's clock
  EXPECT_TRUE(matches(text, R"(01-03-2024\s+Rice and dal\s+₹500\.00\s+₹500\.00 Dr)"));
  EXPECT_TRUE(matches(text, R"(04-03-2024\s+Cash\s+₹200\.00\s+₹300\.00 Dr)"));
  EXPECT_TRUE(matches(text, R"(09-03-2024\s+UPI\s+₹500\.00\s+₹200\.00 Cr)"));
  EXPECT_NE(text.find("Advance: ₹200.00"), std::string::npos);
  EXPECT_TRUE(linesWith(text, "Amount due").empty());
  EXPECT_TRUE(readQrCodes(pdf).empty());
  // The title is checked in the PDF's metadata, read back through pdfInfo.
  EXPECT_TRUE(matches(test::pdfInfo(pdf), R"(Title:\s+Statement Rama Stores\n)"));
}

// Amounts are in hundredths, so 123456 prints as ₹1,234.56. The code carries the payee address,
// the book's name with & and space escaped, the amount and the currency, and has no note member.
TEST_F(StatementPdf, AmountDueCarriesThePaymentCodeWithoutANote) {
  openBook(test::kaveriProfile(), "INR", "Kaveri & Co");
  const std::string rama = customer();
  ledger.addEntry(123456, "Goods", rama, "gave", on(2));
  const std::string pdf = render(rama);
  EXPECT_NE(pdfText(pdf).find("Amount due: ₹1,234.56"), std::string::npos);
  EXPECT_EQ(readQrCodes(pdf), std::vector<std::string>{"upi://pay?pa=kaveri%40okbank"
                                                       "&pn=Kaveri%20%26%20Co&am=1234.56&cu=INR"});
}

// Covers three closings. A balance that returns to zero, a party with no entries at all, and a USD
// book that still owes; the last prints its amount due in dollars, yet no code is read back.
TEST_F(StatementPdf, SettledAccountsAndOtherCurrenciesHaveNoPaymentCode) {
  openBook();
  const std::string settled = customer("Settled Sahu");
  ledger.addEntry(10000, "Goods", settled, "gave", on(2));
  ledger.addEntry(10000, "Cash", settled, "got", on(3));
  const std::string settledPdf = render(settled);
  EXPECT_NE(pdfText(settledPdf).find("Account fully settled. Thank you!"), std::string::npos);
  EXPECT_TRUE(readQrCodes(settledPdf).empty());

  // No entries: the table's header alone, and settled.
  const std::string empty = pdfText(render(customer("New Naik")));
  EXPECT_TRUE(matches(empty, R"(Date\s+Details\s+You gave\s+You got\s+Balance)")) << empty;
  EXPECT_NE(empty.find("Account fully settled. Thank you!"), std::string::npos);
  EXPECT_TRUE(linesWith(empty, " Dr").empty());

  // Reopening the book with a USD currency changes both the symbol on the amount due and whether a
  // payment code appears.
  openBook(test::kaveriProfile(), "USD", "Dollar Store");
  const std::string owing = customer("Owing Oza");
  ledger.addEntry(5000, "Goods", owing, "gave", on(2));
  const std::string dollars = render(owing);
  EXPECT_NE(pdfText(dollars).find("Amount due: $50.00"), std::string::npos);
  EXPECT_TRUE(readQrCodes(dollars).empty());
}

// pdfLabels() is read while the Hindi translator is active and language hi is set. The map kept in
// labels still yields Hindi after the active translator is reset to null.
TEST_F(StatementPdf, LabelsComeFromTheLabelMap) {
  openBook();
  const std::string rama = customer();
  ledger.addEntry(10000, "Goods", rama, "gave", on(2));
  Translator hindi;
  hindi.init(R"({"hi": {"Account statement": "खाता विवरण", "Amount due": "बकाया"}})", nullptr);
  setActiveTranslator(&hindi);
  hindi.setLang("hi");
  labels = pdfLabels();
  setActiveTranslator(nullptr);
  const std::string text = pdfText(render(rama));
  // (Text extraction loses the vowel sign ि, which the font draws with a variant glyph.)
  EXPECT_NE(text.find("खाता"), std::string::npos) << text;
  EXPECT_TRUE(linesWith(text, "Account statement").empty());
  EXPECT_NE(text.find("बकाया: ₹100.00"), std::string::npos);
  EXPECT_TRUE(linesWith(text, "Amount due").empty());
}

// 150 entries of ₹1.00 span at least three pages. Each page must repeat the header, each row must
// be found exactly once across pages (150 in all), and only the last page closes with 150 × 1 =
// ₹150.00 due.
TEST_F(StatementPdf, LongStatementRepeatsTheHeaderOnEveryPage) {
  openBook();
  const std::string rama = customer();
  for (int i = 0; i < 150; ++i)
    ledger.addEntry(100, "Tea " + std::to_string(i), rama, "gave", on(1 + i % 28));
  const auto pages = test::pdfPages(render(rama));
  ASSERT_GE(pages.size(), 3u);
  int rows = 0;
  for (const std::string& page : pages) {
    EXPECT_TRUE(matches(page, R"(Date\s+Details\s+You gave\s+You got\s+Balance)")) << page;
    for (const std::string& row : linesWith(page, "Tea ")) {
      EXPECT_TRUE(matches(row, R"(\d\d-03-2024\s+Tea \d+\s+₹1\.00\s+₹[\d,]+\.00 Dr)")) << row;
      ++rows;
    }
  }
  EXPECT_EQ(rows, 150);
  EXPECT_NE(pages.back().find("Amount due: ₹150.00"), std::string::npos);
}

class ReportPdf : public test::DocumentFixture {
 protected:
  std::string render(Date start, Date end) {
    const pdf::PdfResult result = reportPdf(ledger, start, end, labels);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
  }
  const Date march1 = Date::fromCivil(2024, 3, 1);
  const Date march31 = Date::fromCivil(2024, 3, 31);
};

// An empty book shows zeros in the summary and in all five age buckets. The party table's header
// is followed by blank lines straight into the Cashbook line, meaning no rows.
TEST_F(ReportPdf, BookWithoutPartiesShowsZerosAndNoBalanceRows) {
  openBook();
  const std::string pdf = render(march1, march31);
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("01-03-2024 – 31-03-2024"), std::string::npos) << text;
  EXPECT_TRUE(matches(text, R"(You'll get: ₹0\.00\s+You'll give: ₹0\.00\s+Collected: ₹0\.00)"));
  EXPECT_TRUE(matches(text, R"(0–30\s+31–60\s+61–90\s+91–180\s+180\+)"));
  EXPECT_TRUE(matches(text, R"(₹0\.00\s+₹0\.00\s+₹0\.00\s+₹0\.00\s+₹0\.00)"));
  EXPECT_TRUE(
      matches(text, R"(Name\s+Phone\s+Type\s+You'll get\s+You'll give\s*\n\s*\n\s*Cashbook)"))
      << text;
  EXPECT_TRUE(
      matches(text, R"(Cashbook: Cash in ₹0\.00\s+·\s+Cash out ₹0\.00\s+·\s+Cash in hand ₹0\.00)"));
  EXPECT_TRUE(matches(test::pdfInfo(pdf), R"(Title:\s+Report Kaveri Traders\n)"));
}

// Balances: Small owes 300, Big 900 − 200 = 700, and Even Eshwar nets to zero and is left out. The
// supplier "got" 400 gives You'll give ₹400, and You'll get is 300 + 700 = ₹1,000. Collected is
// 200 + 50 = ₹250 from the customers' "got" entries. Cash in (700) and out (100) count only March,
// while cash in hand 700 − 100 + 999 = ₹1,599 also counts February's entry.
TEST_F(ReportPdf, BalancesLargestFirstWithoutSettledPartiesAndTheCashOfThePeriod) {
  openBook();
  const std::string small = customer("Small Shah"), big = customer("Big Bajaj");
  const std::string settled = customer("Even Eshwar");
  const std::string supplier = ledger.addParty("Gupta Wholesale", "", "supplier");
  ledger.addEntry(30000, "Goods", small, "gave", on(5));
  ledger.addEntry(90000, "Goods", big, "gave", on(6));
  ledger.addEntry(20000, "Cash", big, "got", on(7));
  ledger.addEntry(5000, "Goods", settled, "gave", on(8));
  ledger.addEntry(5000, "Cash", settled, "got", on(9));
  ledger.addEntry(40000, "Stock", supplier, "got", on(10));
  ledger.addEntry(70000, "Sales", std::nullopt, "in", on(11));
  ledger.addEntry(10000, "Tea", std::nullopt, "out", on(12));
  ledger.addEntry(99900, "Last month", std::nullopt, "in", {.date = Date::fromCivil(2024, 2, 28)});

  const std::string text = pdfText(render(march1, march31));
  EXPECT_TRUE(
      matches(text, R"(You'll get: ₹1,000\.00\s+You'll give: ₹400\.00\s+Collected: ₹250\.00)"))
      << text;
  EXPECT_TRUE(matches(text, R"(Big Bajaj\s+9890011223\s+customer\s+₹700\.00\s*\n)"));
  EXPECT_TRUE(matches(text, R"(Small Shah\s+9890011223\s+customer\s+₹300\.00\s*\n)"));
  // The supplier was added with an empty phone, so its row goes from name straight to type.
  EXPECT_TRUE(matches(text, R"(Gupta Wholesale\s+supplier\s+₹400\.00\s*\n)"));
  // Expected order: Big Bajaj (₹700), Small Shah (₹300), then Gupta Wholesale (₹400, under You'll
  // give).
  EXPECT_LT(text.find("Big Bajaj"), text.find("Small Shah"));
  EXPECT_LT(text.find("Small Shah"), text.find("Gupta Wholesale"));
  EXPECT_EQ(text.find("Even Eshwar"), std::string::npos);
  EXPECT_TRUE(matches(
      text, R"(Cashbook: Cash in ₹700\.00\s+·\s+Cash out ₹100\.00\s+·\s+Cash in hand ₹1,599\.00)"));
}

}  // namespace
}  // namespace vk
