/*
 * Tests how one month's GSTR-1 return is built from a ledger's bills: the section each bill goes
 * to, the JSON figures in those sections, the HSN rows, the document series, the problems list and
 * the handling of malformed records. The fixture makes a book with the seller in state 27, plus
 * one registered customer, one unregistered customer and one customer in the seller's state. add
 * saves a bill of 10 March 2024 for one of them, and march builds the return for March 2024 from
 * the current book. Sections are compared as compact JSON through member, and table tests call
 * newBook for each case.
 */
#include "core/gst/gstr1.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/json.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

// The seller's GSTIN for the default profile and a buyer's GSTIN for the registered customer;
// tests that expect no problems accept both.
constexpr const char* kSellerGstin = "27AAAAA1111B1ZU";
constexpr const char* kBuyerGstin = "29KAVER1234K1ZF";

// Cash has no party at all. Registered is in state 29 with a GSTIN, Unregistered is in state 33
// without one, and Local is in the seller's own state, 27.
enum class Buyer { Cash, Registered, Unregistered, Local };

// A bill line with every field as text and no discount.
Value line(const char* name, const char* hsn, const char* unit, const char* qty, const char* rate,
           const char* gst) {
  return Object{{"name", name}, {"qty", qty}, {"unit", unit}, {"rate", rate},
                {"disc", ""},   {"gst", gst}, {"hsn", hsn}};
}

// Rice at 100 a kg and 5 % GST, so n kg are worth 100n.
Value rice(const char* qty) {
  return line("Rice", "1006", "kg", qty, "100", "5");
}

class Gstr1Test : public test::LedgerFixture {
 protected:
  void SetUp() override { newBook(); }

  // A fresh book with a seller in Maharashtra and one customer of each kind.
  void newBook(Object biz = {{"gstin", kSellerGstin}, {"state", "27"}}) {
    book = ledger.addBook("Shop", std::move(biz), "INR", "business");
    registered =
        ledger.addParty("Kaveri", "", "customer", {{"gstin", kBuyerGstin}, {"state", "29"}});
    unregistered = ledger.addParty("Ravi", "", "customer", {{"state", "33"}});
    local = ledger.addParty("Meena", "", "customer", {{"state", "27"}});
  }

  // Cash falls through to the empty party, and such bills file under B2C.
  std::string partyOf(Buyer buyer) const {
    switch (buyer) {
      case Buyer::Registered:
        return registered;
      case Buyer::Unregistered:
        return unregistered;
      case Buyer::Local:
        return local;
      case Buyer::Cash:
        break;
    }
    return "";
  }

  // A bill of 10 March 2024 in the current book; `extra` overrides or adds keys.
  std::string add(const char* type, const char* no, Buyer buyer, Array lines, Object extra = {}) {
    // Defaults are intra-state, with no place of supply and no reference; values in extra are set
    // afterwards and replace them.
    Object data{{"type", type},
                {"no", no},
                {"date", "2024-03-10"},
                {"party", partyOf(buyer)},
                {"lines", std::move(lines)},
                {"inter", false},
                {"pos", ""},
                {"ref", ""}};
    for (const Member& m : extra) data.set(m.key, m.value);
    return ledger.saveBill(data);
  }

  // leaveOutIrn asks the builder to drop invoices and notes that carry an IRN (see
  // InvoicesWithIrnCanBeLeftOut).
  Gstr1 march(bool leaveOutIrn = false) { return gstr1(ledger, book, 2024, 3, leaveOutIrn); }

  // A member of the document in compact JSON, "" when absent.
  static std::string member(const Gstr1& result, const char* key) {
    const Value* v = result.json.find(key);
    return v ? toJson(*v) : "";
  }
  // Member names in document order; used to check that a return with nothing to file holds only
  // its four header keys.
  static std::vector<std::string> keysOf(const Object& document) {
    std::vector<std::string> keys;
    for (const Member& m : document) keys.emplace_back(m.key.name());
    return keys;
  }

  std::string book, registered, unregistered, local;
};

