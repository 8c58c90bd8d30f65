/*
 * Tests how the ledger counts stock and reports on items. On-hand stock comes from an item's
 * opening figure, its stock movements and the lines of saved bills, and the tests check how edits
 * and deletions change it. They also cover which book's bills count, barcode lookup, item order,
 * low-stock flags, stock value and quantity text. Each fixture test starts with the business book
 * "Shop" made in SetUp and saves bills through saleOf. LowStockAndValue instead builds a fresh
 * ledger for each case, so the stock value it reads covers that case's item alone.
 */
#include <gtest/gtest.h>

#include "core/store/keys.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

class Stock : public LedgerFixture {
 protected:
  // The uid of "Shop" is kept so a test can select it again after adding another book.
  void SetUp() override { book = ledger.addBook("Shop", {}, "INR", "business"); }

  // Saves a bill with one line of the item at rate 10 and no party, and returns the bill's uid;
  // qty is passed as text, as the fixture's bills store it.
  std::string saleOf(const std::string& item, const char* qty, const char* type = "sale",
                     const char* no = "INV-0001") {
    Array lines{Value(Object{{"item", item}, {"name", "x"}, {"qty", qty}, {"rate", "10"}})};
    return ledger.saveBill(
        {{"type", type}, {"no", no}, {"date", "2024-03-20"}, {"party", ""}, {"lines", lines}});
  }
  std::string book;
};

// Traced: opening 10, plus the adjustment of 5, minus the sale of 3, plus the credit note of 1
// gives 13; deleting the sale gives its 3 back, so 16.
TEST_F(Stock, OnHandCountsOpeningMovementsAndBillLines) {
  const std::string item = ledger.addItem({{"name", "Rice"}, {"opening", "10"}, {"unit", "kg"}});
  ledger.adjustStock(item, " count ", 5);
  const std::string sale = saleOf(item, "3");
  saleOf(item, "1", "credit_note", "CN-0001");
  EXPECT_EQ(ledger.stockOnHand(item), 13);
  ledger.deleteRecord(sale);
  EXPECT_EQ(ledger.stockOnHand(item), 16);
}

// Passing the sale's uid to saveBill edits that bill in place: its line of 5 replaces the line of
// 3, so stock is 10 − 5 = 5 and the record count is unchanged.
TEST_F(Stock, EditsOfBillsAndMovementsMoveStockWithoutNewRecords) {
  const std::string item = ledger.addItem({{"name", "Rice"}, {"opening", "10"}});
  const std::string sale = saleOf(item, "3");
  const std::size_t records = ledger.size();
  Array lines{Value(Object{{"item", item}, {"qty", "5"}, {"rate", "10"}})};
  ledger.saveBill({{"lines", lines}}, sale);
  EXPECT_EQ(ledger.stockOnHand(item), 5);
  EXPECT_EQ(ledger.size(), records);
  const std::string move = ledger.adjustStock(item, "", -2.5);
  // The movement's quantity is stored as text.
  EXPECT_EQ(ledger.get(move)->s(keys::qty), "-2.5");
  EXPECT_EQ(ledger.stockOnHand(item), 2.5);
  ledger.deleteRecord(move);
  EXPECT_EQ(ledger.stockOnHand(item), 5);
}

// The opening "abc" is no number and counts as zero, so only the movement of 7 is left.
TEST_F(Stock, BooksDecideWhichBillsCountButNotWhichMovements) {
  const std::string item = ledger.addItem({{"name", "Rice"}, {"opening", "abc"}});
  ledger.addBook("Branch", {}, "INR", "business");
  saleOf(item, "4");                // a bill of another book names the item
  ledger.adjustStock(item, "", 7);  // a movement recorded in another book counts
  EXPECT_EQ(ledger.stockOnHand(item), 7);
  EXPECT_EQ(ledger.stockOnHand("no such item"), 0);
  // "Shop" is selected again before the item is deleted.
  ledger.selectBook(book);
  ledger.deleteRecord(item);
  EXPECT_EQ(ledger.stockOnHand(item), 7);  // asked for by uid, a deleted item still counts
}

TEST_F(Stock, MovementsNewestFirst) {
  const std::string item = ledger.addItem({{"name", "Rice"}});
  // Raw stock records are filed out of date order with _put, and _changed is called after them and
  // before stockMoves is asked.
  for (const char* date : {"2024-03-02", "2024-03-09", "2024-03-05"})
    ledger._put("stock", book, {{"item", item}, {"qty", "1.0"}, {"date", date}});
  ledger._changed();
  std::vector<std::string> dates;
  for (const Rec* m : ledger.stockMoves(item)) dates.push_back(m->s(keys::date));
  // Newest first means by date, not by the order the records were filed.
  EXPECT_EQ(dates, (std::vector<std::string>{"2024-03-09", "2024-03-05", "2024-03-02"}));
}

