// Amounts at the edge of 64 bits (about ±9.2×10^16 rupees) through every sum the khata, the
// bills, the GST files and the exports make. Each figure is its exact value where that fits in
// 64 bits and the end of the range where it does not, never a wrapped-round one; an
// UndefinedBehaviorSanitizer build of this test stays silent.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/base/json.h"
#include "core/billing/bill_calc.h"
#include "core/exports/csv_exports.h"
#include "core/exports/party_import.h"
#include "core/gst/einvoice.h"
#include "core/gst/eway.h"
#include "core/gst/gstr1.h"
#include "core/khata/party_status.h"
#include "core/store/keys.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

// The ends every amount is held at; amounts are in paise, so kMax paise is a little over 9.2×10^16
// rupees.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// kMax paise as the ledger writes an amount: rupees with two decimals, 9223372036854775807 / 100.
constexpr const char* kMaxText = "92233720368547758.07";
// 5×10^18 paise: one fits, two do not.
constexpr std::int64_t kHalfPlus = 5'000'000'000'000'000'000;
// kHalfPlus written in rupees, for fields that are given in rupees, such as a line's rate or an
// item's buy price.
constexpr const char* kHalfPlusRupees = "50000000000000000";
// What the portal files write for kMax paise: the nearest double of kMax / 100.
constexpr const char* kMaxRupeesJson = "92233720368547760.0";

// The seller's GSTIN goes into the book's profile; the buyer's is given to a party in state 29 for
// the e-invoice test.
constexpr const char* kSellerGstin = "27AAAAA1111B1ZU";
constexpr const char* kBuyerGstin = "29KAVER1234K1ZF";

// One bill line with every field as text and an empty discount, so its taxable value is qty ×
// rate.
Value line(const char* name, const char* hsn, const char* qty, const char* rate, const char* gst) {
  return Object{{"name", name}, {"hsn", hsn}, {"unit", "pcs"}, {"qty", qty},
                {"rate", rate}, {"gst", gst}, {"disc", ""}};
}

// Two lines of 4×10^16 rupees at 18 %: taxable 8×10^18 paise and tax 1.44×10^18 fit, their sum
// 9.44×10^18 does not.
Array twoLargeLines() {
  // Each line is 1 × 4×10^16 rupees = 4×10^18 paise, and its 18 % tax of 7.2×10^17 is split into
  // CGST and SGST or charged whole as IGST.
  return {line("Gold", "7108", "1", "40000000000000000", "18"),
          line("Gold", "7108", "1", "40000000000000000", "18")};
}

// Each test starts from a business book whose profile carries the seller's GSTIN and state 27.
class ExtremeAmounts : public test::LedgerFixture {
 protected:
  void SetUp() override {
    book = ledger.addBook("Shop", {{"gstin", kSellerGstin}, {"state", "27"}}, "INR", "business");
  }

  // Saves a bill of 10 March 2024, intra-state with place of supply 27. Members of extra are set
  // after the defaults, so they replace or add keys. The returned id is what the posted khata
  // entry links back to (see SavedBillPostsTheHeldTotal).
  std::string bill(const char* type, const char* no, std::string party, Array lines,
                   Object extra = {}) {
    Object data{{"type", type},   {"no", no},       {"date", "2024-03-10"}, {"party", party},
                {"lines", lines}, {"inter", false}, {"pos", "27"}};
    for (const Member& m : extra) data.set(m.key, m.value);
    return ledger.saveBill(data);
  }

  std::string book;
};

