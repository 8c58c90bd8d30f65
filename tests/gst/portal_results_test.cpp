/*
 * Checks how results downloaded from the e-invoice and e-way bill portals are read and written
 * back onto bills. _key reduces column names and JSON keys to lower-case letters and digits.
 * readPortalRows turns CSV or JSON of any nesting into rows keyed that way. applyPortalResults
 * matches each row's document number against the bills of the current book and stores IRNs,
 * acknowledgements and e-way bill numbers on them. The PortalImport fixture gives a book and one
 * registered customer, and snapshot captures every bill's data so tests can show that refused
 * input changed nothing.
 */
#include "core/gst/portal_results.h"
#include "core/khata/party_status.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/base/json.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

// 64 hexadecimal characters, as the portals write them.
const std::string kIrnUpper = [] {
  std::string s;
  for (int i = 0; i < 4; ++i) s += "0123456789ABCDEF";
  return s;
}();
// The lower-case form of kIrnUpper: an upper-case IRN imported from a sheet is expected to be
// stored in this form.
const std::string kIrn = [] {
  std::string s = kIrnUpper;
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}();
// A well-formed 64-character IRN that differs from kIrn, standing for another document in the
// acknowledgement test.
const std::string kOtherIrn(64, 'b');

TEST(PortalKey, KeepsOnlyLowerCaseLettersAndDigits) {
  // Spaces, tabs, punctuation and underscores are dropped, and every byte of a multi-byte
  // character goes too, so the accented letter leaves nothing behind; input with nothing kept
  // gives the empty key.
  const std::vector<std::pair<std::string, std::string>> cases{{"Doc No.", "docno"},
                                                               {"Ack Dt", "ackdt"},
                                                               {"EWB No.", "ewbno"},
                                                               {"  IRN\t", "irn"},
                                                               {"Valid_Upto", "validupto"},
                                                               {"N\xC3\xBAmero 1", "nmero1"},
                                                               {"", ""},
                                                               {"---", ""}};
  for (const auto& [text, key] : cases) EXPECT_EQ(_key(text), key) << text;
}

// The header is the first line with cells after the title line and the empty or whitespace-only
// lines, CRLF endings included.
TEST(PortalRows, ACsvHeaderIsFoundBelowTitleLines) {
  const auto rows = readPortalRows(
      "E-Invoice list, generated 20/03/2024\r\n"
      "\r\n"
      "   \n"
      "Sl,Doc No.,IRN,Signed QR Code,Doc No\n"
      "1, INV-1 ,abc,\"x,y \"\"z\"\"\",second\n"
      "2,INV-2\n");
  // The title and blank lines give no rows, and the short last line still makes one.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("sl"), "1");
  EXPECT_EQ(rows[0].at("irn"), "abc");
  EXPECT_EQ(rows[0].at("signedqrcode"), "x,y \"z\"");  // quoted commas are read whole
  EXPECT_EQ(rows[0].at("docno"), "second");            // a repeated column keeps its later cell
  EXPECT_EQ(rows[1].at("docno"), "INV-2");
  EXPECT_FALSE(rows[1].contains("irn"));  // a short line fills only the columns it has
}

TEST(PortalRows, JsonOfAnyNestingGivesOneRowPerObject) {
  struct Case {
    const char* json;
    std::vector<std::string> docNumbers;  // per row, "" for a row without one
  };
  // Keys are compared after _key, so "Doc No", "DocNo" and "docno" all land on docno, and a number
  // value becomes its text.
  const std::vector<Case> cases{
      {R"([{"DocDtls":{"No":"x","DocNo":"INV-1"},"Irn":"a"},{"DocNo":"INV-2"}])",
       {"INV-1", "INV-2"}},
      // The outer object is a row of its own (without a number); then each listed result.
      {R"({"status":1,"data":[{"DocNo":"INV-1"},[{"DocNo":"INV-2"}]]})", {"", "INV-1", "INV-2"}},
      // Lists inside inner objects are not results.
      {R"({"DocNo":"INV-1","inner":{"list":[{"DocNo":"INV-9"}]}})", {"INV-1"}},
      // The first value under a name wins, nested or not.
      {R"({"a":{"Doc No":"INV-1"},"DocNo":"INV-2"})", {"INV-1"}},
      {R"([[[{"docno":7}]]])", {"7"}},
      {R"("just text")", {}},
      {"42", {}},
  };
  // Rows without docno are recorded as "", so the count and order of the rows are checked as well
  // as their numbers.
  for (const Case& c : cases) {
    std::vector<std::string> numbers;
    for (const PortalRow& row : readPortalRows(c.json))
      numbers.push_back(row.contains("docno") ? row.at("docno") : "");
    EXPECT_EQ(numbers, c.docNumbers) << c.json;
  }
}

