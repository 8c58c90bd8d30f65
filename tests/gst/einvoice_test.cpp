/*
 * Tests the e-invoice export of a saved bill. It covers the JSON object from einvoiceOf, the
 * ordered list of blocking problems from einvoiceProblems, the advisory einvoiceWarnings, the file
 * array from einvoiceJson, the tidy text helper and the file-name builders. Fixture tests start
 * from a seller book and a registered buyer party, save a bill through the ledger, and read fields
 * back through small lookup helpers that return placeholders instead of failing on absent keys.
 * Table-driven tests call SetUp again before each case, so every case builds its bill on a newly
 * added book and buyer.
 */
#include "core/gst/einvoice.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/json.h"
#include "core/billing/bill_calc.h"
#include "support/ledger_fixture.h"

namespace vk {

// Failures show values as JSON rather than as bytes.
void PrintTo(const Value& value, std::ostream* out) {
  *out << toJson(value);
}

namespace {

// Returns the stored value, or a shared static "<missing>" string when the key is absent.
// Comparing against Value("<missing>") is how the tests assert that a field was left out.
const Value& at(const Object& o, Key key) {
  static const Value kMissing("<missing>");
  const Value* v = o.find(key);
  return v ? *v : kMissing;
}
// Gives an empty object when the key is absent or is not an object, so lookups can be chained
// without null checks.
const Object& obj(const Object& o, Key key) {
  static const Object kNone;
  const Object* inner = at(o, key).object();
  return inner ? *inner : kNone;
}
// Same fallback for ItemList: an absent or non-array list reads as empty.
const Array& items(const Object& invoice) {
  static const Array kNone;
  const Array* list = at(invoice, "ItemList").array();
  return list ? *list : kNone;
}

// Every line uses the unit "pcs". The HSN defaults to 1006, and the discount defaults to empty.
Value goods(const char* name, const char* qty, const char* rate, const char* gst,
            const char* hsn = "1006", const char* disc = "") {
  return Object{{"name", name}, {"qty", qty}, {"unit", "pcs"}, {"rate", rate},
                {"disc", disc}, {"gst", gst}, {"hsn", hsn}};
}

// A shop in Pune selling to a registered buyer in Bengaluru.
class EInvoice : public test::LedgerFixture {
 protected:
  void SetUp() override {
    book = ledger.addBook("Kaveri Traders", sellerProfile(), "INR", "business");
    buyer = ledger.addParty("Tunga Agencies", "080-2345 678", "customer", buyerDetails());
  }
  static Object sellerProfile() {
    return {{"gstin", "27AAPFU0939F1ZV"},
            {"state", "27"},
            {"address", "12 Market Road"},
            {"city", "Pune"},
            {"pin", "411 005"},
            {"phone", "+91 98220-12345"},
            {"email", "a@kaveri.example"}};
  }
  static Object buyerDetails() {
    // Lower case with blanks around it; BuyerDtls is expected to carry it trimmed and upper-cased.
    return {{"gstin", " 29aabct1332l1za "},
            {"address", "4th Cross"},
            {"city", "Bengaluru"},
            {"pin", "560003"}};
  }
  // The bill is inter-state with place of supply 29, while the seller's state is 27, so IGST is
  // the consistent tax. The Almirah line is 2 × 100 with a discount of 10 at 18%. The Chair line
  // is 3 × 333.33 at 12%.
  Object billData() const {
    return {{"type", "sale"},
            {"no", "INV-0001"},
            {"date", "2024-03-05"},
            {"party", buyer},
            {"inter", true},
            {"pos", "29"},
            {"lines", Array{goods("Almirah", "2", "100", "18", "94032090", "10"),
                            goods("Chair", "3", "333.33", "12", "940171")}}};
  }
  const Rec& bill(const Object& data) { return *ledger.get(ledger.saveBill(data)); }
  const Rec& bill() { return bill(billData()); }
  // Copies the book's biz object, changes one key and writes the whole object back. It
  // dereferences the lookup of biz directly, so the book must already have a biz object, as SetUp
  // gives it.
  void setBiz(const Key& key, Value value) {
    Object biz = *ledger.get(book)->data.find("biz")->object();
    biz.set(key, std::move(value));
    ledger.update(book, {{"biz", biz}});
  }