TEST_F(ExtremeAmounts, BalancesTotalsCollectionsAndAgeing) {
  struct Entry {
    const char* type;
    std::int64_t amount;
    const char* date;
  };
  // balance is the party's expected net balance; oldest is the date of the earliest credit still
  // open, or none when the party owes nothing.
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::int64_t balance;
    std::optional<const char*> oldest;
  };
  // Case by case: 2 × 5×10^18 = 10^19 is held at kMax. In the second case the payment settles the
  // first credit, which leaves 2 March as the oldest open one. -10^19 is held at kMin with nothing
  // open. kMax minus -5×10^18 overflows upward and is held at kMax.
  const Case cases[] = {
      {"two large credits",
       {{"gave", kHalfPlus, "2024-03-01"}, {"gave", kHalfPlus, "2024-03-02"}},
       kMax,
       "2024-03-01"},
      // Wide sums, not sums held at the end at every step: the exact 5×10^18 comes back.
      {"two large credits and a payment",
       {{"gave", kHalfPlus, "2024-03-01"},
        {"gave", kHalfPlus, "2024-03-02"},
        {"got", kHalfPlus, "2024-03-03"}},
       kHalfPlus,
       "2024-03-02"},
      {"two large payments",
       {{"got", kHalfPlus, "2024-03-01"}, {"got", kHalfPlus, "2024-03-02"}},
       kMin,
       std::nullopt},
      // A stored amount may be negative: a payment of -5×10^18 against the largest credit.
      {"a negative payment on the largest credit",
       {{"gave", kMax, "2024-03-01"}, {"got", -kHalfPlus, "2024-03-02"}},
       kMax,
       "2024-03-01"},
  };
  // Each case gets its own party, so the totals below add up all four balances.
  for (const Case& c : cases) {
    const std::string party = ledger.addParty(c.name, "", "customer");
    for (const Entry& e : c.entries)
      ledger.addEntry(e.amount, "", party, e.type, {.date = parseYmd(e.date)});
    const PartyStatus status = ledger.status(party);
    EXPECT_EQ(status.balance, c.balance) << c.name;
    EXPECT_EQ(status.oldest, c.oldest ? parseYmd(*c.oldest) : std::nullopt) << c.name;
  }

  // To get: kMax + 5×10^18 + kMax; to give: -kMin = 2^63. Neither fits.
  const KhataTotals totals = ledger.totals();
  EXPECT_EQ(totals.toGet, kMax);
  EXPECT_EQ(totals.toGive, kMax);
  // Cases one, two and four end positive; the third ends negative.
  EXPECT_EQ(totals.partiesToGet, 3);
  // Collected: 5×10^18 + 10^19 - 5×10^18.
  EXPECT_EQ(ledger.collected(*parseYmd("2024-03-01"), *parseYmd("2024-03-31")), kMax);
  // The three receivables kMax, 5×10^18 and kMax all land in the first of the five buckets, and
  // their sum is held at kMax.
  EXPECT_EQ(ledger.ageing(), (std::array<std::int64_t, 5>{kMax, 0, 0, 0, 0}));
}

TEST_F(ExtremeAmounts, Cashbook) {
  const auto cash = [&](const char* type, std::int64_t amount) {
    // An entry with no party is a cashbook entry; "in" adds to the cash balance and "out" takes
    // from it.
    ledger.addEntry(amount, "", std::nullopt, type, {.date = parseYmd("2024-03-05")});
  };
  cash("in", kHalfPlus);
  cash("in", kHalfPlus);
  // 10^19 does not fit and is held at kMax.
  EXPECT_EQ(ledger.cashBalance(*parseYmd("2024-03-05")), kMax);
  cash("out", kHalfPlus);
  // The balance comes from the wide sum 10^19 - 5×10^18, not from kMax - 5×10^18, hence the exact
  // 5×10^18.
  EXPECT_EQ(ledger.cashBalance(*parseYmd("2024-03-05")), kHalfPlus);
  cash("out", kMax);
  cash("out", kMax);
  // 5×10^18 - 2 × kMax is about -1.34×10^19, held at kMin.
  EXPECT_EQ(ledger.cashBalance(*parseYmd("2024-03-05")), kMin);
}

TEST_F(ExtremeAmounts, ImportedOpeningBalanceBeyondTheRangeIsAPositiveGot) {
  // The last column is the opening balance in rupees, -10^20 paise, far below kMin.
  ASSERT_EQ(importPartiesCsv(ledger, "Big,,customer,-99999999999999999999\n"), 1);
  const Rec* party = ledger.parties().front();
  const auto& entries = ledger.entriesOf(party->uid);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.front()->s(keys::type), "got");
  // The amount's size is held at kMax and its sign becomes the entry type, so the balance is -kMax
  // rather than kMin.
  EXPECT_EQ(entries.front()->s(keys::amount), kMaxText);
  EXPECT_EQ(ledger.status(party->uid).balance, -kMax);
}

