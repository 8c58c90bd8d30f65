// The thermal receipt and the printer's test page: the page a roll prints, its rows and codes.
#include <gtest/gtest.h>

#include <regex>

#include "documents/receipt_pdf.h"
#include "documents_fixture.h"
#include "pdf_probe.h"

namespace vk {
namespace {

using test::line;
using test::linesWith;
using test::pdfText;
using test::readQrCodes;

bool matches(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, std::regex(pattern));
}

// Receipts are read at the printer's resolution: 8 dots per millimetre.
constexpr double kPrinterDpi = 203.2;

class ReceiptPdf : public test::DocumentFixture {
 protected:
  // Paper width is in millimetres and defaults to 58.
  std::string render(const Rec& bill, int paper = 58) {
    const pdf::PdfResult result = receiptPdf(ledger, bill, labels, paper);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
  }
};

TEST_F(ReceiptPdf, PageIsThePrintableWidthOfTheRollInPrinterDots) {
  openBook();
  const Rec& bill = saveBill("sale", customer(), {line("Rice", "1", "100", "5")});
  const struct {
    int paper;
    double points;
    int dots;
  } cases[] = {{58, 136.06, 384}, {79, 136.06, 384}, {80, 204.09, 576}, {112, 204.09, 576}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    const std::string pdf = render(bill, c.paper);
    EXPECT_EQ(test::pageCount(pdf), 1);
    EXPECT_NEAR(test::pagePoints(pdf).width(), c.points, 0.005);
    EXPECT_EQ(test::renderPage(pdf, 0, kPrinterDpi).width(), c.dots);
    const std::string test = testReceiptPdf("Kaveri Traders", c.paper).bytes;
    EXPECT_EQ(test::renderPage(test, 0, kPrinterDpi).width(), c.dots);
  }
}

TEST_F(ReceiptPdf, ALongBillIsOneLongPage) {
  openBook();
  Array lines;
  for (int i = 1; i <= 200; ++i) lines.push_back(line("Item " + std::to_string(i), "1", "10", "0"));
  const std::string pdf = render(saveBill("sale", customer(), std::move(lines)));
  EXPECT_EQ(test::pageCount(pdf), 1);
  // Two lines of text per bill line at 7.6 points.
  EXPECT_GT(test::pagePoints(pdf).height(), 200 * 2 * 7.6);
  const std::string text = pdfText(pdf);
  // Every bill line prints its own "1 pcs x 10.00" row; 200 lines of 10 add up to 2,000.
  EXPECT_EQ(linesWith(text, "1 pcs x 10.00").size(), 200u);
  EXPECT_NE(text.find("Item 200"), std::string::npos);
  EXPECT_TRUE(matches(text, R"(Total\s+₹2,000\.00)"));
}

TEST_F(ReceiptPdf, SellerHeadingAndLineRows) {
  openBook();
  const std::string text = pdfText(
      render(saveBill("sale", customer("Tunga Agencies", Object{{"gstin", "29AABCT1332L1ZA"}}),
                      {line("Basmati", "2", "50", "18", "", "kg"), line("Bag", "3", "10", "0"),
                       line("Sack", "1", "20", "")})));
  // The seller's name, postcode and GSTIN are printed, and the buyer's GSTIN too.
  EXPECT_NE(text.find("Kaveri Traders"), std::string::npos) << text;
  EXPECT_NE(text.find("Pune - 411005"), std::string::npos);
  EXPECT_NE(text.find("GSTIN 27AAPFU0939F1ZV"), std::string::npos);
  // The profile's e-mail address is left off receipts.
  EXPECT_EQ(text.find("accounts@kaveri.example"), std::string::npos);  // no e-mail on receipts
  EXPECT_NE(text.find("TAX INVOICE"), std::string::npos);
  // The bill number shares its line with the date, written as day-month-year with hyphens.
  EXPECT_TRUE(matches(text, R"(No\. INV-0001\s+05-03-2024)"));
  EXPECT_NE(text.find("GSTIN 29AABCT1332L1ZA"), std::string::npos);
  // Basmati: 2 × 50 at 18 % is 118.00. Bag and Sack carry no GST part. Taxable 150 gives CGST and
  // SGST of 9.00 each and a total of 168.00.
  EXPECT_TRUE(matches(text, R"(2 kg x 50\.00\s+GST 18%\s+118\.00)"));
  EXPECT_TRUE(matches(text, R"(3 pcs x 10\.00\s+30\.00)"));
  EXPECT_TRUE(matches(text, R"(1 pcs x 20\.00\s+20\.00)"));
  // "% " occurs only in a GST part, so exactly one line may contain it.
  EXPECT_EQ(linesWith(text, "% ").size(), 1u);  // only the taxed line has a GST part
  EXPECT_TRUE(matches(text, R"(Taxable value\s+150\.00)"));
  EXPECT_TRUE(matches(text, R"(CGST\s+9\.00)"));
  EXPECT_TRUE(matches(text, R"(SGST\s+9\.00)"));
  EXPECT_TRUE(matches(text, R"(Total\s+₹168\.00)"));
  EXPECT_NE(text.find("Thank you!"), std::string::npos);
}

TEST_F(ReceiptPdf, CashSaleShowsNoBalanceWhateverWasPaid) {
  openBook();
  // Unlike the invoice, a cash-sale receipt shows neither Paid nor a balance, whatever was paid,
  // and no code.
  const std::string pdf = render(saveBill("sale", "", {line("Rice", "1", "100", "0")}, "40"));
  const std::string text = pdfText(pdf);
  EXPECT_TRUE(matches(text, R"(Total\s+₹100\.00)"));
  EXPECT_TRUE(linesWith(text, "Paid").empty()) << text;
  EXPECT_TRUE(linesWith(text, "Balance due").empty());
  EXPECT_TRUE(readQrCodes(pdf).empty());
}

TEST_F(ReceiptPdf, PartPaidSaleShowsDueAndItsPaymentCodeInRupeesOnly) {
  openBook();
  // 10 × 100 is 1,000; paying 250 leaves 750, which the code asks for on 80 mm paper.
  const std::string pdf =
      render(saveBill("sale", customer(), {line("Rice", "10", "100", "0")}, "250"), 80);
  const std::string text = pdfText(pdf);
  EXPECT_TRUE(matches(text, R"(Paid\s+₹250\.00)")) << text;
  EXPECT_TRUE(matches(text, R"(Balance due\s+₹750\.00)"));
  EXPECT_NE(text.find("Pay by UPI: kaveri@okbank"), std::string::npos);
  EXPECT_EQ(readQrCodes(pdf), std::vector<std::string>{"upi://pay?pa=kaveri%40okbank"
                                                       "&pn=Kaveri%20Traders&am=750.00&cu=INR"
                                                       "&tn=INV-0001"});

  openBook(test::kaveriProfile(), "USD", "Dollar Store");
  const std::string dollars = render(saveBill("sale", customer(), {line("Rice", "1", "100", "0")}));
  // In a USD book the balance prints with $ and no code is drawn.
  EXPECT_TRUE(matches(pdfText(dollars), R"(Balance due\s+\$100\.00)"));
  EXPECT_TRUE(readQrCodes(dollars).empty());
}

TEST_F(ReceiptPdf, CreditNoteShowsRefundedAndNoPaymentCode) {
  openBook();
  const std::string pdf =
      render(saveBill("credit_note", customer(), {line("Rice", "1", "100", "0")}, "30"));
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("CREDIT NOTE"), std::string::npos);
  // 30 refunded against a total of 100 leaves a balance due of 70. Credit notes carry no payment
  // code.
  EXPECT_TRUE(matches(text, R"(Refunded\s+₹30\.00)")) << text;
  EXPECT_TRUE(matches(text, R"(Balance due\s+₹70\.00)"));
  EXPECT_TRUE(readQrCodes(pdf).empty());
}

