/*
 * Checks how saving a bill writes its khata entries: a gave for a customer's total and a got for
 * what was paid, or cashbook in and out entries when there is no party, each tagged with the
 * bill's id. An edit passes only the changed keys plus the bill id. It rewrites the same entries,
 * marks unneeded ones deleted, and brings them back when they are needed again, so uids stay
 * stable. Party balances are checked after each step, along with authorship, keys added by other
 * screens, delete and undo, listing order and numbering.
 */
#include <gtest/gtest.h>

#include "core/base/json.h"
#include "core/khata/party_status.h"
#include "core/store/keys.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

// Each test gets a business book and one customer, and sale() points at that customer.
class SaveBill : public LedgerFixture {
 protected:
  void SetUp() override {
    book = ledger.addBook("Shop", {}, "INR", "business");
    party = ledger.addParty("Ravi", "", "customer");
  }

  // A bill of ₹1,000.00 + 18 % GST = ₹1,180.00.
  Object sale(const char* paid, const char* mode = "upi") {
    // With paid "500" the customer owes 118000 − 50000 = 68000 paise afterwards.
    Array lines{Value(Object{{"name", "Rice"}, {"qty", "10"}, {"rate", "100"}, {"gst", "18"}})};
    return Object{{"type", "sale"},      {"no", "INV-0001"}, {"date", "2024-03-20"},
                  {"due", "2024-03-30"}, {"party", party},   {"lines", lines},
                  {"inter", false},      {"paid", paid},     {"mode", mode}};
  }

  // Every entry of the bill, deleted ones included, by uid: uid, deletion mark and data.
  std::vector<std::string> entriesOfBill(const std::string& bill) const {
    // Walks every record with forEach, deleted ones too, and keeps the entries whose bill key
    // matches. Sorting by uid keeps the order the same across calls, so later tests can pair
    // results by index. The tests slice at 16 and 17 characters to split the uid from the rest.
    std::vector<std::pair<std::string, std::string>> found;
    ledger.forEach([&](const Rec& r) {
      if (r.k == "entry" && r.s(keys::bill) == bill)
        found.emplace_back(r.uid, (r.del ? "deleted " : "") + toJson(Value(r.data)));
    });
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.first + " " + f.second);
    return out;
  }

  std::string book, party;
};

TEST_F(SaveBill, ACreditSaleMakesTheGaveAndGotEntries) {
  // The gave entry carries the due date and the got entry carries the payment mode. Both are
  // sorted before comparing because uid order says nothing about entry type.
  const std::string bill = ledger.saveBill(sale("500"));
  std::vector<std::string> data;
  // Position 17 skips the uid and its space. This is enough here because no entry of this bill is
  // deleted.
  for (const std::string& e : entriesOfBill(bill)) data.push_back(e.substr(17));
  const std::string b = "\"bill\":\"" + bill + "\"";
  const std::vector<std::string> expected{
      R"({"party":")" + party +
          R"(","type":"gave","amount":"1180.00","date":"2024-03-20","note":"Invoice INV-0001","due":"2024-03-30",)" +
          b + "}",
      R"({"party":")" + party +
          R"(","type":"got","amount":"500.00","date":"2024-03-20","note":"Paid against INV-0001","mode":"upi",)" +
          b + "}"};
  std::sort(data.begin(), data.end());
  std::vector<std::string> sortedExpected = expected;
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(data, sortedExpected);
  EXPECT_EQ(ledger.status(party).balance, 68000);
}