TEST(ExtremeBillTotals, FiguresThatFitAreExactTheOthersHeldAtTheEnds) {
  struct Case {
    const char* name;
    Object bill;
    BillTotals totals;
  };
  const Object negativeLines{{"lines", Array{line("Return", "7108", "-1", kHalfPlusRupees, "0"),
                                             line("Return", "7108", "-1", kHalfPlusRupees, "0")}}};
  // The same lines with no_round set; taxable, roundOff and total come out identical.
  Object negativeUnrounded = negativeLines;
  negativeUnrounded.set("no_round", true);
  // In every case roundOff is the held total minus the exact sum, also when no_round is set.
  const Case cases[] = {
      // roundOff = kMax - 9.44×10^18.
      {"intra-state",
       {{"lines", twoLargeLines()}},
       {.taxable = 8'000'000'000'000'000'000,
        .cgst = 720'000'000'000'000'000,
        .sgst = 720'000'000'000'000'000,
        .roundOff = -216'627'963'145'224'193,
        .total = kMax,
        .byRate = {{18.0, {8'000'000'000'000'000'000, 1'440'000'000'000'000'000}}}}},
      {"inter-state",
       {{"lines", twoLargeLines()}, {"inter", true}},
       {.taxable = 8'000'000'000'000'000'000,
        .igst = 1'440'000'000'000'000'000,
        .roundOff = -216'627'963'145'224'193,
        .total = kMax,
        .byRate = {{18.0, {8'000'000'000'000'000'000, 1'440'000'000'000'000'000}}}}},
      // Taxable -10^19 is held at kMin; roundOff = kMin + 10^19.
      {"negative",
       negativeLines,
       {.taxable = kMin,
        .roundOff = 776'627'963'145'224'192,
        .total = kMin,
        .byRate = {{0.0, {kMin, 0}}}}},
      {"negative, not rounded",
       negativeUnrounded,
       {.taxable = kMin,
        .roundOff = 776'627'963'145'224'192,
        .total = kMin,
        .byRate = {{0.0, {kMin, 0}}}}},
  };
  for (const Case& c : cases) {
    const BillTotals t = billTotals(c.bill, 2);
    EXPECT_EQ(t.taxable, c.totals.taxable) << c.name;
    EXPECT_EQ(t.cgst, c.totals.cgst) << c.name;
    EXPECT_EQ(t.sgst, c.totals.sgst) << c.name;
    EXPECT_EQ(t.igst, c.totals.igst) << c.name;
    EXPECT_EQ(t.roundOff, c.totals.roundOff) << c.name;
    EXPECT_EQ(t.total, c.totals.total) << c.name;
    // byRate maps each GST rate to its taxable value and tax, both held the same way.
    EXPECT_EQ(t.byRate, c.totals.byRate) << c.name;
  }
}

TEST_F(ExtremeAmounts, SavedBillPostsTheHeldTotal) {
  const std::string party = ledger.addParty("Ravi", "", "customer");
  const std::string uid = bill("sale", "INV-0001", party, twoLargeLines());
  const auto& entries = ledger.entriesOf(party);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.front()->s(keys::type), "gave");
  // The party is debited with the held total kMax, not with the 9.44×10^18 its lines add up to.
  EXPECT_EQ(entries.front()->s(keys::amount), kMaxText);
  EXPECT_EQ(entries.front()->s(keys::bill), uid);
}

TEST_F(ExtremeAmounts, StockValue) {
  for (const char* name : {"Gold", "Silver"})
    ledger.addItem({{keys::name, name}, {keys::buy, kHalfPlusRupees}, {keys::opening, "1"}});
  EXPECT_EQ(ledger.stockValue(), kMax);
}