// " A1 B2 " and "A1B2" both match "A1 B2" once blanks are dropped, but "abc" does not find "ABC",
// and a query of blanks alone finds nothing.
TEST_F(Stock, BarcodesIgnoreBlanksButNotCase) {
  const std::string b = ledger.addItem({{"name", "b item"}, {"barcode", " A1 B2 "}});
  const std::string a = ledger.addItem({{"name", "A item"}, {"barcode", "A1B2"}});
  ledger.addItem({{"name", "c"}, {"barcode", "ABC"}});
  EXPECT_EQ(ledger.itemByBarcode("A1 B2")->uid, a);  // two matches: the first by name
  ledger.deleteRecord(a);
  // With "A item" deleted, the only match left is "b item".
  EXPECT_EQ(ledger.itemByBarcode("A1B2")->uid, b);
  EXPECT_EQ(ledger.itemByBarcode("abc"), nullptr);
  EXPECT_EQ(ledger.itemByBarcode("   "), nullptr);
}

TEST_F(Stock, ItemsAreSortedByNameIgnoringCase) {
  for (const char* name : {"beta", "Alpha", "alpha2"}) ledger.addItem({{"name", name}});
  std::vector<std::string> names;
  for (const Rec* i : ledger.items()) names.push_back(i->s(keys::name));
  // Names compare lowercased, so "Alpha" comes before "alpha2" and both before "beta".
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
  // Accented capitals sort with their small letters: Éclair after éb.
  for (const char* name : {"\u00C9clair", "\u00E9b"}) ledger.addItem({{"name", name}});
  names.clear();
  for (const Rec* i : ledger.items()) names.push_back(i->s(keys::name));
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "alpha2", "beta", "\u00E9b", "\u00C9clair"}));
}

// Value is in minor units, from the purchase price: 5 × 2.00 = 1000 and 6 × 2.00 = 1200. Stock at
// or below the threshold is low, while an empty or zero threshold is never low, even at −3. A
// present but empty purchase price gives 0 despite a rate of 50. Only with no purchase price at
// all is the sale rate used: 2.5 × 3.33 = 8.325, giving 833.
TEST_F(Stock, LowStockAndValue) {
  struct Case {
    const char* name;
    Object data;
    bool low;
    std::int64_t value;
  };
  const Case cases[] = {
      {"low at the threshold",
       {{"opening", "5"}, {"low", "5"}, {"buy", "2.00"}, {"rate", "9"}},
       true,
       1000},
      {"above the threshold", {{"opening", "6"}, {"low", "5"}, {"buy", "2.00"}}, false, 1200},
      {"no threshold", {{"opening", "0"}, {"low", ""}}, false, 0},
      {"zero threshold", {{"opening", "-3"}, {"low", "0"}}, false, 0},
      {"empty purchase price", {{"opening", "4"}, {"buy", ""}, {"rate", "50"}}, false, 0},
      {"sale price without purchase price", {{"opening", "2.5"}, {"rate", "3.33"}}, false, 833},
  };
  for (const Case& c : cases) {
    // A fresh ledger with no store is made for each case, so stockValue sums only this case's
    // item.
    Ledger fresh(clock, scheduler, nullptr);
    fresh.load();
    fresh.addBook("B", {}, "INR", "business");
    Object data = c.data;
    data.set("name", c.name);
    const std::string item = fresh.addItem(data);
    EXPECT_EQ(fresh.isLowStock(*fresh.get(item)), c.low) << c.name;
    EXPECT_EQ(fresh.stockValue(), c.value) << c.name;
  }
}

// Whole values print without decimals and others round to two places: 2.125 gives 2.13, and 0.1 +
// 0.2 gives 0.30 although the double is not exactly 0.3.
TEST(QuantityText, WholeOrTwoDecimals) {
  EXPECT_EQ(quantityText(12), "12");
  EXPECT_EQ(quantityText(2.5), "2.50");
  EXPECT_EQ(quantityText(-3), "-3");
  EXPECT_EQ(quantityText(2.125), "2.13");
  EXPECT_EQ(quantityText(0.1 + 0.2), "0.30");
}

}  // namespace
}  // namespace vk