// An unpaid sale makes only the gave entry. Paying 200 adds a got entry. Clearing paid marks that
// got deleted but keeps it, so two entries are still listed. Paying 300 revives the same record
// instead of adding one.
TEST_F(SaveBill, EditsRewriteTheSameEntriesInPlace) {
  const std::string bill = ledger.saveBill(sale(""));
  const auto unpaid = entriesOfBill(bill);
  ASSERT_EQ(unpaid.size(), 1u);
  const std::string gave = unpaid[0].substr(0, 16);

  ledger.saveBill({{"paid", "200"}}, bill);
  const auto partPaid = entriesOfBill(bill);
  ASSERT_EQ(partPaid.size(), 2u);

  ledger.saveBill({{"paid", ""}}, bill);
  const auto unpaidAgain = entriesOfBill(bill);
  ASSERT_EQ(unpaidAgain.size(), 2u);
  int deleted = 0;
  for (const auto& e : unpaidAgain) deleted += e.find(" deleted ") != std::string::npos;
  EXPECT_EQ(deleted, 1);

  ledger.saveBill({{"paid", "300"}}, bill);
  const auto partPaidAgain = entriesOfBill(bill);
  ASSERT_EQ(partPaidAgain.size(), 2u);  // the deleted entry came back, no new one
  // Both lists are sorted by uid, so matching uids at each index prove no entry was replaced.
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_EQ(partPaidAgain[i].substr(0, 16), partPaid[i].substr(0, 16));
  EXPECT_EQ(partPaidAgain[0].find("deleted"), std::string::npos);
  EXPECT_EQ(partPaidAgain[1].find("deleted"), std::string::npos);
  EXPECT_NE(std::find_if(partPaidAgain.begin(), partPaidAgain.end(),
                         [&](const std::string& e) { return e.rfind(gave, 0) == 0; }),
            partPaidAgain.end());
  // 118000 owed less the 30000 now paid.
  EXPECT_EQ(ledger.status(party).balance, 118000 - 30000);
}

// 5000 paid against a 1180 total counts as 1180, so the balance is 0. An amount that cannot be
// read counts as nothing paid, so the full 118000 is owed again.
TEST_F(SaveBill, PaidIsCutToTheTotalAndUnreadablePaidIsNothing) {
  const std::string over = ledger.saveBill(sale("5000"));
  EXPECT_EQ(ledger.status(party).balance, 0);
  ledger.saveBill({{"paid", "lots"}}, over);
  EXPECT_EQ(ledger.status(party).balance, 118000);
}

// The cases show that a partyless sale is one "in" entry for the total under Sales, whatever was
// paid. A partyless purchase or credit note is an "out" under Purchase, and for a partyless credit
// note a paid amount becomes the amount. With a party, the total is a got and a payment or refund
// is a gave, with an empty category, which leaves a trailing space.
TEST_F(SaveBill, EntriesByTypeAndParty) {
  struct Case {
    const char* type;
    bool withParty;
    const char* paid;
    std::vector<std::string> entries;  // type, amount, note, category
  };
  const Case cases[] = {
      {"sale", false, "10", {"in 1180.00 Invoice INV-0001 Sales"}},
      {"purchase",
       true,
       "100",
       {"got 1180.00 Purchase bill INV-0001 ", "gave 100.00 Paid against INV-0001 "}},
      {"purchase", false, "", {"out 1180.00 Purchase bill INV-0001 Purchase"}},
      {"credit_note", true, "", {"got 1180.00 Credit note INV-0001 "}},
      {"credit_note", false, "", {"out 1180.00 Credit note INV-0001 Purchase"}},
      {"credit_note", false, "0.01", {"out 0.01 Credit note INV-0001 Purchase"}},
      {"credit_note",
       true,
       "20",
       {"got 1180.00 Credit note INV-0001 ", "gave 20.00 Refund against INV-0001 "}},
  };
  for (const Case& c : cases) {
    // Every case saves a new bill into the same ledger, and filtering by the new bill's id keeps
    // earlier cases' entries out of the result.
    Object data = sale(c.paid, "cash");
    data.set("type", c.type);
    data.set("party", c.withParty ? party : "");
    const std::string bill = ledger.saveBill(data);
    std::vector<std::string> got;
    ledger.forEach([&](const Rec& r) {
      if (r.k == "entry" && r.s(keys::bill) == bill && !r.del)
        got.push_back(r.s(keys::type) + " " + r.s(keys::amount) + " " + r.s(keys::note) + " " +
                      r.s(keys::category));
    });
    std::sort(got.begin(), got.end());
    std::vector<std::string> expected = c.entries;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << c.type << " " << c.withParty;
  }
}

