/*
 * Checks the GST helpers first: state codes and names, GSTIN checks, PIN parsing, the service
 * test, unit codes, paise conversion and date formatting. Then it checks the bill rules against a
 * ledger. The fixture gives the seller's book state 27 and a customer registered in state 33. Each
 * rule test saves a bill and judges the stored record.
 */
#include <gtest/gtest.h>

#include "core/gst/gst_basics.h"
#include "core/gst/gst_rules.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

TEST(GstStates, CodeFromCodeGstinOrName) {
  struct Case {
    const char* value;
    std::optional<std::string> code;
  };
  // A one- or two-digit code is zero-padded but must be in the table ("25" is not, "007" is
  // refused). Names match regardless of case and outer spaces, never by prefix. A GSTIN gives its
  // first two digits if they name a state.
  const Case cases[] = {{"7", "07"},
                        {"25", std::nullopt},
                        {"  Maharashtra ", "27"},
                        {"maharashtra", "27"},
                        {"Maha", std::nullopt},
                        {"29ABCDE1234F1Z5", "29"},
                        {"99ABCDE1234F1Z5", std::nullopt},
                        {"", std::nullopt},
                        {"tamil nadu", "33"},
                        {"007", std::nullopt},
                        {"97", "97"}};
  for (const Case& c : cases) EXPECT_EQ(stateCodeOf(std::string_view(c.value)), c.code) << c.value;
  EXPECT_EQ(gstStates().size(), 37u);
  EXPECT_EQ(stateLabel("27"), "27 · Maharashtra");
  EXPECT_EQ(stateLabel("25"), "");
}

TEST(Gstin, PatternStateAndCheckCharacter) {
  struct Case {
    const char* gstin;
    bool valid;
  };
  // Lower case and outer spaces are accepted. A changed check character, a state outside the
  // table, a 0 in the thirteenth place, a broken letter-digit pattern or a sixteenth character
  // each make the number invalid.
  const Case cases[] = {{"07AAAAA1111B2ZV", true},
                        {"07AAAAA1111B2Z3", false},
                        {" 07aaaaa1111b2zv ", true},
                        {"25AAAAA1111B2ZV", false},
                        {"07AAAAA1111B0ZV", false},
                        {"07AAAA11111B2ZV", false},
                        {"", false},
                        {"07AAAAA1111B2ZVX", false}};
  for (const Case& c : cases) EXPECT_EQ(validGstin(c.gstin), c.valid) << c.gstin;
}

TEST(Gst, PinServicesUnitsPaiseAndDates) {
  // Inner spaces are dropped; a leading zero, five digits or a letter give no PIN.
  EXPECT_EQ(_pin("400 001"), 400001);
  EXPECT_EQ(_pin("012345"), std::nullopt);
  EXPECT_EQ(_pin("40001"), std::nullopt);
  EXPECT_EQ(_pin("40000a"), std::nullopt);

  // The two HSNs starting with 99 make a service whatever the unit. The unit hour does so for a
  // goods HSN. A goods HSN with no unit is goods.
  EXPECT_TRUE(isService(Object{{"hsn", "998314"}, {"unit", "kg"}}));
  EXPECT_TRUE(isService(Object{{"hsn", "1006"}, {"unit", "hour"}}));
  EXPECT_TRUE(isService(Object{{"hsn", "9983"}, {"unit", "pcs"}}));
  EXPECT_FALSE(isService(Object{{"hsn", "1006"}}));

  // An empty unit becomes NOS, while service and tonne fall to OTH.
  EXPECT_EQ(uqcOf("kg"), "KGS");
  EXPECT_EQ(uqcOf(""), "NOS");
  EXPECT_EQ(uqcOf("service"), "OTH");
  EXPECT_EQ(uqcOf("tonne"), "OTH");

  EXPECT_EQ(toMinorD(1.005), 100);  // the double just below 1.005
  EXPECT_EQ(toMinorD(2.5), 250);
  // ISO dates come back as day, month, year joined by the separator, "/" by default. Text that is
  // not a date passes through unchanged.
  EXPECT_EQ(dmy("2026-10-14"), "14/10/2026");
  EXPECT_EQ(dmy("2026-10-14", "-"), "14-10-2026");
  EXPECT_EQ(dmy("soon"), "soon");
}

