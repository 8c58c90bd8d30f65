// The invoice PDF read back as a customer reads it: its text, its QR codes and its fonts.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <regex>

#include "documents/invoice_pdf.h"
#include "documents_fixture.h"
#include "pdf_probe.h"

namespace vk {
namespace {

using test::line;
using test::linesWith;
using test::pdfText;
using test::readQrCodes;

// Searches instead of matching the whole string, so the pattern may sit anywhere in the extracted
// page. The pattern is compiled on every call.
bool matches(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, std::regex(pattern));
}

// Text extraction may put a space inside a word of Devanagari where a vowel sign sits; the
// letters themselves must all be there, in order.
std::string withoutBlanks(std::string text) {
  // Only ASCII spaces and newlines are removed; no byte of a multi-byte UTF-8 character equals
  // either one, so the Devanagari letters stay whole.
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
  return text;
}

class InvoicePdf : public test::DocumentFixture {
 protected:
  // A failed render is recorded as a non-fatal expectation carrying the error text. The result's
  // bytes are returned anyway, so the test goes on to its later checks.
  std::string render(const Rec& bill) {
    const pdf::PdfResult result = billPdf(ledger, bill, labels);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
  }
};

// One row of the title table: the bill type, whether the seller keeps its GSTIN, the single line's
// GST rate, and the texts the page and metadata must then show.
struct TitleCase {
  const char* type;
  bool sellerGstin;
  const char* gst;
  const char* heading;    // in capitals on the page
  const char* metaTitle;  // the document's metadata title
  const char* partyLabel;
};

// A sale whose seller has a GSTIN and whose line is taxed is a tax invoice. A zero rate or a
// missing GSTIN makes it a bill of supply. Purchases and credit notes are checked with a GSTIN at
// 18 % and take their own titles.
TEST_F(InvoicePdf, TitleFollowsTypeGstinAndTax) {
  const TitleCase cases[] = {
      {"sale", true, "18", "TAX INVOICE", "Tax invoice INV-0001", "Bill to"},
      {"sale", true, "0", "BILL OF SUPPLY", "Bill of supply INV-0001", "Bill to"},
      {"sale", false, "18", "BILL OF SUPPLY", "Bill of supply INV-0001", "Bill to"},
      {"purchase", true, "18", "PURCHASE BILL", "Purchase bill INV-0001", "Supplier"},
      {"credit_note", true, "18", "CREDIT NOTE", "Credit note INV-0001", "Bill to"},
  };
  for (const TitleCase& c : cases) {
    // Labels each failure with its case, e.g. "sale 18 with GSTIN".
    SCOPED_TRACE(std::string(c.type) + " " + c.gst + (c.sellerGstin ? " with GSTIN" : ""));
    Object profile = test::kaveriProfile();
    if (!c.sellerGstin) profile.set("gstin", "");
    // Each case opens the book afresh. Every expected title carries INV-0001, so numbering
    // restarts with each opened book.
    openBook(profile);
    const Rec& bill = saveBill(c.type, customer(), {line("Rice", "10", "50", c.gst)});
    const std::string pdf = render(bill);
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find(c.heading), std::string::npos) << text;
    EXPECT_NE(text.find(c.partyLabel), std::string::npos);
    // The trailing newline ends the title right after the bill number, so a longer number such as
    // INV-00010 would not pass.
    EXPECT_TRUE(matches(test::pdfInfo(pdf), std::string(R"(Title:\s+)") + c.metaTitle + "\n"));
  }
}