TEST_F(Gstr1Test, EachBillGoesToItsSection) {
  // Each case saves one bill of a single TV line at the given rate, 0 % GST and no_round, so the
  // bill's value is exactly the rate and the 1-lakh border can be tested to the paisa.
  struct Case {
    const char* what;
    const char* type;
    Buyer buyer;
    bool inter;
    const char* pos;
    const char* rate;
    const char* date;
    Gstr1Counts expected;
  };
  // B2C large takes only inter-state bills above 1 lakh: 100000.01 goes there, 100000 stays in B2C
  // small, and an intra-state bill of 5 lakh stays small too. A blank place of supply on the
  // unregistered party's bill makes its state 33 the place, so that bill is inter-state. Purchases
  // and bills of 1 April or 29 February file nothing; 31 March is inside the month.
  const Case cases[] = {
      {"registered sale",
       "sale",
       Buyer::Registered,
       true,
       "29",
       "100",
       "2024-03-10",
       {.b2b = 1, .hsn = 1}},
      {"registered credit note",
       "credit_note",
       Buyer::Registered,
       true,
       "29",
       "100",
       "2024-03-10",
       {.cdnr = 1, .hsn = 1}},
      {"cash sale across states just above 1 lakh",
       "sale",
       Buyer::Cash,
       true,
       "33",
       "100000.01",
       "2024-03-10",
       {.b2cl = 1, .hsn = 1}},
      {"cash sale across states of exactly 1 lakh",
       "sale",
       Buyer::Cash,
       true,
       "33",
       "100000",
       "2024-03-10",
       {.b2cs = 1, .hsn = 1}},
      {"cash sale within the state of 5 lakh",
       "sale",
       Buyer::Cash,
       false,
       "27",
       "500000",
       "2024-03-10",
       {.b2cs = 1, .hsn = 1}},
      {"place of supply in another state makes it inter-state",
       "sale",
       Buyer::Unregistered,
       false,
       "",
       "200000",
       "2024-03-10",
       {.b2cl = 1, .hsn = 1}},
      {"registered buyer stays in B2B however large",
       "sale",
       Buyer::Registered,
       true,
       "29",
       "200000",
       "2024-03-10",
       {.b2b = 1, .hsn = 1}},
      {"large unregistered return not against a large sale",
       "credit_note",
       Buyer::Cash,
       true,
       "33",
       "200000",
       "2024-03-10",
       {.b2cs = 1, .hsn = 1}},
      {"purchase", "purchase", Buyer::Registered, true, "29", "100", "2024-03-10", {}},
      {"sale of the next month", "sale", Buyer::Cash, false, "27", "100", "2024-04-01", {}},
      {"sale of the month before", "sale", Buyer::Cash, false, "27", "100", "2024-02-29", {}},
      {"sale on the last day",
       "sale",
       Buyer::Cash,
       false,
       "27",
       "100",
       "2024-03-31",
       {.b2cs = 1, .hsn = 1}},
  };
  for (const Case& c : cases) {
    newBook();
    add(c.type, "INV-0001", c.buyer, {line("TV", "8528", "pcs", "1", c.rate, "0")},
        {{"inter", c.inter}, {"pos", c.pos}, {"date", c.date}, {"no_round", true}});
    const Gstr1 result = march();
    EXPECT_EQ(result.counts.bySection(), c.expected.bySection()) << c.what;
    // None of these raises a problem; the unregistered bill left intra-state charges no tax at 0
    // %.
    EXPECT_EQ(result.problems, std::vector<std::string>{}) << c.what;
    // With no section to file, the document is only its header.
    if (c.expected.hsn == 0) {
      EXPECT_EQ(keysOf(result.json), (std::vector<std::string>{"gstin", "fp", "version", "hash"}))
          << c.what;
    }
  }
}

TEST_F(Gstr1Test, BillWithoutTypeCountsAsSale) {
  // No type key at all; the bill still files as a cash sale in B2C small.
  ledger.saveBill(
      {{"no", "INV-0001"}, {"date", "2024-03-10"}, {"party", ""}, {"lines", Array{rice("1")}}});
  EXPECT_EQ(march().counts.b2cs, 1);
}