TEST_F(ReceiptPdf, EDocumentReferencesAndTheSignedCode) {
  openBook();
  const std::string irn = std::string(32, 'b') + std::string(32, 'c');
  const std::string signedQr =
      "eyJhbGciOiJSUzI1NiJ9.eyJTZWxsZXJHc3RpbiI6IjI3QUFQRlUwOTM5RjFaViJ9.c2ln";
  const std::string pdf =
      render(saveBill("sale", customer(), {line("Rice", "1", "100", "0")}, "100",
                      Object{{"irn", irn},
                             {"ack_no", "112410000000001"},
                             {"ack_dt", "2024-03-05 10:00:00"},
                             {"signed_qr", signedQr},
                             {"ewb_no", "331000000001"}}));
  const std::string text = pdfText(pdf);
  // The receipt joins the acknowledgement number and its time on one short line.
  EXPECT_NE(text.find("Ack 112410000000001 2024-03-05 10:00:00"), std::string::npos) << text;
  EXPECT_NE(text.find("E-way bill: 331000000001"), std::string::npos);
  EXPECT_NE(text.find("IRN"), std::string::npos);
  // The whole page is rendered at 600 dpi so the signed code's small modules can be read.
  EXPECT_EQ(readQrCodes(test::renderPage(pdf, 0, 600)), std::vector<std::string>{signedQr});
}

TEST_F(ReceiptPdf, TestPageShowsTheHeadingThePaperAndTheScripts) {
  const pdf::PdfResult result = testReceiptPdf("सुनीता स्टोर्स", 58);
  ASSERT_TRUE(result.ok()) << result.error;
  const std::string text = pdfText(result.bytes);
  // The heading names the paper width, and a currency sample and a Devanagari word follow it.
  EXPECT_NE(text.find("Vantro Kuvi · 58 mm"), std::string::npos) << text;
  EXPECT_NE(text.find("₹ 1,234.50 ·"), std::string::npos);
  EXPECT_NE(text.find("कुवी"), std::string::npos);
  EXPECT_NE(text.find("OK"), std::string::npos);
  // [ \t]* keeps the pattern on the Title line, so only a non-blank title would match.
  EXPECT_FALSE(matches(test::pdfInfo(result.bytes), R"(Title:[ \t]*\S)"));
  // The solid bar prints as a full row of black dots.
  const QImage page = test::renderPage(result.bytes, 0, kPrinterDpi);
  int solidRows = 0;
  // A row counts as solid when all but 24 of its pixels are dark, 12 dots for each margin.
  for (int y = 0; y < page.height(); ++y) {
    int dark = 0;
    for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    solidRows += dark >= page.width() - 2 * 12;  // all but the 4-point margins
  }
  // 6 points at 203.2 dpi are 16.9, i.e. about 17 dots. Requiring 14 leaves room for soft edges
  // above and below the bar.
  EXPECT_GE(solidRows, 14);  // 6 points are 17 dots
}

}  // namespace
}  // namespace vk
