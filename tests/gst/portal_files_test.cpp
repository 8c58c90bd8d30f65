// Every e-invoice and e-way bill file the golden fixtures give keeps to the portals' published
// schemas, so that a later change to a writer cannot break the files without a test noticing.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/files.h"
#include "core/base/json.h"
#include "core/gst/einvoice.h"
#include "core/gst/eway.h"
#include "core/gst/gst_rules.h"
#include "core/gst/portal_schema.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// The fixture folders whose backups hold bills for the portal files.
std::vector<fs::path> fixtureFiles() {
  std::vector<fs::path> files;
  for (const char* folder : {"edocs", "gstr1"})
    for (const auto& entry : fs::directory_iterator(fs::path(VK_FIXTURES) / folder))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool isBackup(const fs::path& file) {
  return file.filename().string().ends_with("backup.json");
}

// Each breach on one line, so a failure says what to look at.
std::string describe(const std::vector<SchemaBreach>& breaches) {
  std::string text;
  for (const SchemaBreach& b : breaches)
    text += "bill " + std::to_string(b.document + 1) + ": " + breachText(b) + "\n";
  return text;
}

class PortalFiles : public test::LedgerFixture {
 protected:
  // Writes the file of every bill of every book that can have one, one by one and, for the bills
  // that are ready, all together, and holds each against the schema.
  void checkEveryBill(const fs::path& backup) {
    ledger.clearAll();
    ASSERT_GT(ledger.importBackup(readFile(backup.string()).value_or("")).taken, 0) << backup;
    for (const Rec* book : ledger.books()) {
      std::vector<const Rec*> einvoices, ewayBills;
      for (const Rec* bill : ledger.bills(book->uid)) {
        if (!eDocumentsApply(ledger, *bill)) continue;
        if (einvoiceable(ledger, *bill) &&
            ready(PortalFile::EInvoice, einvoiceJson(ledger, {bill}),
                  einvoiceProblems(ledger, *bill), backup, bill->s("no")))
          einvoices.push_back(bill);
        if (ewayable(*bill) && ready(PortalFile::EwayBill, ewayJson(ledger, {bill}),
                                     ewayProblems(ledger, *bill), backup, bill->s("no")))
          ewayBills.push_back(bill);
      }
      if (!einvoices.empty())
        check(PortalFile::EInvoice, einvoiceJson(ledger, einvoices), backup, "all together");
      if (!ewayBills.empty())
        check(PortalFile::EwayBill, ewayJson(ledger, ewayBills), backup, "all together");
      einvoicesChecked += einvoices.size();
      ewayBillsChecked += ewayBills.size();
    }
  }

  // A bill without problems must give a file the schema takes. And every fault of a fixture bill
  // must have a problem of its own in plain words: the last-resort check of the whole file,
  // which names schema fields, must never be what speaks.
  static bool ready(PortalFile file, const Value& document,
                    const std::vector<std::string>& problems, const fs::path& backup,
                    const std::string& no) {
    const auto breaches = checkPortalFile(file, document);
    for (const SchemaBreach& breach : breaches)
      EXPECT_EQ(std::count(problems.begin(), problems.end(), breachText(breach)), 0)
          << backup.filename() << ", " << no << ": no problem of its own for "
          << breachText(breach);
    if (!problems.empty()) return false;
    EXPECT_TRUE(breaches.empty()) << backup.filename() << ", " << no << ":\n" << describe(breaches);
    return true;
  }

  static void check(PortalFile file, const Value& document, const fs::path& backup,
                    const std::string& what) {
    const auto breaches = checkPortalFile(file, document);
    EXPECT_TRUE(breaches.empty()) << backup.filename() << ", " << what << ":\n"
                                  << describe(breaches);
  }

  std::size_t einvoicesChecked = 0;
  std::size_t ewayBillsChecked = 0;
};

TEST_F(PortalFiles, EveryReadyBillOfTheFixturesGivesFilesThePortalsTake) {
  for (const fs::path& file : fixtureFiles())
    if (isBackup(file)) checkEveryBill(file);
  // The walk found the bills at all: the fixtures hold several of each.
  EXPECT_GE(einvoicesChecked, 4u);
  EXPECT_GE(ewayBillsChecked, 4u);
}

TEST_F(PortalFiles, GoldenFilesKeepToTheSchemas) {
  std::size_t checked = 0;
  for (const fs::path& file : fixtureFiles()) {
    if (isBackup(file)) continue;
    const auto document = parseJson(readFile(file.string()).value_or(""));
    ASSERT_TRUE(document) << file;
    const Array* invoices = document->array();
    const Object* top = document->object();
    if (invoices && !invoices->empty() && (*invoices)[0].object() &&
        (*invoices)[0].object()->contains("Version")) {
      check(PortalFile::EInvoice, *document, file, "golden file");
      ++checked;
    } else if (top && top->contains("billLists")) {
      check(PortalFile::EwayBill, *document, file, "golden file");
      ++checked;
    }
  }
  EXPECT_GE(checked, 5u);
}

}  // namespace
}  // namespace vk
