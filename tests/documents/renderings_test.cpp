// Pictures of each document for people to look at: build/documents/*.png. A shop's invoice with a
// long Hindi item name, a statement, a report, and receipts for 58 and 80 mm rolls.
#include <gtest/gtest.h>

#include "documents/invoice_pdf.h"
#include "documents/receipt_pdf.h"
#include "documents/report_pdf.h"
#include "documents/statement_pdf.h"
#include "documents_fixture.h"
#include "pdf_probe.h"

namespace vk {
namespace {

using test::line;

// Builds one book in SetUp that every picture draws from. It holds a customer with a gstin, a
// customer whose name is in Devanagari, one sale bill, fourteen February entries for the
// statement, and two March entries for the report.
class Renderings : public test::DocumentFixture {
 protected:
  void SetUp() override {
    openBook();
    rama = customer("Rama Stores", Object{{"gstin", "27AAACR5055K1Z7"}});
    sunita = customer("सुनीता देवी किराना");
    Array lines{
        line("बासमती चावल प्रीमियम क्वालिटी (पुराना) — 25 किलो बैग, दुकान पर डिलीवरी सहित", "4", "1850",
             "5", "2.5", "bag", "1006"),
        line("Toor Dal", "10", "142.50", "5", "", "kg", "0713"),
        line("Sunflower Oil 1 L", "12", "165", "5", "", "pcs", "1512"),
        line("Steel Almirah", "1", "12500", "18", "7.5", "pcs", "9403"),
        line("Delivery", "1", "250", "18", "", "service", "996511"),
    };
    bill = &saveBill("sale", rama, std::move(lines), "10000",
                     Object{{"due", "2024-03-20"},
                            {"notes", "Goods once sold are taken back within 7 days."},
                            {"ewb_no", "331000000001"},
                            {"ewb_dt", "05/03/2024"},
                            {"ewb_valid", "06/03/2024"}});
    const char* notes[] = {"Rice and dal", "Cash", "Oil, sugar and tea", "UPI", "Soap and rice"};
    // Fourteen entries for sunita, dated on the odd days of February from 1 to 27 (1 + 2 * i).
    // Even i is "gave" and odd i is "got", and amounts cycle through 35000 + 12345 * (i % 5); for
    // example, i = 6 gives 47345.
    for (int i = 0; i < 14; ++i)
      ledger.addEntry(35000 + 12345 * (i % 5), notes[i % 5], sunita, i % 2 ? "got" : "gave",
                      {.date = Date::fromCivil(2024, 2, unsigned(1 + 2 * i))});
    // A supplier entry and a cashbook entry (no party) in March, so the report from 1 February to
    // 31 March has both kinds of party and some cash to show.
    ledger.addEntry(50000, "Opening stock",
                    ledger.addParty("Gupta Wholesale", "9822012345", "supplier"), "got",
                    {.date = Date::fromCivil(2024, 3, 2)});
    ledger.addEntry(120000, "Counter sales", std::nullopt, "in",
                    {.date = Date::fromCivil(2024, 3, 4)});
  }

  // Renders every page of the result at dpi and writes one PNG per page. A one-page document keeps
  // the bare name; longer ones get name-1, name-2 and so on. An ASSERT here returns from save
  // only, so a failed document stops the remaining pages but not the later documents.
  void save(const pdf::PdfResult& result, const std::string& name, double dpi) {
    ASSERT_TRUE(result.ok()) << result.error;
    const int pages = test::pageCount(result.bytes);
    ASSERT_GE(pages, 1);
    for (int page = 0; page < pages; ++page) {
      const QImage image = test::renderPage(result.bytes, page, dpi);
      ASSERT_FALSE(image.isNull());
      const std::string path =
          test::savePng(image, pages == 1 ? name : name + "-" + std::to_string(page + 1));
      std::cout << "wrote " << path << '\n';
    }
  }

  std::string rama, sunita;
  // Set in SetUp from saveBill and dereferenced by the test, so SetUp must run before any
  // rendering.
  const Rec* bill = nullptr;
};

TEST_F(Renderings, WritesEachDocumentAsPng) {
  // The page documents are drawn at 100 dpi, which is enough to look at.
  save(billPdf(ledger, *bill, labels), "invoice-hindi", 100);
  save(statementPdf(ledger, *ledger.get(sunita), labels), "statement", 100);
  save(reportPdf(ledger, Date::fromCivil(2024, 2, 1), Date::fromCivil(2024, 3, 31), labels),
       "report", 100);
  // Receipts at the printer's own resolution, 8 dots per millimetre.
  save(receiptPdf(ledger, *bill, labels, 58), "receipt-58", 203.2);
  // 203.2 dpi is 8 dots per millimetre times 25.4 millimetres per inch; the 58 and 80 mm rolls use
  // the same bill.
  save(receiptPdf(ledger, *bill, labels, 80), "receipt-80", 203.2);
  // The test receipt takes only a shop name and a roll width, with no ledger record.
  save(testReceiptPdf("Kaveri Traders", 58), "test-receipt-58", 203.2);
}

}  // namespace
}  // namespace vk