// The byte-order mark and leading blanks are skipped before the text is tried as JSON; null
// becomes the empty string and true becomes its text.
TEST(PortalRows, NullIsEmptyAndABomDoesNotHideJson) {
  const auto rows =
      readPortalRows("\xEF\xBB\xBF  {\"DocNo\":\"INV-1\",\"AckNo\":null,\"Irn\":true}");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("ackno"), "");
  EXPECT_EQ(rows[0].at("irn"), "true");
}

// Each bad input, including cut-off text and invalid bytes, gives an empty result rather than a
// partial value.
TEST(JsonDecodeSafe, GivesNothingForTextThatIsNotJson) {
  EXPECT_TRUE(jsonDecodeSafe(R"({"a":[1,2]})"));
  for (const std::string bad : {"", "{", "[1,2", "{\"a\":}", "nul", "\xFF\xFE{\0}"})
    EXPECT_FALSE(jsonDecodeSafe(bad)) << bad;
  EXPECT_FALSE(jsonDecodeSafe(std::string(100000, '[')));  // deeper than any parser should go
}

class PortalImport : public LedgerFixture {
 protected:
  // The book has no GSTIN, the customer is registered, and every bill below is a sale to that
  // customer.
  void SetUp() override {
    book = ledger.addBook("Shop", {}, "INR", "business");
    customer = ledger.addParty("Kumar Steels", "", "customer", {{"gstin", "29AAACK1234L1Z7"}});
  }

  // One Rod at 100 with 18 % GST, so each bill comes to 118. The members of extra replace or add
  // to the defaults, which lets a test start with an IRN already stored.
  std::string bill(const std::string& no, const std::string& date, Object extra = {}) {
    Array lines{Value(Object{{"name", "Rod"}, {"qty", "1"}, {"rate", "100"}, {"gst", "18"}})};
    Object data{{"type", "sale"},    {"no", no},       {"date", date},
                {"party", customer}, {"lines", lines}, {"inter", false}};
    for (const Member& m : extra) data.set(m.key, m.value);
    return ledger.saveBill(data);
  }

  // "<absent>" tells a key that was never written apart from one stored as the empty string.
  std::string field(const std::string& uid, const char* key) const {
    return ledger.get(uid)->s(key, "<absent>");
  }

  // Every bill's data, to show an import left them alone.
  std::string snapshot() {
    std::string all;
    for (const Rec* b : ledger.bills()) all += toJson(Value(b->data)) + "\n";
    return all;
  }

  std::string book, customer;
};

// The first row names its bill in lower case and gives an upper-case IRN. The two later rows give
// one bill the same e-way bill number, once with blanks and once without, the second with empty
// date cells.
TEST_F(PortalImport, WritesIrnsAndEwayBillsOntoTheMatchingBills) {
  const std::string a = bill("INV-0012", "2024-03-10");
  const std::string b = bill("INV-0013", "2024-03-11");
  const std::string csv =
      "Doc No.,IRN,Ack No.,Ack Dt,Signed QR Code,EWB No.,EWB Dt,Valid Upto\n"
      "inv-0012," +
      kIrnUpper +
      ",1124100123,2024-03-10 12:30:00,QR.DATA,,,\n"
      "INV-0013,,,,,1234 5678 9012,11/03/2024 10:05 AM,12/03/2024\n"
      "INV-0013,,,,,123456789012,,\n";
  // The result counts bills, not rows, and lists the document numbers that matched no bill.
  const PortalImportResult r = applyPortalResults(ledger, csv);
  EXPECT_EQ(r.irnBills, 1);
  EXPECT_EQ(r.ewbBills, 1);  // distinct bills, however many rows name them
  EXPECT_TRUE(r.notFound.empty());

  EXPECT_EQ(field(a, "irn"), kIrn);
  EXPECT_EQ(field(a, "ack_no"), "1124100123");
  EXPECT_EQ(field(a, "ack_dt"), "2024-03-10 12:30:00");
  EXPECT_EQ(field(a, "signed_qr"), "QR.DATA");
  EXPECT_EQ(field(a, "ewb_no"), "<absent>");
  // The spaced number is stored as 12 bare digits.
  EXPECT_EQ(field(b, "ewb_no"), "123456789012");
  EXPECT_EQ(field(b, "ewb_dt"), "11/03/2024 10:05 AM");  // same number: details kept
  EXPECT_EQ(field(b, "ewb_valid"), "12/03/2024");
  EXPECT_EQ(field(b, "irn"), "<absent>");
  // The khata entries of the bill are not touched.
  EXPECT_EQ(ledger.status(customer).balance, 2 * 11800);
}