class GstRules : public test::LedgerFixture {
 protected:
  void SetUp() override {
    book =
        ledger.addBook("Shop", {{"state", "27"}, {"gstin", "27AAAAA1111B1Z5"}}, "INR", "business");
    customer = ledger.addParty("Buyer", "", "customer",
                               {{"gstin", "33AAAAA1111B1Z5"}, {"state", "Tamil Nadu"}});
  }
  const Rec& bill(Object data) { return *ledger.get(ledger.saveBill(data)); }
  // One line of quantity 1 at the given rate, with a goods HSN and kilograms by default.
  static Array goods(const char* rate, const char* hsn = "1006", const char* unit = "kg") {
    return Array{Value(Object{{"qty", "1"}, {"rate", rate}, {"hsn", hsn}, {"unit", unit}})};
  }
  std::string book, customer;
};

TEST_F(GstRules, PlaceOfSupply) {
  // An explicit place wins. An empty one falls back to the customer, whose state name resolves to
  // 33. With no party, an inter-state bill has no place and an ordinary one takes the book's 27.
  EXPECT_EQ(placeOfSupply(ledger, bill({{"pos", "33"}, {"party", customer}})), "33");
  EXPECT_EQ(placeOfSupply(ledger, bill({{"pos", ""}, {"party", customer}})), "33");
  EXPECT_EQ(placeOfSupply(ledger, bill({{"party", ""}, {"inter", true}})), std::nullopt);
  EXPECT_EQ(placeOfSupply(ledger, bill({{"party", ""}})), "27");
}

TEST_F(GstRules, WhichBillsHaveEDocuments) {
  // A total of exactly 50,000.01 needs an unrounded bill; rounding would make it 50,000.00.
  EXPECT_TRUE(
      ewayNeeded(bill({{"type", "sale"}, {"lines", goods("50000.01")}, {"no_round", true}})));
  EXPECT_FALSE(ewayNeeded(bill({{"type", "sale"}, {"lines", goods("50000.01")}})));
  // An e-way bill number already on the bill means none is needed, even at 60000.
  EXPECT_FALSE(
      ewayNeeded(bill({{"type", "sale"}, {"lines", goods("60000")}, {"ewb_no", "123456789012"}})));
  // A service HSN or a purchase is not e-way eligible, even at 90000.
  EXPECT_FALSE(ewayable(bill({{"type", "sale"}, {"lines", goods("90000", "998314", "pcs")}})));
  EXPECT_FALSE(ewayable(bill({{"type", "purchase"}, {"lines", goods("90000")}})));

  EXPECT_TRUE(einvoiceable(ledger, bill({{"type", "credit_note"}, {"party", customer}})));
  EXPECT_FALSE(einvoiceable(ledger, bill({{"type", "sale"}, {"party", ""}})));
  const Rec& b2b = bill({{"type", "sale"}, {"party", customer}});
  EXPECT_TRUE(eDocumentsApply(ledger, b2b));
  // The same business-to-business bill loses its e-documents once the book's currency is USD.
  ledger.update(book, {{"currency", "USD"}});
  EXPECT_FALSE(eDocumentsApply(ledger, b2b));
}

TEST_F(GstRules, LinesInPaise) {
  const Rec& b = bill(
      {{"lines", Array{Value(Object{{"qty", "2"}, {"rate", "100"}, {"disc", "10"}, {"gst", "5"}}),
                       Value("junk")}}});
  // Qty 2 at 100 gives a gross of 20000 paise, and the discount leaves 18000 taxable. Five percent
  // of that is 900, split 450 CGST and 450 SGST with no IGST. The "junk" value is not an object
  // and is dropped.
  const auto lines = gstLines(b);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].gross, 20000);
  EXPECT_EQ(lines[0].taxable, 18000);
  EXPECT_EQ(lines[0].cgst, 450);
  EXPECT_EQ(lines[0].sgst, 450);
  EXPECT_EQ(lines[0].igst, 0);
}

}  // namespace
}  // namespace vk