TEST_F(InvoicePdf, RateTableOnlyWhenThereIsTax) {
  openBook();
  const std::string noTax =
      pdfText(render(saveBill("sale", customer(), {line("Rice", "1", "100", "0")})));
  // With no taxed line there is neither a rate table nor a CGST row.
  EXPECT_EQ(noTax.find("GST rate"), std::string::npos);
  EXPECT_TRUE(linesWith(noTax, "CGST").empty());

  // A seller without a GSTIN writes a bill of supply, yet the tax it charged is still shown.
  Object profile = test::kaveriProfile();
  profile.set("gstin", "");
  openBook(profile, "INR", "Small Shop");
  const std::string taxed =
      pdfText(render(saveBill("sale", customer(), {line("Rice", "1", "100", "18")})));
  EXPECT_NE(taxed.find("BILL OF SUPPLY"), std::string::npos);
  EXPECT_NE(taxed.find("GST rate"), std::string::npos);
  // 100 at 18 % is a tax of 18.00, halved into CGST and SGST of 9.00 each.
  EXPECT_TRUE(matches(taxed, R"(CGST\s+₹9\.00)")) << taxed;
  EXPECT_TRUE(matches(taxed, R"(SGST\s+₹9\.00)"));
}

TEST_F(InvoicePdf, OddTaxSplitsIntoCgstAndSgstWithTheOddPaisaToSgst) {
  openBook();
  // 100.06 at 18 % is a tax of 18.01.
  const std::string text =
      pdfText(render(saveBill("sale", customer(), {line("Oil", "1", "100.06", "18")})));
  // In the rate row, taxable 100.06 is followed by CGST 9.00 and SGST 9.01. Half of 18.01 is
  // 9.005, so CGST takes the lower half and SGST the odd paisa.
  EXPECT_TRUE(matches(text, R"(18%\s+100\.06\s+9\.00\s+9\.01)")) << text;
  EXPECT_TRUE(matches(text, R"(CGST\s+₹9\.00)"));
  EXPECT_TRUE(matches(text, R"(SGST\s+₹9\.01)"));
  EXPECT_TRUE(linesWith(text, "IGST").empty());

  // The inter flag makes the tax a single IGST of the full 18.01 with no CGST row. This second
  // bill in the book is given its own number.
  const std::string inter = pdfText(
      render(saveBill("sale", customer("Tunga Agencies"), {line("Oil", "1", "100.06", "18")}, "",
                      Object{{"inter", true}, {"no", "INV-0002"}})));
  EXPECT_TRUE(matches(inter, R"(18%\s+100\.06\s+18\.01)")) << inter;
  EXPECT_TRUE(matches(inter, R"(IGST\s+₹18\.01)"));
  EXPECT_TRUE(linesWith(inter, "CGST").empty());
}

TEST_F(InvoicePdf, CashSaleShowsPaidOnlyWhenPaidAndAsksForTheRestByUpi) {
  openBook();
  // An empty party makes a cash sale, here paid in full with 100.
  const std::string full = render(saveBill("sale", "", {line("Rice", "1", "100", "0")}, "100"));
  const std::string fullText = pdfText(full);
  EXPECT_NE(fullText.find("Cash sale"), std::string::npos);
  EXPECT_TRUE(matches(fullText, R"(Paid\s+₹100\.00)")) << fullText;
  EXPECT_TRUE(linesWith(fullText, "Balance due").empty());
  // A fully paid bill carries no payment code.
  EXPECT_TRUE(readQrCodes(full).empty());

  // With nothing paid, neither a Paid nor a Balance due row appears. The code still asks for the
  // whole 100.00, with @ encoded as %40, spaces as %20 and the bill number as tn.
  const std::string unpaid =
      render(saveBill("sale", "", {line("Rice", "1", "100", "0")}, "", Object{{"no", "INV-0002"}}));
  const std::string unpaidText = pdfText(unpaid);
  EXPECT_TRUE(linesWith(unpaidText, "Paid").empty());
  EXPECT_TRUE(linesWith(unpaidText, "Balance due").empty());
  EXPECT_EQ(readQrCodes(unpaid),
            std::vector<std::string>{"upi://pay?pa=kaveri%40okbank&pn=Kaveri%20Traders&am=100.00"
                                     "&cu=INR&tn=INV-0002"});
  EXPECT_NE(unpaidText.find("Pay by UPI: kaveri@okbank"), std::string::npos);
}