TEST_F(Gstr1Test, InvoiceAndNoteEntries) {
  // The rice lines, 2 kg and 1 kg, add up to 300 at 5 %, and the oil, 1.5 l × 200, is 300 at 18 %.
  // Lines of one rate merge into one item, so the invoice value is 600 + 15 + 54 = 669.
  add("sale", "INV-0001", Buyer::Registered,
      {rice("2"), line("Oil", "1507", "l", "1.5", "200", "18"), rice("1")},
      {{"inter", true}, {"pos", "29"}});
  // 0.5 l × 200 = 100 taxable at 18 %, so the note's value in CDNR is 118.
  add("credit_note", "CN-0001", Buyer::Registered, {line("Oil", "1507", "l", "0.5", "200", "18")},
      {{"inter", true}, {"pos", "29"}, {"date", "2024-03-14"}});
  const Gstr1 result = march();
  // The filing period is written month first, then year.
  EXPECT_EQ(member(result, "fp"), R"("032024")");
  EXPECT_EQ(
      member(result, "b2b"),
      R"([{"ctin":"29KAVER1234K1ZF","inv":[{"inum":"INV-0001","idt":"10-03-2024","val":669.0,)"
      R"("pos":"29","rchrg":"N","inv_typ":"R","itms":[)"
      R"({"num":1,"itm_det":{"txval":300.0,"rt":5,"iamt":15.0,"camt":0.0,"samt":0.0,"csamt":0}},)"
      R"({"num":2,"itm_det":{"txval":300.0,"rt":18,"iamt":54.0,"camt":0.0,"samt":0.0,"csamt":0}}]}]}])");
  EXPECT_EQ(
      member(result, "cdnr"),
      R"([{"ctin":"29KAVER1234K1ZF","nt":[{"ntty":"C","nt_num":"CN-0001","nt_dt":"14-03-2024",)"
      R"("val":118.0,"pos":"29","rchrg":"N","inv_typ":"R","itms":[)"
      R"({"num":1,"itm_det":{"txval":100.0,"rt":18,"iamt":18.0,"camt":0.0,"samt":0.0,"csamt":0}}]}]}])");
}

TEST_F(Gstr1Test, ReturnAgainstLargeInvoiceIsUnregisteredNote) {
  const Object across{{"inter", true}, {"pos", "33"}};
  Object large = across;
  large.set("no_round", true);
  // no_round keeps the value at 84745.77 + 15254.24 IGST = 100000.01, just above 1 lakh, so the
  // sale lands in B2C large.
  add("sale", "INV-0001", Buyer::Cash, {line("TV", "8528", "pcs", "1", "84745.77", "18")}, large);
  Object against = across;
  // The reference has spaces around it, yet the note is still matched to INV-0001.
  against.set("ref", " INV-0001 ");
  add("credit_note", "CN-0001", Buyer::Cash, {line("TV", "8528", "pcs", "1", "10000", "18")},
      against);
  Object elsewhere = across;
  elsewhere.set("ref", "INV-0099");
  // INV-0099 is not among this month's B2C large invoices.
  add("credit_note", "CN-0002", Buyer::Cash, {line("TV", "8528", "pcs", "1", "100", "18")},
      elsewhere);

  const Gstr1 result = march();
  EXPECT_EQ(
      member(result, "b2cl"),
      R"([{"pos":"33","inv":[{"inum":"INV-0001","idt":"10-03-2024","val":100000.01,)"
      R"("itms":[{"num":1,"itm_det":{"txval":84745.77,"rt":18,"iamt":15254.24,"csamt":0}}]}]}])");
  // The note against the large invoice goes to CDNUR typed B2CL: 10000 + 1800 = 11800.
  EXPECT_EQ(
      member(result, "cdnur"),
      R"([{"typ":"B2CL","ntty":"C","nt_num":"CN-0001","nt_dt":"10-03-2024","val":11800.0,)"
      R"("pos":"33","itms":[{"num":1,"itm_det":{"txval":10000.0,"rt":18,"iamt":1800.0,"csamt":0}}]}])");
  // The return against an invoice outside the month's large set lowers B2C small.
  EXPECT_EQ(
      member(result, "b2cs"),
      R"([{"sply_ty":"INTER","pos":"33","typ":"OE","rt":18,"txval":-100.0,"iamt":-18.0,"csamt":0}])");
  // One entry each in B2C large, B2C small and CDNUR, plus one HSN row for the shared code and
  // rate.
  EXPECT_EQ(result.counts.bySection(),
            (Gstr1Counts{.b2cl = 1, .b2cs = 1, .cdnur = 1, .hsn = 1}.bySection()));
}