// Each field is judged on its own: an IRN must be 64 hexadecimal characters and an e-way bill
// number 12 digits once blanks are removed, so a bad field does not stop the other from being
// stored.
TEST_F(PortalImport, InvalidNumbersAreIgnoredOneByOne) {
  const std::string a = bill("INV-1", "2024-03-10");
  const struct {
    std::string irn, ewb;
    bool irnTaken, ewbTaken;
  } cases[]{
      {kIrn.substr(0, 63), "123456789012", false, true},
      {kIrn.substr(0, 63) + "g", "1234 5678 9012", false, true},
      {kIrn, "12345678901", true, false},
      {kIrn, "12345678901a", true, false},
      {kIrn + "0", "", false, false},
  };
  for (const auto& c : cases) {
    const std::string before = snapshot();
    const PortalImportResult r =
        applyPortalResults(ledger, "DocNo,IRN,EwbNo\nINV-1," + c.irn + "," + c.ewb + "\n");
    EXPECT_EQ(r.irnBills, c.irnTaken) << c.irn << " " << c.ewb;
    EXPECT_EQ(r.ewbBills, c.ewbTaken) << c.irn << " " << c.ewb;
    // When both fields are refused, the bill data must be unchanged byte for byte.
    if (!c.irnTaken && !c.ewbTaken) {
      EXPECT_EQ(snapshot(), before);
    }
  }
  // What remains is the IRN from the third case and the number from the first case, which the
  // second case repeated with blanks.
  EXPECT_EQ(field(a, "irn"), kIrn);
  EXPECT_EQ(field(a, "ewb_no"), "123456789012");
}

// A deleted bill counts as not found. A number met again, even in other letter case, is listed
// once. Rows with neither an IRN nor an e-way bill number, and rows without a document number, are
// not reported.
TEST_F(PortalImport, MissingNumbersAreReportedOnceInTheOrderMet) {
  bill("INV-1", "2024-03-10");
  const std::string deleted = bill("INV-7", "2024-03-10");
  ledger.deleteRecord(deleted);
  const PortalImportResult r = applyPortalResults(
      ledger, R"([{"DocNo":"INV-9","EwbNo":"123456789012"},{"DocNo":"INV-7","Irn":"x"},)"
              R"({"DocNo":"inv-9","EwbNo":"123456789012"},{"DocNo":"INV-8"},)"
              R"({"DocNo":"INV-9","Irn":"y"},{"Irn":"z"}])");
  // INV-8 carries neither an IRN nor an e-way bill number; the last row has no number.
  EXPECT_EQ(r.notFound, (std::vector<std::string>{"INV-9", "INV-7"}));
  // No row matches a live bill, so nothing is written.
  EXPECT_EQ(r.irnBills + r.ewbBills, 0);
}

// Both bills share INV-5; the one dated earlier gets the IRN and the later one is left alone.
TEST_F(PortalImport, OfTwoBillsWithOneNumberTheOlderWins) {
  const std::string older = bill("INV-5", "2024-03-01");
  const std::string newer = bill("INV-5", "2024-03-15");
  applyPortalResults(ledger, "DocNo,IRN\nINV-5," + kIrn + "\n");
  EXPECT_EQ(field(older, "irn"), kIrn);
  EXPECT_EQ(field(newer, "irn"), "<absent>");
}