// Clearing the party leaves one live entry, a cashbook "in" with no party key. The customer's
// 68000 balance goes back to 0.
TEST_F(SaveBill, ACustomerSaleTurnedIntoACashSale) {
  const std::string bill = ledger.saveBill(sale("500"));
  ledger.saveBill({{"party", ""}}, bill);
  int live = 0;
  ledger.forEach([&](const Rec& r) {
    if (r.k != "entry" || r.s(keys::bill) != bill || r.del) return;
    ++live;
    EXPECT_EQ(r.s(keys::type), "in");
    EXPECT_FALSE(r.data.contains(keys::party));
    EXPECT_EQ(r.s(keys::category), "Sales");
  });
  EXPECT_EQ(live, 1);
  EXPECT_EQ(ledger.status(party).balance, 0);
}

// irn and trans are written by update, outside the bill form, and must survive a full re-save. The
// author stays the one who first saved the bill, both on the bill and on its entries, even after
// the current user changes.
TEST_F(SaveBill, KeysOfOtherScreensAndTheAuthorSurvive) {
  ledger.setBy(std::string("staff1"));
  const std::string bill = ledger.saveBill(sale("500"));
  ledger.update(bill, {{"irn", "abc"}, {"trans", Object{{"mode", "1"}}}});
  ledger.setBy(std::string("owner"));
  ledger.saveBill(sale("100"), bill);
  const Rec* b = ledger.get(bill);
  EXPECT_EQ(b->s("irn"), "abc");
  EXPECT_EQ(b->s("by"), "staff1");
  EXPECT_TRUE(b->data.contains("trans"));
  ledger.forEach([&](const Rec& r) {
    if (r.k == "entry" && r.s(keys::bill) == bill) {
      EXPECT_EQ(r.s("by"), "staff1");
    }
  });
}

// deleteRecord returns an undo callable. Deleting removes the bill from bills() and its effect on
// the balance, and calling undo restores both.
TEST_F(SaveBill, DeletingABillTakesItsEntriesAndUndoBringsThemBack) {
  const std::string bill = ledger.saveBill(sale("500"));
  const auto undo = ledger.deleteRecord(bill);
  EXPECT_EQ(ledger.status(party).balance, 0);
  EXPECT_TRUE(ledger.bills().empty());
  undo();
  EXPECT_EQ(ledger.status(party).balance, 68000);
  EXPECT_EQ(ledger.bills().size(), 1u);
}

// Sales are listed newest first by bill date. INV-0011 is dated earlier, so it comes last despite
// its higher number, and INV-0010 comes before INV-0009 on the same date. nextNo goes one past the
// highest number of each type and keeps its width and prefix. A type with no bills starts at 0001.
TEST_F(SaveBill, BillsNewestFirstAndNumbering) {
  for (const char* no : {"INV-0009", "INV-0010"}) {
    Object data = sale("");
    data.set("no", no);
    ledger.saveBill(data);
  }
  Object older = sale("");
  older.set("no", "INV-0011");
  older.set("date", "2024-03-01");
  ledger.saveBill(older);
  Object purchase = sale("");
  purchase.set("type", "purchase");
  purchase.set("no", "PUR-0100");
  ledger.saveBill(purchase);
  std::vector<std::string> numbers;
  for (const Rec* b : ledger.bills(std::nullopt, "sale")) numbers.push_back(b->s(keys::no));
  EXPECT_EQ(numbers, (std::vector<std::string>{"INV-0010", "INV-0009", "INV-0011"}));
  EXPECT_EQ(ledger.bills().size(), 4u);
  EXPECT_EQ(ledger.nextNo("sale"), "INV-0012");
  EXPECT_EQ(ledger.nextNo("purchase"), "PUR-0101");
  EXPECT_EQ(ledger.nextNo("credit_note"), "CN-0001");
}

// Lines that are not a list, an empty number and an array for paid still save. The total is then
// 0, so no entries are made, and lines of junk values must not throw.
TEST_F(SaveBill, OddBillsSaveWithoutCrashing) {
  const Object odd{{"lines", "not a list"}, {"no", ""}, {"paid", Array{}}};
  const std::string bill = ledger.saveBill(odd);
  EXPECT_TRUE(entriesOfBill(bill).empty());  // a bill of total 0 makes no entries
  const Object junkLines{{"lines", Array{Value(5), Value(Object{{"qty", "abc"}, {"rate", "x"}})}}};
  EXPECT_NO_THROW(ledger.saveBill(junkLines, bill));
}

}  // namespace
}  // namespace vk