TEST_F(Gstr1Test, IgstOnlyFormsKeepTaxChargedAsCgstAndSgst) {
  // The customer is in another state, but the bill was left on CGST + SGST.
  add("sale", "INV-0001", Buyer::Unregistered, {line("TV", "8528", "pcs", "1", "200000", "18")});
  const Gstr1 result = march();
  // The section reports the 36000 charged as IGST, and the mismatch is listed as a problem.
  EXPECT_EQ(
      member(result, "b2cl"),
      R"([{"pos":"33","inv":[{"inum":"INV-0001","idt":"10-03-2024","val":236000.0,)"
      R"("itms":[{"num":1,"itm_det":{"txval":200000.0,"rt":18,"iamt":36000.0,"csamt":0}}]}]}])");
  EXPECT_EQ(result.problems,
            std::vector<std::string>{
                "INV-0001: Place of supply is another state, but CGST + SGST are charged"});
}

// Bills left on CGST + SGST although the supply crosses a state border: where their section
// carries the whole tax as IGST, their HSN rows must carry it the same way, or the return
// disagrees with itself.
TEST_F(Gstr1Test, HsnRowsCarryTaxAsTheirSectionDoes) {
  // Both lines are at 18 %: the TV's 200000 + 36000 is above 1 lakh, while the radio's 10000 +
  // 1800 is not.
  const Value tv = line("TV", "8528", "pcs", "1", "200000", "18");
  const Value radio = line("Radio", "8527", "pcs", "1", "10000", "18");
  struct Case {
    const char* name;
    // The bills are built in a function so that each case adds them after newBook.
    std::function<void()> bills;
    const char* section;
    const char* sectionJson;
    const char* hsnJson;
  };
  const Case cases[] = {
      {"large B2C invoice", [&] { add("sale", "INV-0001", Buyer::Unregistered, {tv}); }, "b2cl",
       R"([{"pos":"33","inv":[{"inum":"INV-0001","idt":"10-03-2024","val":236000.0,)"
       R"("itms":[{"num":1,"itm_det":{"txval":200000.0,"rt":18,"iamt":36000.0,"csamt":0}}]}]}])",
       R"({"hsn_b2c":[{"num":1,"hsn_sc":"8528","desc":"TV","uqc":"NOS","qty":1,"rt":18,)"
       R"("txval":200000.0,"iamt":36000.0,"camt":0.0,"samt":0.0,"csamt":0}]})"},
      // An intra-state cash note against the large invoice still goes to cdnur, IGST only. (The
      // note's number sorts first, so its row is the first.)
      {"note against it",
       [&] {
         add("sale", "INV-0001", Buyer::Unregistered, {tv});
         add("credit_note", "CN-0001", Buyer::Cash, {radio}, {{"ref", "INV-0001"}, {"pos", "27"}});
       },
       "cdnur",
       R"([{"typ":"B2CL","ntty":"C","nt_num":"CN-0001","nt_dt":"10-03-2024","val":11800.0,)"
       R"("pos":"27","itms":[{"num":1,"itm_det":{"txval":10000.0,"rt":18,"iamt":1800.0,"csamt":0}}]}])",
       R"({"hsn_b2c":[{"num":1,"hsn_sc":"8527","desc":"Radio","uqc":"NOS","qty":-1,"rt":18,)"
       R"("txval":-10000.0,"iamt":-1800.0,"camt":0.0,"samt":0.0,"csamt":0},)"
       R"({"num":2,"hsn_sc":"8528","desc":"TV","uqc":"NOS","qty":1,"rt":18,)"
       R"("txval":200000.0,"iamt":36000.0,"camt":0.0,"samt":0.0,"csamt":0}]})"},
      {"small inter-state sale", [&] { add("sale", "INV-0001", Buyer::Unregistered, {radio}); },
       "b2cs",
       R"([{"sply_ty":"INTER","pos":"33","typ":"OE","rt":18,"txval":10000.0,"iamt":1800.0,)"
       R"("csamt":0}])",
       R"({"hsn_b2c":[{"num":1,"hsn_sc":"8527","desc":"Radio","uqc":"NOS","qty":1,"rt":18,)"
       R"("txval":10000.0,"iamt":1800.0,"camt":0.0,"samt":0.0,"csamt":0}]})"},
      // B2B keeps the tax as charged, in the invoice and in its HSN rows alike.
      {"registered buyer", [&] { add("sale", "INV-0001", Buyer::Registered, {radio}); }, "b2b",
       R"([{"ctin":"29KAVER1234K1ZF","inv":[{"inum":"INV-0001","idt":"10-03-2024","val":11800.0,)"
       R"("pos":"29","rchrg":"N","inv_typ":"R","itms":[{"num":1,"itm_det":{"txval":10000.0,)"
       R"("rt":18,"iamt":0.0,"camt":900.0,"samt":900.0,"csamt":0}}]}]}])",
       R"({"hsn_b2b":[{"num":1,"hsn_sc":"8527","desc":"Radio","uqc":"NOS","qty":1,"rt":18,)"
       R"("txval":10000.0,"iamt":0.0,"camt":900.0,"samt":900.0,"csamt":0}]})"},
  };
  for (const Case& c : cases) {
    newBook();
    c.bills();
    const Gstr1 result = march();
    EXPECT_EQ(member(result, c.section), c.sectionJson) << c.name;
    // The HSN rows must put the tax under the same heads as the section: IGST for B2C large, for
    // CDNUR and for inter-state B2C small.
    EXPECT_EQ(member(result, "hsn"), c.hsnJson) << c.name;
  }
}