TEST_F(ExtremeAmounts, GstRegisterRowsAndHsnSummary) {
  const std::string party = ledger.addParty("Ravi", "", "customer");
  // Two 0 % lines of 5×10^18 paise each; each fits alone, and only the HSN summary adds them.
  bill("sale", "INV-1", party,
       {line("Gold", "7108", "1", kHalfPlusRupees, "0"),
        line("Gold", "7108", "1", kHalfPlusRupees, "0")});
  // A credit note of -1 × 10^17 rupees: taxable -10^19 is held at kMin, and its sign turns it
  // into 2^63, held at kMax.
  bill("credit_note", "CN-1", party, {line("Odd", "7113", "-1", "100000000000000000", "0")});
  const std::string csv = gstRegisterCsv(ledger, "2024-03-01", "2024-03-31");
  // Drops the header line; the credit note's row sorts before the sale's.
  const std::string rows = csv.substr(csv.find('\n') + 1);
  // The 7108 summary row adds both sale lines, 10^19, and holds the result at kMax.
  EXPECT_EQ(rows,
            "credit_note,CN-1,2024-03-10,Ravi,,Odd,7113,-1,92233720368547758.07,0,0.00,0.00,0.00,"
            "92233720368547758.07\n"
            "sale,INV-1,2024-03-10,Ravi,,Gold,7108,1,50000000000000000.00,0,0.00,0.00,0.00,"
            "50000000000000000.00\n"
            "sale,INV-1,2024-03-10,Ravi,,Gold,7108,1,50000000000000000.00,0,0.00,0.00,0.00,"
            "50000000000000000.00\n"
            "\nHSN summary (sales less returns)\nHSN,GST %,Qty,Taxable,Tax\n"
            "7113,0,1.0,92233720368547758.07,0.00\n"
            "7108,0,2.0,92233720368547758.07,0.00\n");
}

TEST_F(ExtremeAmounts, Gstr1SmallSalesAndHsnRows) {
  for (const char* no : {"INV-1", "INV-2"})
    bill("sale", no, "", {line("Gold", "7108", "1", kHalfPlusRupees, "0")});
  const Gstr1 result = gstr1(ledger, book, 2024, 3, false);
  // The row's txval is 10^19 held at kMax, then written in rupees as a double.
  const std::string txval = std::string(R"("txval":)") + kMaxRupeesJson;
  EXPECT_EQ(toJson(*result.json.find("b2cs")),
            R"([{"sply_ty":"INTRA","pos":"27","typ":"OE","rt":0,)" + txval +
                R"(,"iamt":0.0,"camt":0.0,"samt":0.0,"csamt":0}])");
  // The HSN section carries the same held figure.
  EXPECT_NE(toJson(*result.json.find("hsn")).find(txval), std::string::npos);
}

TEST_F(ExtremeAmounts, EinvoiceAndEwayBill) {
  const std::string party =
      ledger.addParty("Kaveri", "", "customer", {{"gstin", kBuyerGstin}, {"state", "29"}});
  // Place of supply 29 together with the helper's inter false leaves the tax on CGST + SGST.
  const Rec* sale = ledger.get(bill("sale", "INV-1", party, twoLargeLines(), {{"pos", "29"}}));
  const Object invoice = einvoiceOf(ledger, *sale);
  const Value* items = invoice.find("ItemList");
  // Guards the dereferences below.
  ASSERT_TRUE(items && items->array());
  // 4×10^18 + 3.6×10^17 + 3.6×10^17 fits; TotInvVal is the held total.
  EXPECT_EQ(toJson(*items->array()->front().object()->find("TotItemVal")), "47200000000000000.0");
  EXPECT_EQ(toJson(*invoice.find("ValDtls")->object()->find("TotInvVal")), kMaxRupeesJson);
  // CGST + SGST of 7.2×10^17 each: tax is charged, so an invoice, not a bill of supply.
  EXPECT_EQ(textOf(ewayOf(ledger, *sale), "docType"), "INV");
}

}  // namespace
}  // namespace vk