TEST_F(InvoicePdf, PartPaidSaleShowsBalanceAndItsPaymentCode) {
  // The payee name pn follows the book's name given to openBook. This name has an ampersand,
  // spaces and parentheses, which become %26 and %20 while the parentheses stay as they are.
  openBook(test::kaveriProfile(), "INR", "Shah & Sons (Pune)");
  // 10 × 100 is 1,000, and 18 % tax makes 1,180. Paying 500 leaves 680, which the code asks for.
  // The number INV/7 A is encoded as INV%2F7%20A.
  const Rec& bill = saveBill("sale", customer(), {line("Rice", "10", "100", "18")}, "500",
                             Object{{"no", "INV/7 A"}});
  const std::string pdf = render(bill);
  const std::string text = pdfText(pdf);
  EXPECT_TRUE(matches(text, R"(Total\s+₹1,180\.00)")) << text;
  EXPECT_TRUE(matches(text, R"(Paid\s+₹500\.00)"));
  EXPECT_TRUE(matches(text, R"(Balance due\s+₹680\.00)"));
  EXPECT_NE(text.find("Amount in words: Rupees One Thousand One Hundred Eighty Only"),
            std::string::npos);
  EXPECT_EQ(readQrCodes(pdf),
            std::vector<std::string>{"upi://pay?pa=kaveri%40okbank&pn=Shah%20%26%20Sons%20(Pune)"
                                     "&am=680.00&cu=INR&tn=INV%2F7%20A"});
}

TEST_F(InvoicePdf, NoPaymentCodeForPurchasesOrOtherCurrencies) {
  openBook();
  const std::string purchase =
      render(saveBill("purchase", customer("Gupta Wholesale"), {line("Rice", "1", "100", "0")}));
  EXPECT_NE(pdfText(purchase).find("Supplier"), std::string::npos);
  EXPECT_TRUE(readQrCodes(purchase).empty());

  // A book kept in USD prints $ amounts and carries no UPI code.
  openBook(test::kaveriProfile(), "USD", "Dollar Shop");
  const std::string dollars = render(saveBill("sale", customer(), {line("Rice", "1", "100", "0")}));
  EXPECT_TRUE(matches(pdfText(dollars), R"(Total\s+\$100\.00)"));
  EXPECT_TRUE(readQrCodes(dollars).empty());
}

TEST_F(InvoicePdf, CreditNoteShowsRefunded) {
  openBook();
  const std::string text =
      pdfText(render(saveBill("credit_note", customer(), {line("Rice", "1", "100", "0")}, "40",
                              Object{{"ref", "INV-0009"}})));
  // On a credit note the amount paid is shown as Refunded, and ref is printed as the bill it is
  // against.
  EXPECT_TRUE(matches(text, R"(Refunded\s+₹40\.00)")) << text;
  EXPECT_TRUE(matches(text, R"(Against INV-0009)"));
  EXPECT_TRUE(linesWith(text, "Paid").empty());
}

// A total of 100.49 rounds down by 0.49 and prints the sign as a typographic minus (−), not a
// hyphen. 100.50 rounds up by 0.50. A whole 100 needs no row.
TEST_F(InvoicePdf, RoundOffRowOnlyWhenNotZeroWithTheMinusSignWhenNegative) {
  openBook();
  const struct {
    const char* rate;
    const char* expected;  // a pattern, or none for no row
  } cases[] = {
      {"100.49", R"(Round off\s+−₹0\.49)"}, {"100.50", R"(Round off\s+₹0\.50)"}, {"100", nullptr}};
  // The counter gives each case a distinct bill number: INV-001, INV-002, INV-003.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::string text =
        pdfText(render(saveBill("sale", customer(), {line("Rice", "1", c.rate, "0")}, "",
                                Object{{"no", "INV-00" + std::to_string(++n)}})));
    if (c.expected)
      EXPECT_TRUE(matches(text, c.expected)) << text;
    else
      EXPECT_TRUE(linesWith(text, "Round off").empty());
  }
}