  std::string book, buyer;
};

TEST_F(EInvoice, IgstInvoiceWithADiscountedLine) {
  const Rec& b = bill();
  const Object invoice = einvoiceOf(ledger, b);
  ASSERT_EQ(items(invoice).size(), 2u);
  const Object& almirah = *items(invoice)[0].object();
  EXPECT_EQ(at(almirah, "SlNo"), Value("1"));
  EXPECT_EQ(at(almirah, "Qty"), Value(2));
  EXPECT_EQ(at(almirah, "UnitPrice"), Value(100.0));
  EXPECT_EQ(at(almirah, "TotAmt"), Value(200.0));
  // The disc of "10" is applied as 10% of TotAmt: 200 × 10% = 20, which leaves an AssAmt of 180.
  EXPECT_EQ(at(almirah, "Discount"), Value(20.0));
  EXPECT_EQ(at(almirah, "AssAmt"), Value(180.0));
  EXPECT_EQ(at(almirah, "GstRt"), Value(18));
  // The bill's "pcs" unit comes out as NOS.
  EXPECT_EQ(at(almirah, "Unit"), Value("NOS"));

  // CGST and SGST are zero on every line of an inter-state bill. The line IGST figures are summed
  // to compare with the total in ValDtls.
  double igst = 0;
  for (const Value& item : items(invoice)) {
    EXPECT_EQ(at(*item.object(), "CgstAmt"), Value(0.0));
    EXPECT_EQ(at(*item.object(), "SgstAmt"), Value(0.0));
    igst += at(*item.object(), "IgstAmt").number();
  }
  const Object& totals = obj(invoice, "ValDtls");
  EXPECT_DOUBLE_EQ(at(totals, "IgstVal").number(), igst);
  EXPECT_EQ(at(totals, "TotInvVal"), Value(double(billTotals(b.data).total) / 100));
  // Chair: 3 × 333.33 = 999.99, and 12% gives 120.00. Almirah: 18% of 180 is 32.40. The sum of
  // 1332.39 minus the 0.39 round-off gives an invoice value of 1332. The bill total is kept in
  // hundredths, hence the /100.
  EXPECT_EQ(at(totals, "RndOffAmt"), Value(-0.39));  // 180 + 999.99 + 32.40 + 120.00 = 1332.39
  // The 20 discount stays on the line, and the invoice-level Discount is 0.
  EXPECT_EQ(at(totals, "Discount"), Value(0));
  EXPECT_EQ(at(obj(invoice, "DocDtls"), "Typ"), Value("INV"));
  // The date is rewritten from year-month-day to day/month/year: 2024-03-05 becomes 05/03/2024.
  EXPECT_EQ(at(obj(invoice, "DocDtls"), "Dt"), Value("05/03/2024"));
}

TEST_F(EInvoice, CreditNoteIsCrn) {
  Object data = billData();
  data.set("type", "credit_note");
  EXPECT_EQ(at(obj(einvoiceOf(ledger, bill(data)), "DocDtls"), "Typ"), Value("CRN"));
}

TEST_F(EInvoice, SellerAndBuyerDetailsAreTidied) {
  // Newlines, tabs and runs of spaces collapse to single spaces, and the ends are trimmed.
  ledger.update(book, {{"name", "Kaveri\n  Traders  and\tSons"}});
  const Object invoice = einvoiceOf(ledger, bill());
  const Object& seller = obj(invoice, "SellerDtls");
  EXPECT_EQ(at(seller, "LglNm"), Value("Kaveri Traders and Sons"));
  // "411 005" becomes the number 411005, and "+91 98220-12345" keeps only its digits.
  EXPECT_EQ(at(seller, "Pin"), Value(411005));
  EXPECT_EQ(at(seller, "Ph"), Value("919822012345"));
  EXPECT_EQ(at(seller, "Em"), Value("a@kaveri.example"));
  const Object& buyerDtls = obj(invoice, "BuyerDtls");
  EXPECT_EQ(at(buyerDtls, "Gstin"), Value("29AABCT1332L1ZA"));
  EXPECT_EQ(at(buyerDtls, "Pos"), Value("29"));
  EXPECT_EQ(at(buyerDtls, "Stcd"), Value("29"));
  EXPECT_EQ(at(buyerDtls, "Ph"), Value("0802345678"));

  // A 5-digit phone and an email without @ are dropped from the file instead of being reported as
  // problems.
  setBiz("phone", "98220");
  setBiz("email", "no at sign");
  const Object bare = obj(einvoiceOf(ledger, bill()), "SellerDtls");
  EXPECT_FALSE(bare.contains("Ph"));
  EXPECT_FALSE(bare.contains("Em"));
}

// Each case gives the text, a limit n in characters, and the expected result once whitespace is
// collapsed and trimmed and the text is cut to at most n characters.
TEST(EInvoiceText, TidyKeepsWholeCharacters) {
  struct Case {
    std::string text;
    std::size_t n;
    std::string tidied;
  };
  const Case cases[] = {
      {"  a \n\t b  ", 100, "a b"},
      {"\u00A0Asha\u00A0\u2003Stores\u3000", 100, "Asha Stores"},  // pasted wide spaces
      {std::string(150, 'x'), 100, std::string(100, 'x')},
      {std::string(60, 'c'), 50, std::string(50, 'c')},
      {"पुणे नगर", 2, "पु"},  // four characters, twelve bytes; the cut falls between characters
      {"", 10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(edoc::tidy(c.text, c.n), c.tidied) << c.text;
}

TEST(EInvoiceText, FileNames) {
  EXPECT_EQ(einvoiceFileName("INV-0012"), "einvoice_INV-0012.json");
  // A bill number may hold "/", which must not turn into folders.
  EXPECT_EQ(einvoiceFileName("INV/2026-27/0012"), "einvoice_INV-2026-27-0012.json");
  // The month "2026-10" turns into month then year, "102026", after the seller's GSTIN.
  EXPECT_EQ(einvoiceMonthFileName("27AAPFU0939F1ZV", "2026-10"),
            "einvoice_27AAPFU0939F1ZV_102026.json");
}

TEST_F(EInvoice, Problems) {
  const std::string seller = "Your GSTIN is missing or not valid (Business profile)";
  const std::string customerGstin = "The customer's GSTIN is missing or not valid";
  // Each case changes the bill data or the ledger, and the exact ordered list of problems is
  // expected.
  struct Case {
    const char* what;
    std::function<void(Object&)> change;
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      {"ready", [](Object&) {}, {}},
      {"empty profile",
       [this](Object&) {
         // A biz object that is empty but present gives five problems, in this fixed order.
         ledger.update(book, {{"biz", Object{}}});
       },
       {seller, "Your address is missing (Business profile)",
        "Your city is missing (Business profile)", "Your PIN code is missing (Business profile)",
        "Your state is missing (Business profile)"}},
      {"short city, blank address",
       [this](Object&) {
         // " Pu " trims to two characters and counts as missing, the same as the blank address.
         setBiz("city", " Pu ");
         setBiz("address", "  ");
       },
       {"Your address is missing (Business profile)", "Your city is missing (Business profile)"}},
      {"state from the GSTIN", [this](Object&) { setBiz("state", ""); }, {}},
      {"customer GSTIN wrong: the rest of the customer is not checked",
       [this](Object&) {
         // This GSTIN differs from the fixture's only in its last character and is rejected. The
         // blank city goes unreported because the other customer checks stop once the GSTIN fails.
         ledger.update(buyer, {{"gstin", "29AABCT1332L1ZB"}, {"city", ""}});
       },
       {customerGstin}},
      {"cash bill, inter-state without pos",
       [](Object& d) {
         // Without a party, the customer GSTIN problem is reported, and an inter-state bill with
         // an empty pos also lacks a place of supply.
         d.set("party", "");
         d.set("pos", "");
       },
       {customerGstin, "Place of supply is missing"}},
      {"party uid naming no record", [](Object& d) { d.set("party", "nobody"); }, {customerGstin}},
      {"customer address blank, city short, PIN wrong",
       [this](Object&) {
         // The PIN starts with 0 and is rejected. "AB" is too short for a city.
         ledger.update(buyer, {{"address", " "}, {"city", "AB"}, {"pin", "012345"}});
       },
       {"The customer's address is missing", "The customer's city is missing",
        "The customer's PIN code is missing"}},
      {"HSN of 5 digits and empty",
       [](Object& d) {
         // A 5-digit HSN and an empty one both fail. The string that is not a line is skipped with
         // no problem.
         d.set("lines", Array{goods("Rice", "1", "10", "5", "10061"),
                              goods("Dal", "1", "10", "5", ""), Value("not a line")});
       },
       {"Rice: HSN / SAC code must be 4, 6 or 8 digits",
        "Dal: HSN / SAC code must be 4, 6 or 8 digits"}},
      {"HSN of zeros",
       [](Object& d) { d.set("lines", Array{goods("Rice", "1", "10", "5", "0000")}); },
       {"Rice: HSN / SAC code must be 4, 6 or 8 digits"}},
      {"customer named AB",
       [this](Object&) {
         // " AB " trims to two characters.
         ledger.update(buyer, {{"name", " AB "}});
       },
       {"The customer's name needs at least 3 characters: enter the legal name"}},
      {"customer named AB with a wrong GSTIN: only the GSTIN",
       [this](Object&) {
         ledger.update(buyer, {{"name", "AB"}, {"gstin", "29AABCT1332L1ZB"}});
       },
       {customerGstin}},
      {"business named AB",
       [this](Object&) {
         ledger.update(book, {{"name", "AB"}});
       },
       {"Your business name needs at least 3 characters (Business profile)"}},
      {"item named Ox, twice",
       [](Object& d) {
         // Two lines with the same short name give one problem, not two.
         d.set("lines",
               Array{goods("Ox", "1", "10", "18", "1006"), goods("Ox", "2", "10", "18", "1006")});
       },
       {"Ox: Description needs at least 3 characters"}},
      {"another state charged CGST + SGST",
       [](Object& d) { d.set("inter", false); },
       {"Place of supply is another state, but CGST + SGST are charged"}},
      {"own state charged IGST",
       [](Object& d) { d.set("pos", "27"); },
       {"Place of supply is your own state, but IGST is charged"}},
      {"another state without any tax",
       [](Object& d) {
         // At a rate of 0 no tax is charged, so the place of supply cannot clash with it.
         d.set("inter", false);
         d.set("lines", Array{goods("Rice", "1", "10", "0", "1006")});
       },
       {}},
      {"negative quantity, negative price",
       [](Object& d) {
         // Each line with a negative quantity, a negative price or both gets exactly one problem.
         d.set("lines", Array{goods("Almirah", "-1", "100", "18", "94032090"),
                              goods("Chair", "1", "-5", "12", "940171"),
                              goods("Stool", "-1", "-5", "12", "940171")});
       },
       {"Almirah: Quantity and price cannot be below 0: enter a return as a credit note",
        "Chair: Quantity and price cannot be below 0: enter a return as a credit note",
        "Stool: Quantity and price cannot be below 0: enter a return as a credit note"}},
      // Nothing above covers the year, so the check of the whole file speaks, naming the field.
      {"dated after the years the schema takes",
       [](Object& d) { d.set("date", "2031-03-05"); },
       {"DocDtls.Dt: the portal does not take “05/03/2031”"}},
  };
  for (const Case& c : cases) {
    // Adds a new book and buyer and points book and buyer at them, so changes made by earlier
    // cases do not reach this one.
    SetUp();
    Object data = billData();
    c.change(data);
    EXPECT_EQ(einvoiceProblems(ledger, bill(data)), c.problems) << c.what;
  }
}

// What the schema refuses but can be mended without changing the meaning is mended in the file.
TEST_F(EInvoice, CleaningForTheSchema) {
  // Locates one written value by section, item index and key.
  struct Field {
    Key section;
    int item;  // -1 for the section itself
    Key key;
  };
  struct Case {
    const char* what;
    std::function<void(Object& bill)> change;
    Field field;
    Value written;
  };
  // Equal to the placeholder from at(), so these cases expect the field to be absent.
  const Value missing("<missing>");
  const std::vector<Case> cases = {
      {"inch mark in a description",
       [](Object& d) { d.set("lines", Array{goods("PVC Pipe 1/2\"", "1", "10", "18")}); },
       {"ItemList", 0, "PrdDesc"},
       "PVC Pipe 1/2″"},
      {"backslash in a description",
       [](Object& d) { d.set("lines", Array{goods("Elbow\\Tee", "1", "10", "18")}); },
       {"ItemList", 0, "PrdDesc"},
       "Elbow/Tee"},
      {"description of 320 characters cut to 300",
       [](Object& d) {
         // 320 characters are cut to 300.
         d.set("lines", Array{goods(std::string(320, 'd').c_str(), "1", "1", "5")});
       },
       {"ItemList", 0, "PrdDesc"},
       std::string(300, 'd')},
      {"quotes in the business name",
       [this](Object&) {
         ledger.update(book, {{"name", "\"Kaveri\" Traders"}});
       },
       {"SellerDtls", -1, "LglNm"},
       "″Kaveri″ Traders"},
      {"backslash in the customer's address",
       [this](Object&) {
         ledger.update(buyer, {{"address", "Shop 4\\5, Camp"}});
       },
       {"BuyerDtls", -1, "Addr1"},
       "Shop 4/5, Camp"},
      {"unit price to 3 decimals",
       [](Object& d) { d.set("lines", Array{goods("Washer", "100", "0.12345", "18")}); },
       {"ItemList", 0, "UnitPrice"},
       0.123},
      {"unit price rounded half away from zero",
       [](Object& d) { d.set("lines", Array{goods("Washer", "1", "2.0625", "18")}); },
       {"ItemList", 0, "UnitPrice"},
       2.063},
      {"phone of 14 digits left out",
       [this](Object&) {
         // The 14 digits here are left out, while the 12 digits in the next case are kept.
         ledger.update(buyer, {{"phone", "+91 98200 11111 22"}});
       },
       {"BuyerDtls", -1, "Ph"},
       missing},
      {"phone of 12 digits kept",
       [this](Object&) {
         ledger.update(buyer, {{"phone", "+91 98200 11111"}});
       },
       {"BuyerDtls", -1, "Ph"},
       "919820011111"},
      {"email without a domain left out",
       [this](Object&) { setBiz("email", "accounts@"); },
       {"SellerDtls", -1, "Em"},
       missing},
      {"email with blanks around it kept",
       [this](Object&) { setBiz("email", " a@b.in "); },
       {"SellerDtls", -1, "Em"},
       "a@b.in"},
  };
  for (const Case& c : cases) {
    SetUp();
    Object data = billData();
    c.change(data);
    const Rec& b = bill(data);
    const Object invoice = einvoiceOf(ledger, b);
    const Object& section = c.field.item < 0
                                ? obj(invoice, c.field.section)
                                : *(*at(invoice, c.field.section).array())[c.field.item].object();
    EXPECT_EQ(at(section, c.field.key), c.written) << c.what;
    // Every mended case also has no problems, so the mending raises nothing.
    EXPECT_EQ(einvoiceProblems(ledger, b), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(EInvoice, RatesThatAreNotNotifiedAreWarnedOf) {
  // This list of notified rates is appended to each warning.
  const std::string rates = " (0, 0.1, 0.25, 1, 1.5, 3, 5, 6, 7.5, 12, 18, 28, 40 %)";
  struct Case {
    std::vector<const char*> rates;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {{"0", "0.1", "0.25", "1", "1.5", "3", "5", "6", "7.5", "12", "18", "28", "40"}, {}},
      {{"18.00", "0.10"}, {}},
      {{"13"}, {"Item: GST 13 % is not a notified rate" + rates}},
      {{"12.5", "12.5", "2"},
       {"Item: GST 12.5 % is not a notified rate" + rates,
        "Item: GST 2 % is not a notified rate" + rates}},
  };
  // Nothing here changes the book or the buyer, so SetUp is not repeated, and each case saves a
  // new bill.
  for (const Case& c : cases) {
    Object data = billData();
    Array lines;
    for (const char* rate : c.rates) lines.push_back(goods("Item", "1", "10", rate));
    data.set("lines", lines);
    const Rec& b = bill(data);
    EXPECT_EQ(einvoiceWarnings(ledger, b), c.warnings) << c.rates.front();
    // An unnotified rate is only a warning and never becomes a problem.
    EXPECT_EQ(einvoiceProblems(ledger, b), std::vector<std::string>{}) << c.rates.front();
  }
}

TEST_F(EInvoice, BookNotFoundIsTheOnlyProblem) {
  // A copy of the saved bill, moved to a book uid that does not exist. Its number "0123" would
  // break the number rule, yet only "Book not found" comes back, so checking stops there.
  Rec orphan = bill();
  orphan.book = "gone";
  orphan.data.set("no", "0123");
  EXPECT_EQ(einvoiceProblems(ledger, orphan), std::vector<std::string>{"Book not found"});
}

TEST_F(EInvoice, BillNumberRule) {
  const std::string rule =
      "Bill number: up to 16 letters, digits, / or -, not starting with 0, / or -";
  struct Case {
    const char* no;
    bool ok;
  };
  // "A234567890123456" has 16 characters and passes, and the 17-character one fails. A single "9"
  // is enough, while a space or a leading 0, / or - is refused.
  const Case cases[] = {{"INV/2026-27/0012", true},
                        {"0123", false},
                        {"INV 12", false},
                        {"/12", false},
                        {"-12", false},
                        {"", false},
                        {"A234567890123456", true},
                        {"A2345678901234567", false},
                        {"9", true}};
  for (const Case& c : cases) {
    Object data = billData();
    data.set("no", c.no);
    const auto expected = c.ok ? std::vector<std::string>{} : std::vector<std::string>{rule};
    EXPECT_EQ(einvoiceProblems(ledger, bill(data)), expected) << c.no;
  }
}

TEST_F(EInvoice, DamagedBillsGiveEmptyFiguresNotCrashes) {
  Object data = billData();
  // The string and the number are skipped. Quantity "abc" reads as 0, so the one kept line is
  // numbered "1" and the invoice value is 0.
  data.set("lines", Array{Value("junk"), goods("Rice", "abc", "10", "5"), Value(7)});
  const Object invoice = einvoiceOf(ledger, bill(data));
  ASSERT_EQ(items(invoice).size(), 1u);
  EXPECT_EQ(at(*items(invoice)[0].object(), "SlNo"), Value("1"));
  EXPECT_EQ(at(*items(invoice)[0].object(), "Qty"), Value(0));
  EXPECT_EQ(at(obj(invoice, "ValDtls"), "TotInvVal"), Value(0.0));

  // The lines are not an array, the party is unknown and the book is gone. The result has no
  // items, empty GSTINs and PIN 0.
  data.set("lines", "not a list");
  data.set("party", "nobody");
  Rec orphan = bill(data);
  orphan.book = "gone";
  const Object empty = einvoiceOf(ledger, orphan);
  EXPECT_TRUE(items(empty).empty());
  EXPECT_EQ(at(obj(empty, "SellerDtls"), "Gstin"), Value(""));
  EXPECT_EQ(at(obj(empty, "BuyerDtls"), "Gstin"), Value(""));
  EXPECT_EQ(at(obj(empty, "BuyerDtls"), "Pin"), Value(0));
}

TEST_F(EInvoice, FileIsAnArrayInTheGivenOrder) {
  Object second = billData();
  second.set("no", "INV-0002");
  const Rec* a = &bill();
  const Rec* b = &bill(second);
  // Bills are passed as {b, a}, and the file keeps that order, so INV-0002 comes first.
  const Value file = einvoiceJson(ledger, {b, a});
  ASSERT_TRUE(file.array());
  ASSERT_EQ(file.array()->size(), 2u);
  EXPECT_EQ(at(obj(*(*file.array())[0].object(), "DocDtls"), "No"), Value("INV-0002"));
  // An empty list gives an empty array.
  EXPECT_TRUE(einvoiceJson(ledger, {}).array()->empty());
}

}  // namespace
}  // namespace vk