// Once the new book is selected, the bill in the first book cannot be found by the import.
TEST_F(PortalImport, OnlyTheCurrentBookIsSearched) {
  const std::string mine = bill("INV-1", "2024-03-01");
  const std::string other = ledger.addBook("Other", {}, "INR", "business");
  ledger.selectBook(other);
  const PortalImportResult r = applyPortalResults(ledger, "DocNo,IRN\nINV-1," + kIrn + "\n");
  EXPECT_EQ(r.notFound, std::vector<std::string>{"INV-1"});
  EXPECT_EQ(field(mine, "irn"), "<absent>");
}

// The document number sits inside DocDtls, AckNo is a JSON number and the e-way bill number has
// blanks. A second import of the same file leaves the data identical and reports the same counts.
TEST_F(PortalImport, ReimportingChangesNothingAndCountsTheSame) {
  const std::string a = bill("INV-1", "2024-03-01");
  const std::string file =
      R"({"results":[{"DocDtls":{"DocNo":"INV-1"},"Irn":")" + kIrn +
      R"(","AckNo":112410012345680,"AckDt":"2024-03-12","EwbNo":"1234 5678 9012"}]})";
  const PortalImportResult first = applyPortalResults(ledger, file);
  const std::string after = snapshot();
  const PortalImportResult second = applyPortalResults(ledger, file);
  EXPECT_EQ(snapshot(), after);
  EXPECT_EQ(second.irnBills, first.irnBills);
  EXPECT_EQ(second.ewbBills, first.ewbBills);
  EXPECT_EQ(first.irnBills, 1);
  EXPECT_EQ(field(a, "ack_no"), "112410012345680");  // a JSON number, as its text
}

// A later sheet that lists the same IRN without its acknowledgement must not wipe the one
// recorded earlier; a new IRN does replace the old acknowledgement, even with nothing.
TEST_F(PortalImport, EmptyDetailsClearOnlyWhatBelongedToAnotherDocument) {
  const std::string a = bill("INV-1", "2024-03-01",
                             {{"irn", kIrn},
                              {"ack_no", "111"},
                              {"ack_dt", "2024-03-01"},
                              {"signed_qr", "QR1"},
                              {"ewb_no", "123456789012"},
                              {"ewb_dt", "01/03/2024"},
                              {"ewb_valid", "02/03/2024"}});
  // The same IRN in upper case and the same e-way bill number with blanks count as the numbers
  // already stored, so the row's missing details leave the stored ones as they were.
  applyPortalResults(ledger, "DocNo,IRN,EwbNo\nINV-1," + kIrnUpper + ",1234 5678 9012\n");
  EXPECT_EQ(field(a, "ack_no"), "111");
  EXPECT_EQ(field(a, "ack_dt"), "2024-03-01");
  EXPECT_EQ(field(a, "ewb_dt"), "01/03/2024");
  EXPECT_EQ(field(a, "ewb_valid"), "02/03/2024");

  // Both numbers now differ from the stored ones. The acknowledgement and e-way bill dates of the
  // old documents are therefore cleared, although the row carries none.
  applyPortalResults(ledger, "DocNo,IRN,EwbNo\nINV-1," + kOtherIrn + ",999988887777\n");
  EXPECT_EQ(field(a, "irn"), kOtherIrn);
  EXPECT_EQ(field(a, "ack_no"), "");
  EXPECT_EQ(field(a, "ack_dt"), "");
  EXPECT_EQ(field(a, "signed_qr"), "QR1");  // a QR code is only ever replaced by another
  EXPECT_EQ(field(a, "ewb_no"), "999988887777");
  EXPECT_EQ(field(a, "ewb_dt"), "");
  EXPECT_EQ(field(a, "ewb_valid"), "");
}

