/*
 * Tests the e-way bill entry built from a saved sale bill. The fixture adds a business book and a
 * registered buyer in the same state, and each test saves a bill through the ledger. The tests
 * then read the entry from ewayOf, the blocking messages from ewayProblems, the advisory messages
 * from ewayWarnings and the whole file from ewayJson. Table-driven tests call SetUp again before
 * each case, so every case works on a newly added book and buyer and edits from an earlier case
 * cannot leak into it. Each case then edits the bill data and its transport map before saving.
 */
#include "core/gst/eway.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/json.h"
#include "support/ledger_fixture.h"

namespace vk {

// Failures show values as JSON rather than as bytes.
void PrintTo(const Value& value, std::ostream* out) {
  *out << toJson(value);
}

namespace {

// Returns the value stored under the key, or a shared "<missing>" string when the key is absent.
// An absent field then fails the comparison with a readable value instead of dereferencing null.
// The static keeps the returned reference valid after the call.
const Value& at(const Object& o, Key key) {
  static const Value kMissing("<missing>");
  const Value* v = o.find(key);
  return v ? *v : kMissing;
}
// Reads the i-th object of the entry's itemList with no bounds or type check, so a test asserts
// the list size first where the count matters.
const Object& item(const Object& entry, std::size_t i) {
  return *(*at(entry, "itemList").array())[i].object();
}

// Quantity is fixed at 1, so the rate is the line's whole taxable value. Every field is a string,
// as a form would submit it.
Value line(const char* name, const char* rate, const char* gst, const char* hsn,
           const char* unit = "pcs") {
  return Object{{"name", name}, {"qty", "1"}, {"unit", unit},
                {"rate", rate}, {"gst", gst}, {"hsn", hsn}};
}

// Mode "1" is road, as the absent-mode case shows. The vehicle and transporter ID are lower case
// and carry blanks and a dash, so the tests can check that the entry normalises them.
Object roadTransport() {
  return {{"mode", "1"},
          {"distance", "120"},
          {"vehicle", "hr 26-ab 1234"},
          {"transporter_id", "29aabct1332l1za"},
          {"transporter_name", "Swift Roadways"},
          {"doc_no", ""}};
}

// A shop in Pune sending goods to a registered buyer in Mumbai.
class EwayBill : public test::LedgerFixture {
 protected:
  // The book's state is the code "27", while the buyer's state is written as a name. The entry
  // still gives 27 for both sides, so both forms are read. The double blank in the name and the
  // mixed \r\n and \n breaks in the address exercise how they are copied.
  void SetUp() override {
    book = ledger.addBook("Kaveri  Traders",
                          {{"gstin", "27AAPFU0939F1ZV"},
                           {"state", "27"},
                           {"address", "12 Market Road\r\nShivaji Nagar\nPune"},
                           {"city", "Pune"},
                           {"pin", "411005"}},
                          "INR", "business");
    // Same state and a GSTIN on the buyer: the base bill is an intra-state sale to a registered
    // party.
    buyer = ledger.addParty("Rama Stores", "", "customer",
                            {{"gstin", "27AAACR5055K1Z7"},
                             {"state", "Maharashtra"},
                             {"address", "Shop 5\nCamp"},
                             {"city", "Mumbai"},
                             {"pin", "400001"}});
  }
  // With inter false and pos empty, the base bill charges CGST + SGST. It passes ewayProblems with
  // no messages, as the "ready" case shows.
  Object billData() const {
    return {{"type", "sale"},
            {"no", "INV-0002"},
            {"date", "2024-03-12"},
            {"party", buyer},
            {"inter", false},
            {"pos", ""},
            {"lines", Array{line("Rice", "60000", "5", "1006")}},
            {"trans", roadTransport()}};
  }
  // The returned reference points at the record held by the ledger; saveBill's result is
  // dereferenced without a check.
  const Rec& bill(const Object& data) { return *ledger.get(ledger.saveBill(data)); }
  Object entry(const Object& data) { return ewayOf(ledger, bill(data)); }