// Basmati: 2 × 50 is 100, and 7.5 % off leaves 92.50. Adding 12.5 % (11.5625) gives 104.0625,
// printed 104.06. Bag has a zero rate and zero discount, so its GST column shows "-" and its
// discount column is blank. Sack's empty unit prints its quantity bare, while Bag, with no unit
// given, shows pcs. All three rows are expected to show HSN 1006.
TEST_F(InvoicePdf, LineRowsShowDiscountGstAndQuantityAsStored) {
  openBook();
  const std::string text = pdfText(
      render(saveBill("sale", customer(),
                      {line("Basmati", "2", "50", "12.5", "7.5", "kg", "1006"),
                       line("Bag", "3", "10", "0", "0"), line("Sack", "1", "20", "5", "", "")})));
  // 2 × 50 less 7.5 % is 92.50; at 12.5 % the line comes to 104.06.
  EXPECT_TRUE(
      matches(text, R"(1\s+Basmati\s+1006\s+2 kg\s+50\.00\s+7\.5%\s+92\.50\s+12\.5%\s+104\.06)"))
      << text;
  EXPECT_TRUE(matches(text, R"(2\s+Bag\s+1006\s+3 pcs\s+10\.00\s+30\.00\s+-\s+30\.00)"));
  EXPECT_TRUE(matches(text, R"(3\s+Sack\s+1006\s+1\s+20\.00\s+20\.00\s+5%\s+21\.00)"));
}

TEST_F(InvoicePdf, EDocumentBlockCarriesTheSignedQrCode) {
  openBook();
  const std::string irn(64, 'a');
  // A signed QR text of the length the portal returns (a signed token of about 1,100 bytes).
  std::string signedQr =
      "eyJhbGciOiJSUzI1NiIsImtpZCI6IkVEQzU3REUxMzU4QjMwMEJBOUY3OTM0MEE2Njk2ODMxRjNDODUwNDciLCJ0eXAi"
      "OiJKV1QifQ.";
  // Appends pairs such as A0, B1, C2 until the text reaches 1,100 bytes, making a dense code.
  for (int i = 0; signedQr.size() < 1100; ++i)
    signedQr += char('A' + i % 26) + std::to_string(i % 10);
  const std::string pdf =
      render(saveBill("sale", customer(), {line("Rice", "1", "100", "0")}, "100",
                      Object{{"irn", irn},
                             {"ack_no", "112410000000001"},
                             {"ack_dt", "2024-03-05 10:00:00"},
                             {"signed_qr", signedQr},
                             {"ewb_no", "331000000001"},
                             {"ewb_dt", "05/03/2024"},
                             {"ewb_valid", "06/03/2024"}}));
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("IRN: " + irn), std::string::npos) << text;
  EXPECT_TRUE(matches(text, R"(Ack No: 112410000000001\s+Ack Date: 2024-03-05 10:00:00)"));
  EXPECT_TRUE(
      matches(text, R"(E-way bill: 331000000001\s+·\s+05/03/2024\s+·\s+valid till 06/03/2024)"));
  // The signed code's squares are small: read the top of the page at a high resolution.
  EXPECT_EQ(test::readQrCodes(test::renderPage(pdf, 0, 600, 0.25)),
            std::vector<std::string>{signedQr});

  // Without a signed text the code holds the IRN; an e-way bill alone has no code.
  const std::string irnOnly = render(saveBill("sale", customer(), {line("Rice", "1", "100", "0")},
                                              "100", Object{{"no", "INV-0002"}, {"irn", irn}}));
  // Without a signed text, the code holds the 64-character IRN itself.
  EXPECT_EQ(readQrCodes(irnOnly), std::vector<std::string>{irn});
  const std::string ewayOnly =
      render(saveBill("sale", customer(), {line("Rice", "1", "100", "0")}, "100",
                      Object{{"no", "INV-0003"}, {"ewb_no", "331000000002"}}));
  EXPECT_NE(pdfText(ewayOnly).find("E-way bill: 331000000002"), std::string::npos);
  // A bill with only an e-way bill prints its number but no IRN line and no code.
  EXPECT_TRUE(linesWith(pdfText(ewayOnly), "IRN").empty());
  EXPECT_TRUE(readQrCodes(ewayOnly).empty());
}