TEST_F(PortalImport, InputItCannotReadNeverChangesABill) {
  bill("INV-1", "2024-03-01");
  std::string utf16;  // "DocNo,IRN\nINV-1,<irn>\n" as UTF-16LE with its mark
  utf16 += "\xFF\xFE";
  // Each character is followed by a zero byte, the UTF-16LE form of ASCII text.
  for (char c : "DocNo,IRN\nINV-1," + kIrn + "\n") utf16 += std::string{c, '\0'};
  std::string hugeJunk;
  // About a million bytes of unbalanced quotes and short lines.
  for (int i = 0; i < 200000; ++i) hugeJunk += "x,\"y\n";
  const std::vector<std::string> inputs{
      "",
      "   \n\r\n",
      "Invoice,IRN\nINV-1," + kIrn + "\n",              // no document-number column
      "{\"DocNo\":\"INV-1\",\"Irn\":\"" + kIrn + "\"",  // cut-off JSON
      "[1,2,3,null,\"INV-1\"]",
      utf16,
      std::string("\0\x01\x02\xFF\xFE\x80", 6),
      std::string(100000, '{'),
      hugeJunk,
  };
  // One snapshot serves for every input, since each input must leave all bills exactly as they
  // were.
  const std::string before = snapshot();
  for (const std::string& input : inputs) {
    const PortalImportResult r = applyPortalResults(ledger, input);
    EXPECT_EQ(r.irnBills + r.ewbBills, 0) << input.substr(0, 40);
    EXPECT_EQ(snapshot(), before) << input.substr(0, 40);
  }
}

TEST_F(PortalImport, ASheetInAnotherEncodingStoresOnlyUtf8) {
  const std::string a = bill("INV-1", "2024-03-01");
  // Latin-1 bytes in the acknowledgement date column of a sheet saved by an old program.
  applyPortalResults(ledger, "DocNo,IRN,AckDt\nINV-1," + kIrn + ",12 m\xE4r 2024\n");
  EXPECT_EQ(field(a, "irn"), kIrn);
  // The Latin-1 byte is not valid UTF-8, so it becomes the UTF-8 bytes of the replacement
  // character U+FFFD, and the rest of the cell is kept.
  EXPECT_EQ(field(a, "ack_dt"), "12 m\xEF\xBF\xBDr 2024");
  EXPECT_TRUE(parseJson(toJson(Value(ledger.get(a)->data))));  // the store can read it back
}

// readPastedIrpResponse returns whether it could read the text as a response, and the boxes change
// only then, so every failing case leaves the old values.
TEST(PastedIrpResponse, FillsTheBoxesFromAResponse) {
  struct Case {
    std::string typed;
    bool read;
    IrnBoxes expected;
  };
  const IrnBoxes before{"typed", "old ack", "old date", "old qr"};
  // A missing IRN empties the IRN box, while a missing acknowledgement number, date or QR code
  // keeps its old value; a null empties its box.
  const std::vector<Case> cases{
      {R"(  {"AckNo":112,"AckDt":"2024-03-12 09:00:00","Irn":"abc","SignedQRCode":"q"})",
       true,
       {"abc", "112", "2024-03-12 09:00:00", "q"}},
      // A list stands for its first element; nested objects are flattened, later names win.
      {R"([{"Data":{"Irn":"inner"},"irn":"outer","ACKNO":"7"},{"Irn":"second"}])",
       true,
       {"outer", "7", "old date", "old qr"}},
      {R"({"Status":1,"Data":{"AckNo":5,"Irn":"deep","Info":[1,2]}})",
       true,
       {"deep", "5", "old date", "old qr"}},
      {R"({"AckNo":9})", true, {"", "9", "old date", "old qr"}},  // no IRN: the box empties
      {R"({"Irn":null,"AckDt":null})", true, {"", "old ack", "", "old qr"}},
      {"0f1e2d3c", false, before},
      {R"({"Irn":"abc")", false, before},
      {"[]", false, before},
      {"[42]", false, before},
  };
  for (const Case& c : cases) {
    IrnBoxes boxes = before;
    EXPECT_EQ(readPastedIrpResponse(c.typed, boxes), c.read) << c.typed;
    EXPECT_EQ(boxes.irn, c.expected.irn) << c.typed;
    EXPECT_EQ(boxes.ackNo, c.expected.ackNo) << c.typed;
    EXPECT_EQ(boxes.ackDt, c.expected.ackDt) << c.typed;
    EXPECT_EQ(boxes.signedQr, c.expected.signedQr) << c.typed;
  }
}

}  // namespace
}  // namespace vk