TEST_F(Gstr1Test, SmallSalesSummedByTypePlaceAndRate) {
  const Value soap = line("Soap", "3401", "pcs", "1", "100", "18");
  const Value pens = line("Pen", "9608", "pcs", "10", "50", "12");
  // A cash sale with place of supply 27: rice 2 kg = 200 at 5 % and soap 100 at 18 %, intra-state.
  add("sale", "INV-0001", Buyer::Cash, {rice("2"), soap}, {{"pos", "27"}});
  // Pens 10 × 50 = 500 at 12 %, inter-state to state 33.
  add("sale", "INV-0002", Buyer::Unregistered, {pens}, {{"inter", true}});
  const Object later{{"date", "2024-03-20"}};
  add("credit_note", "CN-0001", Buyer::Local, {soap}, later);  // cancels the soap row exactly
  // A return of 12 pens = 600 outweighs the 500 sold, so the 12 % row goes negative: -100 with tax
  // -12.
  add("credit_note", "CN-0002", Buyer::Unregistered, {line("Pen", "9608", "pcs", "12", "50", "12")},
      {{"inter", true}, {"date", "2024-03-20"}});
  // Rice 200 - 100 = 100 at 5 %, with its tax of 5 split 2.5 + 2.5.
  add("credit_note", "CN-0003", Buyer::Cash, {rice("1")}, later);
  const Gstr1 result = march();
  EXPECT_EQ(
      member(result, "b2cs"),
      R"([{"sply_ty":"INTRA","pos":"27","typ":"OE","rt":5,"txval":100.0,"iamt":0.0,)"
      R"("camt":2.5,"samt":2.5,"csamt":0},)"
      R"({"sply_ty":"INTER","pos":"33","typ":"OE","rt":12,"txval":-100.0,"iamt":-12.0,"csamt":0}])");
  // The soap row nets to zero and is left out, so two rows remain.
  EXPECT_EQ(result.counts.b2cs, 2);
}

TEST_F(Gstr1Test, InvoicesWithIrnCanBeLeftOut) {
  const Object irn{{"inter", true}, {"pos", "29"}, {"irn", std::string(64, 'a')}};
  add("sale", "INV-0001", Buyer::Registered, {rice("2")}, irn);
  add("credit_note", "CN-0001", Buyer::Registered, {rice("1")}, irn);
  add("sale", "INV-0002", Buyer::Registered, {rice("0.5")}, {{"inter", true}, {"pos", "29"}});
  // The cash sale also has an IRN, but it is not counted as skipped and stays in B2C small either
  // way.
  add("sale", "INV-0003", Buyer::Cash, {rice("1")}, {{"irn", std::string(64, 'b')}});

  const Gstr1 kept = march(false);
  // skippedIrn counts the two registered documents with an IRN even when they are kept.
  EXPECT_EQ(kept.skippedIrn, 2);
  EXPECT_EQ(kept.counts.b2b, 2);
  EXPECT_EQ(kept.counts.cdnr, 1);

  const Gstr1 left = march(true);
  EXPECT_EQ(left.skippedIrn, 2);
  // Leaving them out drops INV-0001 from B2B and removes CDNR entirely; HSN keeps one B2B row and
  // one B2C row.
  EXPECT_EQ(left.counts.bySection(), (Gstr1Counts{.b2b = 1, .b2cs = 1, .hsn = 2}.bySection()));
  EXPECT_EQ(member(left, "cdnr"), "");
  EXPECT_NE(member(left, "b2b").find("INV-0002"), std::string::npos);
  EXPECT_EQ(member(left, "b2b").find("INV-0001"), std::string::npos);
  // Their lines and numbers stay: 2 - 1 + 0.5 kg, and both series in full.
  EXPECT_EQ(member(left, "hsn"), member(kept, "hsn"));
  EXPECT_NE(member(left, "hsn").find(R"("qty":1.5)"), std::string::npos);
  EXPECT_EQ(member(left, "doc_issue"), member(kept, "doc_issue"));
  EXPECT_EQ(member(left, "doc_issue"),
            R"({"doc_det":[{"doc_num":1,"doc_typ":"Invoices for outward supply","docs":[)"
            R"({"num":1,"from":"INV-0001","to":"INV-0003","totnum":3,"cancel":0,"net_issue":3}]},)"
            R"({"doc_num":5,"doc_typ":"Credit Note","docs":[)"
            R"({"num":1,"from":"CN-0001","to":"CN-0001","totnum":1,"cancel":0,"net_issue":1}]}]})");
}

