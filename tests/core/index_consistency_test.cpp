// The store keeps its derived figures up to date record by record. After any mix of changes they
// must equal what a store built from scratch over the same records computes.
#include <gtest/gtest.h>

#include <random>

#include "core/khata/party_status.h"
#include "core/store/keys.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

// Drives the ledger through random changes: parties, entries, edits, deletes with undo, bills,
// bill edits and stock moves. The vectors only ever grow, so each pick names a record that exists,
// though possibly deleted.
class IndexConsistency : public LedgerFixture {
 protected:
  // The vector must not be empty. The test seeds parties, items and one entry before the first
  // change.
  std::string pick(const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  }
  // One of ten dates, 2024-03-10 to 2024-03-19, so records often share a day.
  std::string someDate() {
    return "2024-03-" + std::to_string(10 + std::uniform_int_distribution<int>(0, 9)(rng));
  }
  void randomChange() {
    const int what = std::uniform_int_distribution<int>(0, 9)(rng);
    // The clock moves by 0 or 1, so some changes share a time stamp and ordering ties must be
    // settled the same way.
    clock.advance(std::uniform_int_distribution<int>(0, 1)(rng));
    switch (what) {
      case 0:
        parties.push_back(ledger.addParty("P", "", "customer", {{"due_days", "3"}}));
        break;
      case 1:
      case 2:
        entries.push_back(ledger.addEntry(std::uniform_int_distribution<int>(1, 9999)(rng), "",
                                          pick(parties), what == 1 ? "gave" : "got",
                                          {.date = parseYmd(someDate())}));
        break;
      case 3: {
        // Now and then an entry leaves its party for the cash book.
        const bool cash = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
        ledger.update(pick(entries), {{"party", cash ? "" : pick(parties)}, {"date", someDate()}});
        break;
      }
      case 4:
        // Here what is always 4, so the amount written is always "12.5".
        ledger.update(pick(entries), {{"amount", std::to_string(what * 3) + ".5"}});
        break;
      case 5:
        undos.push_back(ledger.deleteRecord(pick(entries)));
        break;
      case 6:
        if (!undos.empty()) {
          // Undoes only the most recent delete still pending, like a stack.
          undos.back()();
          undos.pop_back();
        }
        break;
      case 7: {
        Array lines{Value(Object{{"item", pick(items)}, {"qty", "2"}, {"rate", "10"}})};
        // Few numbers and dates, so that the listing order has ties to settle.
        const char* type = bills.size() % 3 ? "sale" : "purchase";
        bills.push_back(ledger.saveBill({{"type", type},
                                         {"no", "INV-" + std::to_string(bills.size() % 2)},
                                         {"date", someDate()},
                                         {"party", pick(parties)},
                                         {"lines", lines},
                                         {"paid", "5"}}));
        break;
      }
      case 8:
        if (!bills.empty())
          ledger.saveBill(
              {{"paid", std::to_string(what)}, {"party", pick(parties)}, {"date", someDate()}},
              pick(bills));
        break;
      case 9:
        if (!parties.empty() && std::uniform_int_distribution<int>(0, 4)(rng) == 0)
          undos.push_back(ledger.deleteRecord(pick(parties)));
        else
          ledger.adjustStock(pick(items), "", 1.5);
        break;
    }
  }

  // A fixed seed makes every run replay the same 400 changes.
  std::mt19937 rng{20241215};
  std::vector<std::string> parties, entries, bills, items;
  std::vector<UndoAction> undos;
};

TEST_F(IndexConsistency, IncrementalFiguresEqualAFreshBuild) {
  ledger.addBook("Shop", {}, "INR", "business");
  for (int i = 0; i < 3; ++i) parties.push_back(ledger.addParty("P", "", "customer"));
  for (int i = 0; i < 3; ++i) items.push_back(ledger.addItem({{"name", "I"}, {"opening", "10"}}));
  entries.push_back(ledger.addEntry(100, "", parties[0], "gave"));

  // Steps 19, 39 and so on up to 399 compare against a fresh build, 20 checks in all. Every other
  // step only queries.
  for (int step = 0; step < 400; ++step) {
    randomChange();
    if (step % 20 != 19) {
      // Ask between changes too, so that stale caches would be seen.
      ledger.status(pick(parties));
      ledger.stockOnHand(pick(items));
      continue;
    }
    // Built without storage, then filled only from the backup JSON and pointed at the same book,
    // so its figures are computed from scratch.
    Ledger fresh(clock, scheduler, nullptr);
    fresh.load();
    fresh.importBackup(ledger.backupJson());
    fresh.selectBook(*ledger.cur());
    for (const std::string& p : parties) {
      // Balance, oldest unpaid date, due date and entry order per party must match. Then stock,
      // cash entry order, the to-get total and bill order must match too.
      const PartyStatus a = ledger.status(p), b = fresh.status(p);
      ASSERT_EQ(a.balance, b.balance) << "step " << step;
      ASSERT_EQ(a.oldest, b.oldest) << "step " << step;
      ASSERT_EQ(a.due, b.due) << "step " << step;
      ASSERT_EQ(ledger.entriesOf(p).size(), fresh.entriesOf(p).size()) << "step " << step;
      for (std::size_t i = 0; i < ledger.entriesOf(p).size(); ++i)
        ASSERT_EQ(ledger.entriesOf(p)[i]->uid, fresh.entriesOf(p)[i]->uid) << "step " << step;
    }
    for (const std::string& item : items)
      ASSERT_EQ(ledger.stockOnHand(item), fresh.stockOnHand(item)) << "step " << step;
    const auto cash = ledger.cashEntries(), freshCash = fresh.cashEntries();
    ASSERT_EQ(cash.size(), freshCash.size()) << "step " << step;
    for (std::size_t i = 0; i < cash.size(); ++i)
      ASSERT_EQ(cash[i]->uid, freshCash[i]->uid) << "step " << step;
    ASSERT_EQ(ledger.totals().toGet, fresh.totals().toGet);
    const auto bills = ledger.bills(), freshBills = fresh.bills();
    ASSERT_EQ(bills.size(), freshBills.size());
    for (std::size_t i = 0; i < bills.size(); ++i) ASSERT_EQ(bills[i]->uid, freshBills[i]->uid);
  }
}

}  // namespace
}  // namespace vk