  std::string book, buyer;
};

TEST_F(EwayBill, IntraStateEntry) {
  Object data = billData();
  // The service line comes first on purpose, to show that mainHsnCode skips it and takes the first
  // goods line.
  data.set("lines", Array{line("Fitting", "500", "18", "998729", "service"),
                          line("Rice", "60000", "5", "1006"), line("Pipe", "100", "12", "7306")});
  const Object e = entry(data);
  EXPECT_EQ(at(e, "docType"), Value("INV"));
  EXPECT_EQ(at(e, "docDate"), Value("12/03/2024"));
  EXPECT_EQ(at(e, "fromTrdName"), Value("Kaveri  Traders"));  // as stored
  // Each line break, whether \r\n or \n, becomes ", " in the address field.
  EXPECT_EQ(at(e, "fromAddr1"), Value("12 Market Road, Shivaji Nagar, Pune"));
  EXPECT_EQ(at(e, "toAddr1"), Value("Shop 5, Camp"));
  EXPECT_EQ(at(e, "toGstin"), Value("27AAACR5055K1Z7"));
  EXPECT_EQ(at(e, "fromStateCode"), Value(27));
  EXPECT_EQ(at(e, "toStateCode"), Value(27));
  EXPECT_EQ(at(e, "mainHsnCode"), Value(1006));  // the first line is a service
  // Upper-cased, with blanks and dashes removed: "hr 26-ab 1234" becomes "HR26AB1234".
  EXPECT_EQ(at(e, "vehicleNo"), Value("HR26AB1234"));
  EXPECT_EQ(at(e, "vehicleType"), Value("R"));
  EXPECT_EQ(at(e, "transDistance"), Value("120"));
  EXPECT_EQ(at(e, "transporterId"), Value("29AABCT1332L1ZA"));
  // Taxable sum 500 + 60000 + 100 = 60600.
  EXPECT_EQ(at(e, "totalValue"), Value(60600.0));
  // 500 × 18 % + 60000 × 5 % + 100 × 12 % = 90 + 3000 + 12
  EXPECT_EQ(at(e, "cgstValue"), Value(1551.0));
  // Total tax is 90 + 3000 + 12 = 3102, half of it CGST (1551). The invoice value is 60600 + 3102
  // = 63702.
  EXPECT_EQ(at(e, "totInvValue"), Value(63702.0));
  ASSERT_EQ(at(e, "itemList").array()->size(), 3u);
  // itemNo counts from 1, so index 1 is item 2. Its 5 % rate splits into 2.5 % SGST and 2.5 %
  // CGST, with IGST 0.
  EXPECT_EQ(at(item(e, 1), "itemNo"), Value(2));
  EXPECT_EQ(at(item(e, 1), "sgstRate"), Value(2.5));
  EXPECT_EQ(at(item(e, 0), "cgstRate"), Value(9));
  EXPECT_EQ(at(item(e, 1), "igstRate"), Value(0));
  EXPECT_EQ(at(item(e, 0), "hsnCode"), Value(998729));
}

TEST_F(EwayBill, InterStateEntryAndStates) {
  Object data = billData();
  data.set("inter", true);
  data.set("pos", "29");
  const Object e = entry(data);
  // With inter set, the whole 5 % goes to IGST: 60000 × 5 % = 3000, and SGST drops to 0.
  EXPECT_EQ(at(item(e, 0), "igstRate"), Value(5));
  EXPECT_EQ(at(item(e, 0), "sgstRate"), Value(0));
  EXPECT_EQ(at(e, "igstValue"), Value(3000.0));
  // The place of supply "29" decides toStateCode, while actualToStateCode keeps the buyer's own
  // state.
  EXPECT_EQ(at(e, "toStateCode"), Value(29));
  EXPECT_EQ(at(e, "actualToStateCode"), Value(27));  // the buyer's own state
}

// Each case changes one input and checks the single entry field that it affects.
TEST_F(EwayBill, TransportAndDocumentTypeReadings) {
  struct Case {
    const char* what;
    std::function<void(Object& bill, Object& trans)> change;
    Key key;
    Value expected;
  };
  // Zero tax makes the bill a "BIL"; a rail mode leaves vehicleType empty; a distance that is not
  // a number is written as "0". An HSN code with a letter becomes 0, and a missing party or a
  // GSTIN of blanks gives "URP".
  const std::vector<Case> cases = {
      {"no tax: bill of supply",
       [](Object& b, Object&) { b.set("lines", Array{line("Rice", "60000", "0", "1006")}); },
       "docType", "BIL"},
      {"rail has no vehicle type", [](Object&, Object& t) { t.set("mode", "2"); }, "vehicleType",
       ""},
      {"absent mode is road", [](Object&, Object& t) { t.erase("mode"); }, "transMode", "1"},
      {"distance not a number", [](Object&, Object& t) { t.set("distance", "far"); },
       "transDistance", "0"},
      {"transport document date",
       [](Object&, Object& t) {
         t.set("doc_no", "RR-9");
         t.set("doc_date", "2024-03-12");
       },
       "transDocDate", "12/03/2024"},
      {"all services: first line's HSN",
       [](Object& b, Object&) {
         b.set("lines", Array{line("Fitting", "10", "18", "9987", "hour"),
                              line("Audit", "10", "18", "998221", "service")});
       },
       "mainHsnCode", 9987},
      {"HSN that is not a number",
       [](Object& b, Object&) { b.set("lines", Array{line("Rice", "10", "5", "10A6")}); },
       "mainHsnCode", 0},
      {"no party", [](Object& b, Object&) { b.set("party", ""); }, "toGstin", "URP"},
      {"party without GSTIN",
       [this](Object&, Object&) {
         ledger.update(buyer, {{"gstin", " "}});
       },
       "toGstin", "URP"},
  };
  for (const Case& c : cases) {
    // Adds a fresh book and buyer to the same ledger, so the buyer edits of earlier cases do not
    // apply.
    SetUp();
    Object data = billData(), trans = roadTransport();
    c.change(data, trans);
    // The transport map is put back after the change, so an edited copy replaces the original.
    data.set("trans", trans);
    EXPECT_EQ(at(entry(data), c.key), c.expected) << c.what;
  }
}

// ewayProblems returns the blocking messages in a fixed order; an empty list means the bill can go
// into the file.
TEST_F(EwayBill, Problems) {
  const std::string distance =
      "Distance: 0 to 4000 km (0 = let the portal work it out from the PIN codes)";
  const std::string vehicle = "Enter the vehicle number, or the transporter ID";
  const std::string document =
      "Enter the transport document number (RR / airway bill / bill of lading)";
  struct Case {
    const char* what;
    std::function<void(Object& bill, Object& trans)> change;
    std::vector<std::string> problems;
  };
  // Distance must be a whole number from 0 to 4000. The 20-digit value is also beyond any 64-bit
  // integer and must be refused, not wrapped. A vehicle of only blanks and dashes, with a blank
  // transporter ID, counts as no vehicle.
  const std::vector<Case> cases = {
      {"ready", [](Object&, Object&) {}, {}},
      {"no transport details at all",
       [](Object& b, Object&) { b.erase("trans"); },
       {distance, vehicle}},
      {"transport that is not a map",
       [](Object& b, Object&) { b.set("trans", "road"); },
       {distance, vehicle}},
      {"distance 0, transporter ID only",
       [](Object&, Object& t) {
         t.set("distance", "0");
         t.set("vehicle", "");
       },
       {}},
      {"distance 4000", [](Object&, Object& t) { t.set("distance", "4000"); }, {}},
      {"distance 4001", [](Object&, Object& t) { t.set("distance", "4001"); }, {distance}},
      {"distance -1", [](Object&, Object& t) { t.set("distance", "-1"); }, {distance}},
      {"distance 12.5", [](Object&, Object& t) { t.set("distance", "12.5"); }, {distance}},
      {"huge distance",
       [](Object&, Object& t) { t.set("distance", "99999999999999999999"); },
       {distance}},
      {"vehicle of dashes only",
       [](Object&, Object& t) {
         t.set("vehicle", " - ");
         t.set("transporter_id", "  ");
       },
       {vehicle}},
      {"rail without document",
       [](Object&, Object& t) {
         // Rail with no vehicle needs a transport document number instead.
         t.set("mode", "2");
         t.set("vehicle", "");
       },
       {document}},
      {"empty profile",
       [this](Object&, Object&) {
         // Emptying the book's biz map produces four profile problems, one per missing field.
         ledger.update(book, {{"biz", Object{}}});
       },
       {"Your GSTIN is missing or not valid (Business profile)",
        "Your city is missing (Business profile)", "Your PIN code is missing (Business profile)",
        "Your state is missing (Business profile)"}},
      {"no customer",
       [](Object& b, Object&) { b.set("party", ""); },
       {"Choose the customer — goods are sent to someone"}},
      {"customer GSTIN wrong, city short, PIN wrong",
       [this](Object&, Object&) {
         // The GSTIN differs from the valid one only in its last character and is refused. A
         // two-letter city and a five-digit PIN are each reported as missing.
         ledger.update(buyer, {{"gstin", "27AAACR5055K1Z8"}, {"city", "Mu"}, {"pin", "40001"}});
       },
       {"The customer's GSTIN is not valid", "The customer's city is missing",
        "The customer's PIN code is missing"}},
      {"customer without GSTIN is fine",
       [this](Object&, Object&) {
         ledger.update(buyer, {{"gstin", ""}});
       },
       {}},
      {"inter-state without a place of supply",
       [this](Object& b, Object&) {
         // With neither a state nor a GSTIN on the buyer and pos empty, an inter-state bill has no
         // place of supply.
         ledger.update(buyer, {{"state", ""}, {"gstin", ""}});
         b.set("inter", true);
       },
       {"Place of supply is missing"}},
      {"HSN lengths",
       [](Object& b, Object&) {
         // Three and nine digits are refused; five digits pass here and are only warned about in
         // the Warnings test.
         b.set("lines", Array{line("Rice", "10", "5", "10061"), line("Dal", "10", "5", "123"),
                              line("Oil", "10", "5", "123456789")});
       },
       {"Dal: HSN code is missing", "Oil: HSN code is missing"}},
      {"HSN of zeros, which the file would write as 0",
       [](Object& b, Object&) { b.set("lines", Array{line("Rice", "10", "5", "0000")}); },
       {"Rice: HSN code is missing"}},
      {"bill number with a blank",
       [](Object& b, Object&) { b.set("no", "INV 12"); },
       {"Bill number: up to 16 letters, digits, / or -"}},
      {"bill number of 17 characters",
       [](Object& b, Object&) { b.set("no", "SHREE/2024-25/001"); },
       {"Bill number: up to 16 letters, digits, / or -"}},
      {"bill number starting with 0 is fine here",
       [](Object& b, Object&) { b.set("no", "0123"); },
       {}},
      {"own state charged IGST",
       [](Object& b, Object&) { b.set("inter", true); },
       {"Place of supply is your own state, but IGST is charged"}},
      {"another state charged CGST + SGST",
       [](Object& b, Object&) { b.set("pos", "29"); },
       {"Place of supply is another state, but CGST + SGST are charged"}},
      {"negative line",
       [](Object& b, Object&) {
         // One negative line is reported by name and does not block the valid line.
         b.set("lines", Array{line("Rice", "60000", "5", "1006"), line("Bag", "-10", "5", "6305")});
       },
       {"Bag: Quantity and price cannot be below 0: enter a return as a credit note"}},
      {"transport document number of 16 characters",
       [](Object&, Object& t) {
         t.set("mode", "2");
         t.set("vehicle", "");
         t.set("doc_no", "RR/2024/00012345");
       },
       {"Transport document number: at most 15 characters"}},
      {"vehicle number too short",
       [](Object&, Object& t) { t.set("vehicle", "HR 26"); },
       {"Vehicle number: check it against the number plate (like HR26AB1234)"}},
      {"transporter ID that is no GSTIN",
       [](Object&, Object& t) { t.set("transporter_id", "SWIFT ROADWAYS"); },
       {"Transporter ID: the transporter's 15-character GSTIN or enrolment ID"}},
  };
  for (const Case& c : cases) {
    SetUp();
    Object data = billData(), trans = roadTransport();
    c.change(data, trans);
    // Cases that replace or remove the transport map itself keep what they did.
    if (const Value* kept = data.find("trans"); kept && kept->object()) data.set("trans", trans);
    EXPECT_EQ(ewayProblems(ledger, bill(data)), c.problems) << c.what;
  }
}

// What the format refuses but can be mended without changing the meaning is mended in the file.
TEST_F(EwayBill, CleaningForTheFormat) {
  // Each case checks the written value and also that no problem is raised, so these inputs are
  // mended in the file instead of being reported.
  struct Case {
    const char* what;
    std::function<void(Object& bill, Object& trans)> change;
    Key key;
    Value written;
  };
  const std::vector<Case> cases = {
      {"quote marks in the customer's name",
       [this](Object&, Object&) {
         // Straight double quotes become the double-prime mark and the backslash becomes a slash.
         ledger.update(buyer, {{"name", "Rama \"Stores\" \\ Depot"}});
       },
       "toTrdName", "Rama ″Stores″ / Depot"},
      {"business name of 150 characters cut to 100, spacing as stored",
       [this](Object&, Object&) {
         // The cut keeps the first 100 characters, double blank included: 8 + 92.
         ledger.update(book, {{"name", "Kaveri  " + std::string(142, 'k')}});
       },
       "fromTrdName", "Kaveri  " + std::string(92, 'k')},
      {"address of 130 characters cut to 120",
       [this](Object&, Object&) {
         ledger.update(buyer, {{"address", std::string(130, 'a')}});
       },
       "toAddr1", std::string(120, 'a')},
      {"city of 60 characters cut to 50",
       [this](Object&, Object&) {
         ledger.update(buyer, {{"city", std::string(60, 'c')}});
       },
       "toPlace", std::string(50, 'c')},
      {"transporter name with quote marks",
       [](Object&, Object& t) { t.set("transporter_name", "Swift \"Express\""); },
       "transporterName", "Swift ″Express″"},
      {"transporter ID with blanks around it",
       [](Object&, Object& t) { t.set("transporter_id", " 29aabct1332l1za "); }, "transporterId",
       "29AABCT1332L1ZA"},
  };
  for (const Case& c : cases) {
    SetUp();
    Object data = billData(), trans = roadTransport();
    c.change(data, trans);
    data.set("trans", trans);
    const Rec& b = bill(data);
    EXPECT_EQ(at(ewayOf(ledger, b), c.key), c.written) << c.what;
    EXPECT_EQ(ewayProblems(ledger, b), std::vector<std::string>{}) << c.what;
  }

  Object data = billData();
  // Product lines get the same quote mending, in both the name and the description.
  data.set("lines", Array{line("PVC Pipe 1/2\"", "60000", "18", "3917")});
  const Object e = entry(data);
  EXPECT_EQ(at(item(e, 0), "productName"), Value("PVC Pipe 1/2″"));
  EXPECT_EQ(at(item(e, 0), "productDesc"), Value("PVC Pipe 1/2″"));
}

TEST_F(EwayBill, Warnings) {
  // The list of notified rates is appended to every rate warning.
  const std::string rates = " (0, 0.1, 0.25, 1, 1.5, 3, 5, 6, 7.5, 12, 18, 28, 40 %)";
  struct Case {
    const char* what;
    Array lines;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"4, 6 and 8 digits, notified rates",
       {line("Rice", "10", "5", "1006"), line("Pipe", "10", "18", "391723"),
        line("Bend", "10", "28", "39172390")},
       {}},
      {"5 and 7 digits",
       {line("Bolt", "10", "18", "73181"), line("Bend", "10", "18", "3917239")},
       {"Bolt: HSN code should have 4, 6 or 8 digits",
        "Bend: HSN code should have 4, 6 or 8 digits"}},
      {"rate of 13, on two lines of the same name",
       {line("Tee", "10", "13", "3917"), line("Tee", "20", "13", "3917")},
       {"Tee: GST 13 % is not a notified rate" + rates}},
  };
  // No SetUp here, because the cases change only the bill's lines.
  for (const Case& c : cases) {
    Object data = billData();
    data.set("lines", c.lines);
    const Rec& b = bill(data);
    EXPECT_EQ(ewayWarnings(ledger, b), c.warnings) << c.what;
    EXPECT_EQ(ewayProblems(ledger, b), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(EwayBill, BookNotFoundIsTheOnlyProblem) {
  Object data = billData();
  data.erase("trans");
  // A copy, so changing its book leaves the stored record as it was.
  Rec orphan = bill(data);
  orphan.book = "gone";
  // Without transport details the bill would also raise the distance and vehicle problems; a
  // missing book replaces them all with this one message.
  EXPECT_EQ(ewayProblems(ledger, orphan), std::vector<std::string>{"Book not found"});
  const Object e = ewayOf(ledger, orphan);  // and the entry still comes out, empty where it must
  EXPECT_EQ(at(e, "userGstin"), Value(""));
  EXPECT_EQ(at(e, "fromStateCode"), Value(0));
}

TEST_F(EwayBill, FileAndNames) {
  // ewayJson takes a list of record pointers and writes one billLists element per bill.
  const Value file = ewayJson(ledger, {&bill(billData())});
  ASSERT_TRUE(file.object());
  EXPECT_EQ(at(*file.object(), "version"), Value("1.0.0421"));
  EXPECT_EQ(at(*file.object(), "billLists").array()->size(), 1u);
  // Slashes in the bill number become dashes in the file name.
  EXPECT_EQ(ewayFileName("INV/2026-27/0012"), "ewaybill_INV-2026-27-0012.json");
  // The month "2026-10" is written month first: "102026".
  EXPECT_EQ(ewayMonthFileName("27AAPFU0939F1ZV", "2026-10"),
            "ewaybill_27AAPFU0939F1ZV_102026.json");
}

}  // namespace
}  // namespace vk