TEST_F(Gstr1Test, HsnRowsByCodeRateAndUnit) {
  // The expected description keeps only the first 30 characters of this name, counted as
  // characters, not bytes.
  const char* longName = "Pure ghee — कुकिंग ग्रेड, 1 litre tin of the finest";
  add("sale", "INV-0001", Buyer::Cash,
      {rice("2"), line("Consulting", "998314", "pcs", "3", "1000", "18"),
       line(longName, "0405", "tin", "1", "500", "12"),
       line("Rice", "1006", "kg", "1", "100", "0")});
  add("sale", "INV-0002", Buyer::Cash,
      {line("Fine rice", "1006", "kg", "0.5", "100", "5"),
       line("Repair", "8471", "hour", "2", "300", "18"),
       line("Bulb", "8539", "", "abc", "10", "18")});
  // A return of 1 kg of rice on a cash note.
  add("credit_note", "CN-0001", Buyer::Cash, {rice("1")});
  add("sale", "INV-0003", Buyer::Registered, {rice("4")}, {{"inter", true}, {"pos", "29"}});
  const Gstr1 result = march();
  // Rows are keyed by code, rate and unit. B2C rice at 5 % is 2 + 0.5 - 1 = 1.5 kg worth 150 and
  // keeps the first line's name, while rice at 0 % gets its own row. The hour and consulting lines
  // come out as unit NA with quantity 0, the tin as OTH, and the unreadable quantity abc as 0 with
  // taxable 0.
  EXPECT_EQ(member(result, "hsn"),
            R"({"hsn_b2b":[{"num":1,"hsn_sc":"1006","desc":"Rice","uqc":"KGS","qty":4,"rt":5,)"
            R"("txval":400.0,"iamt":20.0,"camt":0.0,"samt":0.0,"csamt":0}],)"
            R"("hsn_b2c":[{"num":1,"hsn_sc":"1006","desc":"Rice","uqc":"KGS","qty":1.5,"rt":5,)"
            R"("txval":150.0,"iamt":0.0,"camt":3.75,"samt":3.75,"csamt":0},)"
            R"({"num":2,"hsn_sc":"998314","desc":"Consulting","uqc":"NA","qty":0,"rt":18,)"
            R"("txval":3000.0,"iamt":0.0,"camt":270.0,"samt":270.0,"csamt":0},)"
            R"({"num":3,"hsn_sc":"0405","desc":"Pure ghee — कुकिंग ग्रेड, 1 li","uqc":"OTH",)"
            R"("qty":1,"rt":12,"txval":500.0,"iamt":0.0,"camt":30.0,"samt":30.0,"csamt":0},)"
            R"({"num":4,"hsn_sc":"1006","desc":"Rice","uqc":"KGS","qty":1,"rt":0,)"
            R"("txval":100.0,"iamt":0.0,"camt":0.0,"samt":0.0,"csamt":0},)"
            R"({"num":5,"hsn_sc":"8471","desc":"Repair","uqc":"NA","qty":0,"rt":18,)"
            R"("txval":600.0,"iamt":0.0,"camt":54.0,"samt":54.0,"csamt":0},)"
            R"({"num":6,"hsn_sc":"8539","desc":"Bulb","uqc":"NOS","qty":0,"rt":18,)"
            R"("txval":0.0,"iamt":0.0,"camt":0.0,"samt":0.0,"csamt":0}]})");
  // One B2B row plus six B2C rows.
  EXPECT_EQ(result.counts.hsn, 7);
}

