/*
 * Tests the CSV, Tally XML and party-import exports, plus the helpers under them: CSV cell quoting
 * and splitting, UTF-8 repair and export file names. The Exports fixture adds an INR business
 * book, with helpers that add cash-book entries and saved bills. PartyImport reads back each party
 * together with the entries an import created for it. CSV outputs are compared line by line after
 * csvLines drops the byte-order mark.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/csv.h"
#include "core/base/utf8_repair.h"
#include "core/exports/csv_exports.h"
#include "core/exports/export_names.h"
#include "core/exports/party_import.h"
#include "core/exports/tally_xml.h"
#include "core/store/keys.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;
using Lines = std::vector<std::string>;

// The lines of an export after its byte-order mark, which every CSV file must start with; each
// line must end with a line feed.
Lines csvLines(const std::string& bytes) {
  // EXPECT rather than ASSERT, so a file without the mark is still split and compared.
  EXPECT_TRUE(bytes.starts_with(kUtf8Bom));
  EXPECT_TRUE(bytes.ends_with('\n'));
  Lines lines;
  std::string_view rest = bytes;
  // The min guards input shorter than the mark.
  rest.remove_prefix(std::min(rest.size(), kUtf8Bom.size()));
  // A final line feed leaves rest empty, so no empty last line is added. A last segment without a
  // line feed is kept through npos, and then the loop stops.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

// Cells holding a comma, a quote, CR or LF are quoted with their quotes doubled; leading blanks
// alone do not cause quoting. A leading =, @, tab, + or - gets an apostrophe unless the cell reads
// as a number or a phone number. The apostrophe goes inside the quotes when both rules apply, and
// trailing words after a phone number ("ext") bring the apostrophe back.
TEST(CsvCell, QuotesOnlyWhatNeedsQuotingAndDefusesFormulas) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"(He said "hi", ok)", R"("He said ""hi"", ok")"},
      {"  leading spaces", "  leading spaces"},
      {"plain", "plain"},
      {"", ""},
      {"two\nlines", "\"two\nlines\""},
      {"lone\rreturn", "\"lone\rreturn\""},
      {"a,b", "\"a,b\""},
      {"\"", "\"\"\"\""},
      // A spreadsheet would run these; amounts, other numbers and phone numbers stay as they are.
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tcmd", "'\tcmd"},
      {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
      {"-2+A1", "'-2+A1"},
      {"+91 98450 12345 ext", "'+91 98450 12345 ext"},
      {"- -", "'- -"},
      {"-12.50", "-12.50"},
      {"+5", "+5"},
      {"-1e3", "-1e3"},
      {"+91 98450 12345", "+91 98450 12345"},
      {"+91-98450-12345", "+91-98450-12345"},
      {"+1 (555) 010.4477", "+1 (555) 010.4477"},
      {"-2+3", "-2+3"},
  };
  for (const auto& [value, cell] : cases) EXPECT_EQ(_csvCell(value), cell) << value;
  // csvLine joins the cells with commas and ends with a line feed; an empty last cell leaves a
  // trailing comma.
  EXPECT_EQ(csvLine({"a", "b,c", ""}), "a,\"b,c\",\n");
}

// An empty line is one empty field and a lone comma two. Quotes may open mid-field and are
// dropped, and an unclosed quote runs to the end of the line.
TEST(CsvSplit, ReadsQuotedFieldsWhole) {
  const std::vector<std::pair<std::string, Lines>> cases{
      {R"(a,"b,c","d""e")", {"a", "b,c", "d\"e"}},
      {"", {""}},
      {",", {"", ""}},
      {" a , b ", {" a ", " b "}},  // not trimmed
      {R"(x"y,z"w)", {"xy,zw"}},    // quotes may open mid-field
      {R"("open,to the end)", {"open,to the end"}},
      {R"("""")", {"\""}},
      {R"("",)", {"", ""}},
  };
  for (const auto& [line, fields] : cases) EXPECT_EQ(csvSplit(line), fields) << line;
}

// Round trip: whatever csvLine writes, csvSplit returns unchanged once the line feed is removed.
TEST(CsvSplit, ReadsBackWhatTheCellRuleWrote) {
  const Lines cells{"plain", "with, comma", R"(with "quotes")", "", " spaced ", "\"", ",,"};
  std::string line = csvLine(cells);
  line.pop_back();  // the line feed
  EXPECT_EQ(csvSplit(line), cells);
}

// Valid multi-byte text is kept. Each malformed sequence becomes one U+FFFD, while separate bad
// bytes such as \xFF\xFE give one replacement each.
TEST(RepairUtf8, ReplacesEachMalformedSequenceOnce) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"plain \xE2\x82\xB9 \xF0\x9F\x99\x82", "plain \xE2\x82\xB9 \xF0\x9F\x99\x82"},
      {"caf\xE9", "caf\xEF\xBF\xBD"},        // Latin-1
      {"\xC0\xAF", "\xEF\xBF\xBD"},          // overlong
      {"\xED\xA0\x80x", "\xEF\xBF\xBDx"},    // surrogate
      {"\xE2\x82", "\xEF\xBF\xBD"},          // cut off at the end
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD"},  // above U+10FFFF
      {"\xFF\xFE"
       "a",
       "\xEF\xBF\xBD\xEF\xBF\xBD"
       "a"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(repairUtf8(bytes), text);
}

// Each run of characters that are not ASCII letters or digits becomes a single dash, leading and
// trailing runs included: " & " and "." in "Asha Stores & Co." give "Asha-Stores-Co-". The date is
// appended only when given, and Balances has no backup-screen name.
TEST(ExportNames, FollowTheBookName) {
  EXPECT_EQ(bookSlug("Asha Stores & Co."), "Asha-Stores-Co-");
  EXPECT_EQ(bookSlug("  Gupta\xE2\x80\x94Sons 2"), "-Gupta-Sons-2");
  EXPECT_EQ(reportsFileName(ExportFile::Entries, "My Shop", ""), "entries-My-Shop.csv");
  EXPECT_EQ(reportsFileName(ExportFile::Balances, "My Shop", ""), "balances-My-Shop.csv");
  EXPECT_EQ(reportsFileName(ExportFile::GstRegister, "My Shop", "2024-03-01"),
            "gst-register-My-Shop-2024-03-01.csv");
  EXPECT_EQ(reportsFileName(ExportFile::Tally, "My Shop", ""), "tally-My-Shop.xml");
  EXPECT_EQ(backupScreenFileName(ExportFile::Entries), "entries.csv");
  EXPECT_EQ(backupScreenFileName(ExportFile::Tally), "tally.xml");
  EXPECT_EQ(backupScreenFileName(ExportFile::Balances), std::nullopt);
}

class Exports : public LedgerFixture {
 protected:
  void SetUp() override { book = ledger.addBook("Shop", {}, "INR", "business"); }

  // The amount goes in as minor units and the date is parsed into the entry options.
  std::string entry(const char* amount, const char* date, std::optional<std::string> party,
                    const char* type, EntryOptions options = {}, const char* note = "") {
    options.date = parseYmd(date);
    return ledger.addEntry(toMinorUnits(amount), note, party, type, options);
  }
  // Assumes two decimals: "25.5" × 100 rounds to 2550. The KWD test passes minor units straight to
  // addEntry for that reason.
  static std::int64_t toMinorUnits(const char* amount) {
    return std::llround(std::stod(amount) * 100);
  }

  static Value line(const char* name, const char* hsn, const char* qty, const char* rate,
                    const char* gst) {
    return Object{{"name", name}, {"hsn", hsn}, {"qty", qty}, {"rate", rate}, {"gst", gst}};
  }
  // Bills carry no transport map; the id saveBill returns is passed back.
  std::string bill(const char* type, const char* no, const char* date, std::string party,
                   Array lines, bool inter = false) {
    return ledger.saveBill({{"type", type},
                            {"no", no},
                            {"date", date},
                            {"party", party},
                            {"lines", lines},
                            {"inter", inter}});
  }

  std::string book;
};

// Entries are dated out of order and the cash-book entry has no party. The deleted party's entry
// must not appear, and the two entries of 2024-03-05 come out in the order they were added.
TEST_F(Exports, EntriesListPartiesAndCashbookTogetherByDate) {
  const std::string ravi = ledger.addParty("Ravi, K", "98", "customer");
  const std::string old = ledger.addParty("Old", "", "customer");
  entry("500", "2024-03-05", ravi, "gave", {.due = "2024-03-12"}, "Rice");
  entry("25.5", "2024-03-01", std::nullopt, "out", {.mode = "cash", .category = "Tea"});
  entry("100", "2024-03-05", ravi, "got", {.mode = "upi"});
  entry("9", "2024-03-02", old, "gave");
  ledger.deleteRecord(old);
  EXPECT_EQ(csvLines(entriesCsv(ledger)),
            (Lines{"Date,Party,Phone,Party type,Type,Amount,Currency,Mode,Category,Note,Due date",
                   "2024-03-01,,,cashbook,out,25.50,INR,cash,Tea,,",
                   "2024-03-05,\"Ravi, K\",98,customer,gave,500.00,INR,,,Rice,2024-03-12",
                   "2024-03-05,\"Ravi, K\",98,customer,got,100.00,INR,upi,,,"}));
}

// A three-decimal currency: 1250 minor units prints as 1.250. The supplier's 2000 got less 500
// gave leaves 1.500 to give. The due date is the oldest unpaid entry plus dueDays, 2024-03-01 + 7
// = 2024-03-08. A party whose type was removed is listed as a customer.
TEST_F(Exports, BalancesUseTheBooksDecimalsAndShowDueDatesOnlyForWhatIsOwed) {
  ledger.selectBook(ledger.addBook("Kuwait", {}, "KWD", "business"));
  const std::string owes = ledger.addParty("Owes", "1", "customer", {{keys::dueDays, "7"}});
  const std::string owed = ledger.addParty("Owed", "", "supplier");
  const std::string none = ledger.addParty("Untyped", "", "");
  ledger.update(none, {{keys::type, nullptr}});
  ledger.addEntry(1250, "", owes, "gave", {.date = parseYmd("2024-03-01")});
  ledger.addEntry(2000, "", owed, "got", {.date = parseYmd("2024-03-02")});
  ledger.addEntry(500, "", owed, "gave", {.date = parseYmd("2024-03-03")});
  EXPECT_EQ(csvLines(balancesCsv(ledger)),
            (Lines{"Name,Phone,Type,Balance,Status,Oldest unpaid,Due date",
                   "Owes,1,customer,1.250,you will get,2024-03-01,2024-03-08",
                   "Owed,,supplier,1.500,you will give,,", "Untyped,,customer,0.000,settled,,"}));
}

// Rows are sorted by date and credit notes are negative. The "not a line" value is skipped, an
// unknown party is written as Cash, and INV-0 falls outside the period. Quantity "abc" is copied
// as written but taxes nothing. The summary counts sales less returns and leaves purchases out:
// for 1006, qty 3 − 1, taxable 300 − 100 and tax 15 − 5.
TEST_F(Exports, GstRegisterSignsCreditNotesAndSummarisesSalesLessReturns) {
  const std::string ravi = ledger.addParty("Ravi", "", "customer", {{"gstin", "27ABCDE1234F1Z5"}});
  bill("sale", "INV-2", "2024-03-31", ravi,
       {line("Rice", "1006", "3", "100", "5"), Value("not a line"),
        line("Spice", "0910", "1", "100.06", "18")});
  bill("credit_note", "CN-1", "2024-03-15", ravi, {line("Rice", "1006", "1", "100", "5")});
  bill("purchase", "PUR-1", "2024-03-10", "", {line("Rice", "1006", "50", "70", "5")});
  bill("sale", "INV-1", "2024-03-15", "no-such-party", {line("Ring", "7113", "abc", "10", "0.25")},
       true);
  bill("sale", "INV-0", "2024-04-01", "", {line("Later", "1006", "1", "1", "5")});
  EXPECT_EQ(
      csvLines(gstRegisterCsv(ledger, "2024-03-01", "2024-03-31")),
      (Lines{"Type,No,Date,Party,Party GSTIN,Item,HSN,Qty,Taxable,GST %,CGST,SGST,IGST,Total",
             "purchase,PUR-1,2024-03-10,Cash,,Rice,1006,50,3500.00,5,87.50,87.50,0.00,3675.00",
             "credit_note,CN-1,2024-03-15,Ravi,27ABCDE1234F1Z5,Rice,1006,1,-100.00,5,-2.50,-2.50,"
             "0.00,-105.00",
             "sale,INV-1,2024-03-15,Cash,,Ring,7113,abc,0.00,0.25,0.00,0.00,0.00,0.00",
             "sale,INV-2,2024-03-31,Ravi,27ABCDE1234F1Z5,Rice,1006,3,300.00,5,7.50,7.50,0.00,"
             "315.00",
             // Tax 18.01 splits into 9.00 and 9.01.
             "sale,INV-2,2024-03-31,Ravi,27ABCDE1234F1Z5,Spice,0910,1,100.06,18,9.00,9.01,0.00,"
             "118.07",
             "", "HSN summary (sales less returns)", "HSN,GST %,Qty,Taxable,Tax",
             "1006,5,2.0,200.00,10.00", "7113,0.25,0,0.00,0.00", "0910,18,1.0,100.06,18.01"}));
}

TEST_F(Exports, GstRegisterOfAnEmptyPeriodHasHeadersOnly) {
  bill("sale", "INV-1", "2024-03-15", "", {line("Rice", "1006", "1", "1", "5")});
  // A bill whose lines are not an array yields no rows, yet the blank line and summary headers are
  // still written.
  ledger.saveBill({{"type", "sale"}, {"no", "INV-9"}, {"date", "2024-05-01"}, {"lines", "x"}});
  EXPECT_EQ(csvLines(gstRegisterCsv(ledger, "2024-05-01", "2024-05-31")),
            (Lines{"Type,No,Date,Party,Party GSTIN,Item,HSN,Qty,Taxable,GST %,CGST,SGST,IGST,Total",
                   "", "HSN summary (sales less returns)", "HSN,GST %,Qty,Taxable,Tax"}));
}

// Customers and personal parties go under Sundry Debtors, suppliers under Sundry Creditors; &, <,
// > and " are escaped everywhere. Gave to a customer is a Sales voucher and got from a supplier a
// Purchase. Money received or paid moves through Cash, and a cash-book outflow without a category
// books to General Expenses.
TEST_F(Exports, TallyEscapesNamesAndBooksEachEntryToTheRightLedgers) {
  const std::string ab = ledger.addParty("A & B", "98<1>", "customer");
  const std::string supplier = ledger.addParty("S \"Q\"", "", "supplier");
  const std::string friendParty = ledger.addParty("Friend", "", "personal");
  entry("10", "2024-03-01", ab, "gave", {}, "x<y");
  entry("4", "2024-03-02", ab, "got");
  entry("7", "2024-03-01", supplier, "got");
  entry("3", "2024-03-02", supplier, "gave");
  entry("2", "2024-03-01", std::nullopt, "out");
  entry("5", "2024-03-01", std::nullopt, "in", {.category = "Tips & gifts"});
  const std::string xml = tallyXml(ledger);

  const auto has = [&](const std::string& part) { return xml.find(part) != std::string::npos; };
  EXPECT_TRUE(
      has("<LEDGER NAME=\"A &amp; B\" ACTION=\"Create\"><NAME.LIST><NAME>A &amp; B</NAME>"
          "</NAME.LIST><PARENT>Sundry Debtors</PARENT><LEDGERMOBILE>98&lt;1&gt;"
          "</LEDGERMOBILE></LEDGER>"));
  EXPECT_TRUE(
      has("<LEDGER NAME=\"S &quot;Q&quot;\" ACTION=\"Create\"><NAME.LIST><NAME>S &quot;Q"
          "&quot;</NAME></NAME.LIST><PARENT>Sundry Creditors</PARENT></LEDGER>"));
  EXPECT_TRUE(has("<NAME>Friend</NAME></NAME.LIST><PARENT>Sundry Debtors</PARENT></LEDGER>"));

  // Voucher type, first ledger and second ledger of each entry, in the order written.
  std::vector<std::string> vouchers;
  for (std::size_t at = xml.find("<VOUCHER "); at != std::string::npos;
       at = xml.find("<VOUCHER ", at + 1)) {
    // Returns the characters from the end of the given opening tag, found at or after from, up to
    // the next '<'.
    const auto text = [&](const std::string& open, std::size_t from) {
      const std::size_t start = xml.find(open, from) + open.size();
      return xml.substr(start, xml.find('<', start) - start);
    };
    // The start of the second LEDGERNAME after this voucher: the other side of the entry.
    const std::size_t second = xml.find("<LEDGERNAME>", xml.find("<LEDGERNAME>", at) + 1);
    // The "<AMOUNT>-" search finds the first side's amount, which is written negative, and drops
    // its sign; the " -" in the string adds it back.
    vouchers.push_back(text("<VOUCHERTYPENAME>", at) + " " + text("<DATE>", at) + " " +
                       text("<NARRATION>", at).append("|") + text("<LEDGERNAME>", at) + " -" +
                       text("<AMOUNT>-", at) + " / " + text("<LEDGERNAME>", second) + " " +
                       text("<AMOUNT>", second));
  }
  EXPECT_EQ(vouchers, (std::vector<std::string>{
                          "Sales 20240301 x&lt;y|A &amp; B -10.00 / Sales 10.00",
                          "Receipt 20240302 |Cash -4.00 / A &amp; B 4.00",
                          "Purchase 20240301 |Purchase -7.00 / S &quot;Q&quot; 7.00",
                          "Payment 20240302 |S &quot;Q&quot; -3.00 / Cash 3.00",
                          "Payment 20240301 |General Expenses -2.00 / Cash 2.00",
                          "Receipt 20240301 |Cash -5.00 / Tips &amp; gifts 5.00",
                      }));
  EXPECT_TRUE(xml.starts_with("<ENVELOPE><HEADER><TALLYREQUEST>Import Data</TALLYREQUEST>"));
  EXPECT_TRUE(xml.ends_with("</REQUESTDATA></IMPORTDATA></BODY></ENVELOPE>"));
  // The whole document is one line.
  EXPECT_EQ(xml.find('\n'), std::string::npos);
}

TEST_F(Exports, TallyNeverLetsARecordBreakTheMarkup) {
  const std::string p = ledger.addParty("P", "", "customer");
  const std::string e = entry("1", "2024-03-01", p, "gave");
  // Stored values are replaced with markup. The export must escape them: the date loses its dashes
  // and the rest is escaped.
  ledger.update(e, {{keys::amount, "1</AMOUNT><X>"}, {keys::date, "2024-03-01\"<"}});
  const std::string xml = tallyXml(ledger);
  EXPECT_NE(xml.find("<DATE>20240301&quot;&lt;</DATE>"), std::string::npos);
  EXPECT_NE(xml.find("<AMOUNT>-1&lt;/AMOUNT&gt;&lt;X&gt;</AMOUNT>"), std::string::npos);
}

struct ImportedParty {
  // Equality and printing let gtest compare whole lists and show failing parties readably.
  std::string name, phone, type, opening;  // opening: "type amount" of its entry, or ""
  friend bool operator==(const ImportedParty&, const ImportedParty&) = default;
  friend std::ostream& operator<<(std::ostream& os, const ImportedParty& p) {
    return os << p.name << "|" << p.phone << "|" << p.type << "|" << p.opening;
  }
};

class PartyImport : public Exports {
 protected:
  std::vector<ImportedParty> parties() {
    std::vector<ImportedParty> out;
    for (const Rec* p : ledger.parties()) {
      std::string opening;
      // Joins type, amount, date and note of each of the party's entries; a party without entries
      // gets "".
      for (const Rec* e : ledger.entriesOf(p->uid))
        opening += e->s(keys::type) + " " + e->s(keys::amount) + " " + e->s(keys::date) + " " +
                   e->s(keys::note);
      out.push_back({p->s(keys::name), p->s(keys::phone), p->s(keys::type), opening});
    }
    return out;
  }
};

TEST_F(PartyImport, ReadsNamesPhonesTypesAndOpeningBalances) {
  const std::string file =
      "\xEF\xBB\xBFName,Phone,Type,Opening\r\n"
      "\"Sharma, Rakesh\", 98100 00001 , Supplier ,\"1,250.50\"\r"
      "Kiran,,personal,-300\n"
      "\n"
      "  ,99,customer,5\n"
      "\"Lata \"\"Tai\"\"\",,wholesaler,abc\n"
      "Only Name";
  // The mark and header are skipped, and CR, CRLF and LF all end lines. The blank line and the row
  // with a blank name are skipped, so 4 of 6 data rows are imported. A positive opening becomes
  // "gave" and a negative one "got" of its absolute value; "1,250.50" is read with its comma. The
  // unreadable "abc" adds no entry, and the unknown type "wholesaler" falls back to customer.
  EXPECT_EQ(importPartiesCsv(ledger, file), 4);
  EXPECT_EQ(
      parties(),
      (std::vector<ImportedParty>{
          {"Sharma, Rakesh", "98100 00001", "supplier", "gave 1250.50 2024-03-20 Opening balance"},
          {"Kiran", "", "personal", "got 300.00 2024-03-20 Opening balance"},
          {"Lata \"Tai\"", "", "customer", ""},
          {"Only Name", "", "customer", ""}}));
}

TEST_F(PartyImport, ANamesOnlyFileTakesTheBooksDefaultTypeAndCountsTwiceWhenImportedTwice) {
  ledger.selectBook(ledger.addBook("Home", {}, "INR", "personal"));
  // The header is recognised only on the first line, so a later "name" row is imported as a party.
  const std::string file = "Asha\nname\nBala\n";  // "name" is a header only on the first line
  EXPECT_EQ(importPartiesCsv(ledger, file), 3);
  // No duplicate check: a second import adds three more parties.
  EXPECT_EQ(importPartiesCsv(ledger, file), 3);
  EXPECT_EQ(parties().size(), 6u);
  EXPECT_EQ(parties()[1], (ImportedParty{"name", "", "personal", ""}));
}

TEST_F(PartyImport, RefusesWhatIsNoTextFileAndKeepsTheStoreUtf8) {
  // Text with NUL bytes is refused as a whole.
  EXPECT_EQ(importPartiesCsv(ledger, std::string("N\0a\0m\0e\0", 8)), std::nullopt);
  // A malformed byte in the name is repaired before storing.
  EXPECT_EQ(importPartiesCsv(ledger, "caf\xE9,99\n"), 1);
  EXPECT_EQ(parties().back().name, "caf\xEF\xBF\xBD");
  EXPECT_EQ(importPartiesCsv(ledger, ""), 0);
}

TEST(PartyImportWithoutBook, FailsWithoutAddingAnything) {
  test::ManualClock clock;
  ManualScheduler scheduler;
  // The ledger is loaded, but no book is added or selected.
  Ledger ledger(clock, scheduler, nullptr);
  ledger.load();
  // Without a book the import fails, and the record count shows that nothing was stored.
  EXPECT_EQ(importPartiesCsv(ledger, "Asha\n"), std::nullopt);
  std::size_t records = 0;
  ledger.forEach([&](const Rec&) { ++records; });
  EXPECT_EQ(records, 0u);
}

}  // namespace
}  // namespace vk