TEST_F(InvoicePdf, DevanagariNamesPrintWithTheEmbeddedFonts) {
  openBook();
  const std::string pdf =
      render(saveBill("sale", customer("सुनीता देवी"), {line("बासमती चावल", "1", "100", "0")}));
  // Blanks are removed before the search because extraction may split a word at a vowel sign.
  const std::string text = withoutBlanks(pdfText(pdf));
  EXPECT_NE(text.find("सुनीतादेवी"), std::string::npos) << text;
  EXPECT_NE(text.find("बासमतीचावल"), std::string::npos);

  const std::string fonts = test::pdfFonts(pdf);
  // In the pdffonts listing, Identity-H in the encoding column followed by yes in the embedded
  // column means the font is embedded with two-byte glyph ids.
  for (const char* font : {"Roboto-Regular", "Roboto-Bold", "NotoSansDevanagari"}) {
    const auto lines = linesWith(fonts, font);
    ASSERT_FALSE(lines.empty()) << fonts;
    EXPECT_TRUE(matches(lines.front(), R"(Identity-H\s+yes)")) << lines.front();
  }
  // Only the glyphs used travel with the document, not the whole font files.
  qint64 fontFiles = 0;
  // Adds up the sizes of the three source TTF files. Being over 300,000 bytes while the PDF stays
  // below a quarter of that shows that only subsets were embedded.
  for (const char* file : {"Roboto-Regular", "Roboto-Bold", "NotoSansDevanagari-Regular"})
    fontFiles += QFileInfo(QStringLiteral(VK_BUILD_ASSETS "/fonts/%1.ttf").arg(file)).size();
  EXPECT_GT(fontFiles, 300'000);
  EXPECT_LT(qint64(pdf.size()), fontFiles / 4);
}

TEST_F(InvoicePdf, LongBillFlowsOverPagesBreakingBetweenRows) {
  openBook();
  Array lines;
  // Names run from Item 1001 to Item 1200, so every row matches "Item 1". The header's "Item" is
  // followed by spaces, so it never matches.
  for (int i = 1; i <= 200; ++i)
    lines.push_back(line("Item " + std::to_string(1000 + i), "1", "100", "18"));
  const std::string pdf = render(saveBill("sale", customer(), std::move(lines)));
  const auto pages = test::pdfPages(pdf);
  ASSERT_GE(pages.size(), 3u);
  // Comparing the page count from pdftotext with QtPdf's own count shows that the probe dropped no
  // real page.
  EXPECT_EQ(test::pageCount(pdf), int(pages.size()));
  int rows = 0;
  for (const std::string& page : pages) {
    // Each page's part of the table starts with the header.
    EXPECT_TRUE(matches(page, R"(#\s+Item\s+HSN\s+Qty\s+Rate\s+Disc\s+Taxable\s+GST\s+Amount)"))
        << page;
    for (const std::string& row : linesWith(page, "Item 1")) {
      EXPECT_TRUE(matches(row, R"(Item 1\d{3}\s+1006\s+1 pcs\s+100\.00\s+100\.00\s+18%\s+118\.00)"))
          << row;
      ++rows;
    }
  }
  // 200 rows across all pages means no row was lost or repeated at a page break.
  EXPECT_EQ(rows, 200);
  // 200 rows of 100 plus 18 % are 200 × 118, i.e. 23,600, printed on the last page with the
  // signatory line.
  EXPECT_TRUE(matches(pages.back(), R"(Total\s+₹23,600\.00)"));
  EXPECT_NE(pages.back().find("Authorised signatory"), std::string::npos);
}

// The bill points to a book the ledger does not have, so rendering must fail and return no bytes.
TEST_F(InvoicePdf, MissingBookIsAClearFailure) {
  Rec orphan;
  orphan.k = "bill";
  orphan.uid = "bill000000000001";
  orphan.book = "no-such-book";
  const pdf::PdfResult result = billPdf(ledger, orphan, labels);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.bytes.empty());
}

}  // namespace
}  // namespace vk