TEST_F(Gstr1Test, QuantitiesThatAddUpToWholeAreWhole) {
  // In doubles, 0.3 + 0.6 + 0.1 comes to just under 1, yet the row must show a whole 1.
  add("sale", "INV-0001", Buyer::Cash, {rice("0.3"), rice("0.6"), rice("0.1")});
  EXPECT_NE(member(march(), "hsn").find(R"("qty":1,)"), std::string::npos);
}

// Each number splits into a prefix and a trailing digit run. A series spans its lowest to highest
// number: totnum is that span and cancel counts the numbers missing from it.
TEST_F(Gstr1Test, DocumentSeries) {
  struct Case {
    std::vector<const char*> numbers;
    const char* docs;
  };
  // INV-0001, 0002 and 0004 span 4 numbers with 0003 missing. A repeated A counts once. INV-9
  // comes before INV-10 by value, and B/7 sorts first by prefix. Keeping 18 digits leaves the two
  // 9-runs with prefix X-99 and the third with X-18, which makes two series. N-5 and N-…07 share
  // the prefix N- and span 5 to 7, with 6 missing.
  const Case cases[] = {
      {{"INV-0001", "INV-0002", "INV-0004"},
       R"([{"num":1,"from":"INV-0001","to":"INV-0004","totnum":4,"cancel":1,"net_issue":3}])"},
      {{"A"}, R"([{"num":1,"from":"A","to":"A","totnum":1,"cancel":0,"net_issue":1}])"},
      // A number without digits is its own series, apart from numbers with the same prefix.
      {{"A", "A1", "A"},
       R"([{"num":1,"from":"A","to":"A","totnum":1,"cancel":0,"net_issue":1},)"
       R"({"num":2,"from":"A1","to":"A1","totnum":1,"cancel":0,"net_issue":1}])"},
      {{"INV-9", "INV-10", "B/7"},
       R"([{"num":1,"from":"B/7","to":"B/7","totnum":1,"cancel":0,"net_issue":1},)"
       R"({"num":2,"from":"INV-9","to":"INV-10","totnum":2,"cancel":0,"net_issue":2}])"},
      // Digit runs beyond 64 bits: the last 18 digits count, the rest joins the prefix.
      {{"X-99999999999999999998", "X-99999999999999999999", "X-18446744073709551617"},
       R"([{"num":1,"from":"X-18446744073709551617","to":"X-18446744073709551617","totnum":1,)"
       R"("cancel":0,"net_issue":1},{"num":2,"from":"X-99999999999999999998",)"
       R"("to":"X-99999999999999999999","totnum":2,"cancel":0,"net_issue":2}])"},
      // Leading zeros do not make a run long.
      {{"N-5", "N-0000000000000000000000007"},
       R"([{"num":1,"from":"N-5","to":"N-0000000000000000000000007","totnum":3,"cancel":1,)"
       R"("net_issue":2}])"},
  };
  for (const Case& c : cases) {
    newBook();
    for (const char* no : c.numbers) add("sale", no, Buyer::Cash, {rice("1")});
    const Gstr1 result = march();
    const Value* issue = result.json.find("doc_issue");
    ASSERT_TRUE(issue && issue->object()) << c.docs;
    const Value& kinds = *issue->object()->find("doc_det");
    // Only sales are saved, so there is a single document kind.
    ASSERT_EQ(kinds.array()->size(), 1u) << c.docs;
    EXPECT_EQ(toJson(*kinds.array()->front().object()->find("docs")), c.docs);
  }
}

TEST_F(Gstr1Test, ProblemsInOrderEachOnce) {
  // The profile has a state but no GSTIN, and that problem is listed first.
  newBook({{"state", "27"}});  // no GSTIN
  const Value loose = line("Loose", "", "pcs", "1", "10", "0");
  // Inter-state with no place of supply. The two Loose lines give one problem between them, and
  // the two-digit code 09 is reported as missing.
  add("sale", "INV-0001", Buyer::Cash, {loose, loose, line("Tea", "09", "kg", "1", "10", "5")},
      {{"inter", true}});
  // A GSTIN with a leading space and lower case; the problem quotes it trimmed and upper-cased.
  const std::string odd = ledger.addParty("Delta", "", "customer", {{"gstin", " 27abcde1234f1z9"}});
  add("sale", "INV-0002", Buyer::Cash, {rice("1")}, {{"party", odd}, {"pos", "27"}});
  // A blank number: the problem names the bill by its date instead.
  add("sale", "  ", Buyer::Cash, {rice("1")}, {{"date", "2024-03-05"}});
  // Another state as the place of supply, but the bill was not switched to IGST.
  add("sale", "INV-0003", Buyer::Unregistered, {rice("2")});

  const Gstr1 result = march();
  // The 5 March bill is added third but listed before the 10 March bills, right after the profile
  // problem.
  EXPECT_EQ(result.problems,
            (std::vector<std::string>{
                "Your GSTIN is missing or not valid (Business profile)",
                "Bill of 05/03/2024: Bill number is missing",
                "INV-0001: Place of supply is missing",
                "INV-0001 · Loose: HSN code is missing",
                "INV-0001 · Tea: HSN code is missing",
                "INV-0002: The customer's GSTIN is not valid (27ABCDE1234F1Z9)",
                "INV-0003: Place of supply is another state, but CGST + SGST are charged",
            }));
  // The malformed GSTIN still goes to B2B, trimmed and upper-cased.
  EXPECT_NE(member(result, "b2b").find(R"("ctin":"27ABCDE1234F1Z9")"), std::string::npos);
  // The inter-state row carries the whole tax the bill charged; a bill without a place of
  // supply files under the seller's state; the bill without a number stays out of the series.
  EXPECT_EQ(
      member(result, "b2cs"),
      R"([{"sply_ty":"INTRA","pos":"27","typ":"OE","rt":5,"txval":100.0,"iamt":0.0,)"
      R"("camt":2.5,"samt":2.5,"csamt":0},)"
      R"({"sply_ty":"INTER","pos":"27","typ":"OE","rt":0,"txval":20.0,"iamt":0.0,"csamt":0},)"
      R"({"sply_ty":"INTER","pos":"27","typ":"OE","rt":5,"txval":10.0,"iamt":0.5,"csamt":0},)"
      R"({"sply_ty":"INTER","pos":"33","typ":"OE","rt":5,"txval":200.0,"iamt":10.0,"csamt":0}])");
  EXPECT_EQ(
      member(result, "doc_issue"),
      R"({"doc_det":[{"doc_num":1,"doc_typ":"Invoices for outward supply","docs":[)"
      R"({"num":1,"from":"INV-0001","to":"INV-0003","totnum":3,"cancel":0,"net_issue":3}]}]})");
}

TEST_F(Gstr1Test, OddRecordsNeitherCrashNorCount) {
  // A bill with no lines.
  add("sale", "INV-0001", Buyer::Cash, {});
  // Lines given as text, and a party id that matches no party.
  ledger.saveBill({{"type", "sale"},
                   {"no", "INV-0002"},
                   {"date", "2024-03-11"},
                   {"party", "nobody"},
                   {"lines", "not a list"}});
  add("sale", "INV-0003", Buyer::Cash,
      {Value("not a map"), line("Thing", "1234", "pcs", "abc", "x", "y"), rice("1")});
  const Gstr1 result = march();
  EXPECT_EQ(result.problems, std::vector<std::string>{});
  EXPECT_EQ(result.counts.b2cs, 1);  // the rice; the unreadable line comes to nothing
  EXPECT_EQ(member(result, "b2b"), "");

  // An unknown book id gives a single problem and a header-only document.
  const Gstr1 noBook = gstr1(ledger, "no-such-book", 2024, 3, false);
  EXPECT_EQ(noBook.problems, std::vector<std::string>{"Book not found"});
  EXPECT_EQ(keysOf(noBook.json), (std::vector<std::string>{"gstin", "fp", "version", "hash"}));
  // Month 13 files nothing.
  EXPECT_EQ(gstr1(ledger, book, 2024, 13, false).counts.bySection(), Gstr1Counts{}.bySection());
}

}  // namespace
}  // namespace vk
