// Benchmarks of what the khata derives over the five-year shop, as the screens ask for it: every
// party's status after an edit (the parties list), stock on hand of every item (the stock list),
// saving a bill and running the recurring rules. Each reports how many records it looked at,
// and the derived figures stand beside a full recompute and a naive scan measured in the same
// run. A summary with the targets follows the table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/base/json.h"
#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/ports/clock.h"
#include "core/ports/scheduler.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "core/store/rec.h"
#include "five_year_shop.h"

namespace vk::bench {
namespace {

// --- Records looked at ----------------------------------------------------------------------

// What one run of a piece of work read or wrote, by kind. Bill lines are counted like records:
// reading one costs as much as reading a small record. A scan of the whole store reads records
// of every kind: those are counted as scanned.
struct Looked {
  double parties = 0, entries = 0, items = 0, stockMoves = 0, bills = 0, billLines = 0, rules = 0,
         scanned = 0;
  double total() const {
    return parties + entries + items + stockMoves + bills + billLines + rules + scanned;
  }
};

// The mean of each count over the iterations.
class LookedMean {
 public:
  void add(const Looked& l) {
    parties_.add(l.parties);
    entries_.add(l.entries);
    items_.add(l.items);
    stockMoves_.add(l.stockMoves);
    bills_.add(l.bills);
    billLines_.add(l.billLines);
    rules_.add(l.rules);
    scanned_.add(l.scanned);
  }
  Looked value() const {
    return {parties_.value(), entries_.value(),   items_.value(), stockMoves_.value(),
            bills_.value(),   billLines_.value(), rules_.value(), scanned_.value()};
  }

 private:
  Mean parties_, entries_, items_, stockMoves_, bills_, billLines_, rules_, scanned_;
};

// --- The figures of this run, printed after the table beside their targets ------------------

// Shows the counts as counters, notes the timing and the records for the summary, and how many
// times faster than each baseline already measured in this run the work is.
void report(benchmark::State& state, const std::string& name, const Timing& timing,
            const Looked& looked, const std::vector<std::string>& baselines = {}) {
  const std::pair<const char*, double> counts[] = {
      {"parties", looked.parties}, {"entries", looked.entries},
      {"items", looked.items},     {"stock_moves", looked.stockMoves},
      {"bills", looked.bills},     {"bill_lines", looked.billLines},
      {"rules", looked.rules},     {"scanned", looked.scanned}};
  for (const auto& [counter, value] : counts)
    if (value > 0) state.counters[counter] = value;
  state.counters["records"] = looked.total();
  state.counters["cpu_ms"] = timing.cpu.value();
  note(name + "_ms", timing.wall.value());
  note(name + "_cpu_ms", timing.cpu.value());
  note(name + "_records", looked.total());
  for (const std::string& baseline : baselines)
    if (const auto base = figure(baseline + "_ms"); base && *base > 0)
      state.counters["faster_than_" + baseline] = *base / timing.wall.value();
}

// --- The five-year shop, generated once per run ---------------------------------------------

struct Shop {
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};  // in memory: these benchmarks never save
  GeneratedShop generated;
  double generateSeconds = 0;
};

std::unique_ptr<Shop>& shopSlot() {
  static std::unique_ptr<Shop> slot;
  return slot;
}

Shop& shop() {
  auto& slot = shopSlot();
  if (!slot) {
    slot = std::make_unique<Shop>();
    const Stopwatch generating;
    slot->generated = generateFiveYearShop(slot->ledger, kLastDay);
    slot->generateSeconds = generating.seconds();
  }
  return *slot;
}

Ledger& ledger() {
  return shop().ledger;
}

const std::string* textField(const Rec& rec, Key key) {
  const Value* value = rec.data.find(key);
  return value ? value->string() : nullptr;
}

bool live(const Rec& rec, std::string_view kind) {
  return !rec.del && rec.k == kind;
}

// Records of the current book, deleted ones too, of a kind: what the store's lists walk.
double filedInBook(const Ledger& ledger, std::string_view kind) {
  double count = 0;
  ledger.forEach([&](const Rec& rec) { count += rec.k == kind && rec.book == *ledger.cur(); });
  return count;
}

// --- The parties list ---------------------------------------------------------------------

// What the parties list does on a redraw: every party's status, then the totals line.
void redrawPartiesList(Ledger& ledger) {
  std::int64_t shown = 0;
  for (const Rec* party : ledger.parties()) shown += ledger.status(party->uid).balance;
  const KhataTotals totals = ledger.totals();
  benchmark::DoNotOptimize(shown);
  benchmark::DoNotOptimize(totals);
}

// The records a redraw reads besides the recomputed statuses: the party records, walked once
// for the list and once by totals().
Looked partiesListWalk(const Ledger& ledger) {
  return {.parties = 2 * filedInBook(ledger, "party")};
}

// A recomputed status reads the party's record and walks all of its entries.
void addRecomputed(Ledger& ledger, const std::string& party, Looked& looked) {
  looked.parties += 1;
  looked.entries += double(ledger.entriesOf(party).size());
}

// A hand-written entry of a party, and its amount as generated.
struct EntryToEdit {
  std::string uid;
  std::string party;
  std::int64_t minor = 0;
  bool raised = false;
};

// Hand-written entries of parties, spread over the khata and so over parties large and small.
std::vector<EntryToEdit> partyEntriesToEdit(const Ledger& ledger) {
  std::vector<EntryToEdit> targets;
  std::size_t seen = 0;
  ledger.forEach([&](const Rec& rec) {
    if (!live(rec, "entry") || rec.data.contains(keys::bill) || rec.data.contains(keys::rule))
      return;
    const std::string* party = textField(rec, keys::party);
    if (party && !party->empty() && seen++ % 499 == 0)
      targets.push_back({rec.uid, *party, toMinor(rec.data.find(keys::amount))});
  });
  return targets;
}

// Raises the entry's amount by one rupee, or puts it back: an edit that keeps the khata's size.
void editAmount(Ledger& ledger, EntryToEdit& target) {
  target.raised = !target.raised;
  ledger.update(target.uid,
                Object{{keys::amount, minorToStr(target.minor + (target.raised ? 100 : 0))}});
}

void putBackAmounts(Ledger& ledger, std::vector<EntryToEdit>& targets) {
  for (EntryToEdit& target : targets)
    if (target.raised) editAmount(ledger, target);
}

// Times redraw() after each edit(); the edit is timed apart. lookedAt() counts what the redraw
// read, after it, so that counting sorts or fills nothing the redraw should have done itself.
template <typename Edit, typename Redraw, typename Count>
void timeRedraws(benchmark::State& state, const std::string& name, Edit edit, Redraw redraw,
                 Count lookedAt, const std::vector<std::string>& baselines) {
  redraw();  // every cache filled, as on a screen already shown
  Timing timing, editing;
  LookedMean looked;
  for (auto _ : state) {
    const Stopwatch editWatch;
    edit();
    editing.add(editWatch);
    const Stopwatch redrawWatch;
    redraw();
    state.SetIterationTime(timing.add(redrawWatch));
    looked.add(lookedAt());
  }
  state.counters["edit_us"] = editing.wall.value() * 1e3;
  note(name + "_edit_us", editing.wall.value() * 1e3);
  report(state, name, timing, looked.value(), baselines);
}

void BM_PartiesListAfterCurrencyEdit(benchmark::State& state) {
  Ledger& khata = ledger();
  const std::string book = *khata.cur();
  bool dollars = false;
  const auto toggleCurrency = [&] {
    dollars = !dollars;  // the same decimals, so every balance stays as it was
    khata.update(book, Object{{keys::currency, dollars ? "USD" : "INR"}});
  };
  const auto lookedAt = [&] {
    Looked looked = partiesListWalk(khata);
    for (const Rec* party : khata.parties()) addRecomputed(khata, party->uid, looked);
    return looked;
  };
  timeRedraws(state, "parties_full", toggleCurrency, [&] { redrawPartiesList(khata); }, lookedAt,
              {});
  if (dollars) khata.update(book, Object{{keys::currency, "INR"}});
}
BENCHMARK(BM_PartiesListAfterCurrencyEdit)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A naive scan reads the whole store once per party or item, the same work for each; so it is
// timed over every tenth of them and scaled to all (the stock list's full scan takes a minute).
constexpr std::size_t kNaiveSample = 10;

std::vector<const Rec*> naiveSample(const std::vector<const Rec*>& all) {
  std::vector<const Rec*> sample;
  for (std::size_t i = 0; i < all.size(); i += kNaiveSample) sample.push_back(all[i]);
  return sample;
}

// Scaled to the whole list, and marked as measured on a sample.
void reportNaive(benchmark::State& state, const std::string& name, const Timing& timing,
                 const Looked& looked) {
  report(state, name, timing, looked);
  state.counters["sampled_1_in"] = double(kNaiveSample);
}

// For contrast: each party's balance from a scan of every record, as a store without indexes
// would do. It only sums the balance (no ordering, no overdue credit), so it is a floor under
// what a naive status costs.
void BM_PartiesListNaiveScan(benchmark::State& state) {
  const Ledger& khata = ledger();
  const std::vector<const Rec*> parties = khata.parties();
  const std::vector<const Rec*> sample = naiveSample(parties);
  const double scale = double(parties.size()) / double(sample.size());
  Timing timing;
  for (auto _ : state) {
    const Stopwatch scanning;
    std::int64_t shown = 0;
    for (const Rec* party : sample) {
      std::int64_t balance = 0;
      khata.forEach([&](const Rec& rec) {
        if (!live(rec, "entry")) return;
        const std::string* of = textField(rec, keys::party);
        if (!of || *of != party->uid) return;
        const std::string* type = textField(rec, keys::type);
        const std::int64_t amount = khata.amountOf(rec);
        if (type && *type == "gave") balance += amount;
        if (type && *type == "got") balance -= amount;
      });
      shown += balance;
    }
    benchmark::DoNotOptimize(shown);
    state.SetIterationTime(timing.add(scanning, scale));
  }
  const double n = double(parties.size());
  reportNaive(state, "parties_naive", timing, {.parties = n, .scanned = n * double(khata.size())});
}
BENCHMARK(BM_PartiesListNaiveScan)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PartiesListAfterEntryEdit(benchmark::State& state) {
  Ledger& khata = ledger();
  std::vector<EntryToEdit> targets = partyEntriesToEdit(khata);
  std::size_t next = 0;
  EntryToEdit* edited = nullptr;
  const auto edit = [&] {
    edited = &targets[next++ % targets.size()];
    editAmount(khata, *edited);
  };
  const auto lookedAt = [&] {
    Looked looked = partiesListWalk(khata);
    addRecomputed(khata, edited->party, looked);
    return looked;
  };
  timeRedraws(state, "parties_edit", edit, [&] { redrawPartiesList(khata); }, lookedAt,
              {"parties_full", "parties_naive"});
  putBackAmounts(khata, targets);
}
BENCHMARK(BM_PartiesListAfterEntryEdit)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- The stock list -------------------------------------------------------------------------

// What the stock list does on a redraw: every item with its stock on hand and low-stock mark,
// then the stock value.
void redrawStockList(Ledger& ledger) {
  double onHand = 0;
  int low = 0;
  for (const Rec* item : ledger.items()) {
    onHand += ledger.stockOnHand(item->uid);
    low += ledger.isLowStock(*item);
  }
  const std::int64_t value = ledger.stockValue();
  benchmark::DoNotOptimize(onHand);
  benchmark::DoNotOptimize(low);
  benchmark::DoNotOptimize(value);
}

// The bills of the current book and their lines, live ones; and the lines naming each item.
struct BillLines {
  double filed = 0;  // bills filed in the book, deleted ones too
  double live = 0;
  double lines = 0;
  std::map<std::string, double> perItem;
};

BillLines billLinesOf(const Ledger& ledger) {
  BillLines counted;
  counted.filed = filedInBook(ledger, "bill");
  ledger.forEach([&](const Rec& bill) {
    if (!live(bill, "bill") || bill.book != *ledger.cur()) return;
    ++counted.live;
    const Value* lines = bill.data.find(keys::lines);
    if (!lines || !lines->array()) return;
    for (const Value& line : *lines->array()) {
      ++counted.lines;
      if (const Object* fields = line.object()) ++counted.perItem[textOf(*fields, keys::item)];
    }
  });
  return counted;
}

// What one redraw reads: the items, walked by items() for the list and again for the stock
// value, and one cached figure per stockOnHand call (the list, the low-stock mark of items that
// have a low mark, the stock value). An item whose figure a change dropped is counted once
// more with its stock movements and the bill lines naming it.
Looked stockListWalk(Ledger& ledger, const BillLines& bills,
                     const std::set<std::string>& recomputed = {}) {
  Looked looked{.items = 2 * filedInBook(ledger, "item")};
  for (const Rec* item : ledger.items()) {
    looked.items += 2 + (numberOf(item->data, keys::low) > 0 ? 1 : 0);
    if (!recomputed.count(item->uid)) continue;
    const auto lines = bills.perItem.find(item->uid);
    looked.items += 1;
    looked.stockMoves += double(ledger.stockMoves(item->uid).size());
    looked.billLines += lines == bills.perItem.end() ? 0 : lines->second;
  }
  return looked;
}

// The items a bill's lines name: their stock figures are dropped when it is saved.
std::set<std::string> itemsOf(const Rec& bill) {
  std::set<std::string> items;
  if (const Value* lines = bill.data.find(keys::lines); lines && lines->array())
    for (const Value& line : *lines->array())
      if (const Object* fields = line.object()) items.insert(textOf(*fields, keys::item));
  return items;
}

// Saving a bill refiles that bill alone: its place in the listing and its own lines.
void addRefile(const Rec& bill, Looked& looked) {
  looked.bills += 1;
  looked.billLines += double(itemsOf(bill).size());
}

// A sale on credit to a party, partly paid: the bill writes two entries, "gave" and "got".
const Rec* partlyPaidCreditSale(Ledger& ledger, std::size_t skip) {
  for (const Rec* bill : ledger.bills(std::nullopt, "sale")) {
    const std::int64_t paid = toMinor(bill->data.find(keys::paid));
    if (bill->s(keys::party).empty() || paid <= 0 || bill->s(keys::due).empty()) continue;
    if (skip-- == 0) return bill;
  }
  return nullptr;
}

// The bill's data as the bill screen hands it to saveBill, with its first line's quantity
// raised by one.
Object withFirstLineRaised(const Object& bill) {
  Object data = bill;
  Value* lines = data.find(keys::lines);
  if (!lines || !lines->array() || lines->array()->empty()) return data;
  if (Object* line = lines->array()->front().object())
    line->set(keys::qty, formatDouble(numberOf(*line, keys::qty) + 1));
  return data;
}

// Edits of one bill that flip between its data as generated and the same with one more piece.
class BillEdits {
 public:
  BillEdits(Ledger& ledger, const Rec& bill)
      : ledger_(ledger),
        uid_(bill.uid),
        original_(bill.data),
        raised_(withFirstLineRaised(bill.data)) {}
  void saveNext() {
    isRaised_ = !isRaised_;
    ledger_.saveBill(isRaised_ ? raised_ : original_, uid_);
  }
  void putBack() {
    if (isRaised_) saveNext();
  }
  const std::string& uid() const { return uid_; }

 private:
  Ledger& ledger_;
  std::string uid_;
  Object original_, raised_;
  bool isRaised_ = false;
};

// Times the redraw after each save of an edited bill.
template <typename Redraw, typename Count>
void timeRedrawsAfterBillSaves(benchmark::State& state, const std::string& name, Redraw redraw,
                               Count lookedAt) {
  Ledger& khata = ledger();
  const Rec* bill = partlyPaidCreditSale(khata, 0);
  if (!bill) {
    state.SkipWithError("the shop has no partly paid credit sale");
    return;
  }
  BillEdits edits(khata, *bill);
  timeRedraws(
      state, name, [&] { edits.saveNext(); }, redraw, [&] { return lookedAt(*bill); }, {});
  edits.putBack();
}

// The bills list, newest first, right after a bill save: the book's listing is read as kept.
void BM_BillsListAfterBillSave(benchmark::State& state) {
  Ledger& khata = ledger();
  const BillLines bills = billLinesOf(khata);
  timeRedrawsAfterBillSaves(
      state, "bills_bill", [&] { benchmark::DoNotOptimize(khata.bills().size()); },
      [&](const Rec& saved) {
        Looked looked{.bills = bills.live};
        addRefile(saved, looked);
        return looked;
      });
}
BENCHMARK(BM_BillsListAfterBillSave)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For contrast: the same bills and lines read in place, once each, without copying a text,
// hashing or sorting: what a listing that re-read them all would cost at the least.
void BM_BillLinesReadInPlace(benchmark::State& state) {
  const Ledger& khata = ledger();
  std::vector<const Rec*> bills;
  khata.forEach([&](const Rec& rec) {
    if (live(rec, "bill") && rec.book == *khata.cur()) bills.push_back(&rec);
  });
  Timing timing;
  double lines = 0;
  for (auto _ : state) {
    const Stopwatch reading;
    std::size_t bytes = 0;
    lines = 0;
    for (const Rec* bill : bills) {
      for (const Key key : {keys::date, keys::no, keys::type})
        if (const std::string* text = textField(*bill, key)) bytes += text->size();
      const Value* billLines = bill->data.find(keys::lines);
      if (!billLines || !billLines->array()) continue;
      for (const Value& line : *billLines->array()) {
        const Object* fields = line.object();
        if (!fields) continue;
        ++lines;
        for (const Key key : {keys::item, keys::qty})
          if (const Value* v = fields->find(key); v && v->string()) bytes += v->string()->size();
      }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetIterationTime(timing.add(reading));
  }
  report(state, "bills_in_place", timing, {.bills = double(bills.size()), .billLines = lines});
}
BENCHMARK(BM_BillLinesReadInPlace)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StockListAfterBillSave(benchmark::State& state) {
  Ledger& khata = ledger();
  const BillLines bills = billLinesOf(khata);
  timeRedrawsAfterBillSaves(
      state, "stock_bill", [&] { redrawStockList(khata); },
      [&](const Rec& saved) {
        Looked looked = stockListWalk(khata, bills, itemsOf(saved));
        addRefile(saved, looked);
        return looked;
      });
}
BENCHMARK(BM_StockListAfterBillSave)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For contrast: each item's stock from a scan of every record (its stock movements and the
// lines of every bill of its book), as a store without indexes would do.
void BM_StockListNaiveScan(benchmark::State& state) {
  const Ledger& khata = ledger();
  const std::vector<const Rec*> items = khata.items();
  const std::vector<const Rec*> sample = naiveSample(items);
  const double scale = double(items.size()) / double(sample.size());
  const BillLines bills = billLinesOf(khata);
  Timing timing;
  for (auto _ : state) {
    const Stopwatch scanning;
    double shown = 0;
    for (const Rec* item : sample) {
      double onHand = numberOf(item->data, keys::opening);
      khata.forEach([&](const Rec& rec) {
        if (live(rec, "stock")) {
          const std::string* of = textField(rec, keys::item);
          if (of && *of == item->uid) onHand += numberOf(rec.data, keys::qty);
        } else if (live(rec, "bill") && rec.book == item->book) {
          const Value* lines = rec.data.find(keys::lines);
          if (!lines || !lines->array()) return;
          const std::string* type = textField(rec, keys::type);
          const double sign = !type || *type == "sale" ? -1 : 1;
          for (const Value& line : *lines->array()) {
            const Object* fields = line.object();
            const Value* of = fields ? fields->find(keys::item) : nullptr;
            if (of && of->string() && *of->string() == item->uid)
              onHand += sign * numberOf(*fields, keys::qty);
          }
        }
      });
      shown += onHand;
    }
    benchmark::DoNotOptimize(shown);
    state.SetIterationTime(timing.add(scanning, scale));
  }
  const double n = double(items.size());
  reportNaive(state, "stock_naive", timing,
              {.items = n, .billLines = n * bills.lines, .scanned = n * double(khata.size())});
}
BENCHMARK(BM_StockListNaiveScan)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StockListAfterEntryEdit(benchmark::State& state) {
  Ledger& khata = ledger();
  std::vector<EntryToEdit> targets = partyEntriesToEdit(khata);
  std::size_t next = 0;
  const BillLines bills = billLinesOf(khata);
  timeRedraws(
      state, "stock_entry", [&] { editAmount(khata, targets[next++ % targets.size()]); },
      [&] { redrawStockList(khata); }, [&] { return stockListWalk(khata, bills); },
      {"stock_bill", "stock_naive"});
  putBackAmounts(khata, targets);
}
BENCHMARK(BM_StockListAfterEntryEdit)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Saving a bill --------------------------------------------------------------------------

// Entries written for the bill, live ones: what its save wrote.
double entriesOfBill(const Ledger& ledger, const std::string& bill) {
  double count = 0;
  ledger.forEach([&](const Rec& rec) {
    const std::string* of = live(rec, "entry") ? textField(rec, keys::bill) : nullptr;
    count += of && *of == bill;
  });
  return count;
}

// A save reads the bill's lines for its totals, writes the bill, and writes its entries (new
// ones, or the ones already written for it, rewritten in place).
Looked billSave(const Object& data, double entries) {
  const Value* lines = data.find(keys::lines);
  return {.entries = entries,
          .bills = 1,
          .billLines = lines && lines->array() ? double(lines->array()->size()) : 0};
}

// A new three-line sale on credit: an existing one's data under the next number, dated today.
void BM_SaveBillNew(benchmark::State& state) {
  Ledger& khata = ledger();
  const Rec* model = partlyPaidCreditSale(khata, 1);
  if (!model) {
    state.SkipWithError("the shop has no partly paid credit sale");
    return;
  }
  Object data = model->data;
  data.set(keys::no, khata.nextNo("sale"));
  data.set(keys::date, ymd(khata.today()));
  Timing timing;
  double written = 0;
  for (auto _ : state) {
    const Stopwatch saving;
    const std::string uid = khata.saveBill(data);
    state.SetIterationTime(timing.add(saving));
    if (written == 0) written = entriesOfBill(khata, uid);
    khata.deleteRecord(uid);  // so every iteration saves into the same khata
  }
  state.counters["entries_written"] = written;
  report(state, "bill_new", timing, billSave(data, written));
}
BENCHMARK(BM_SaveBillNew)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// An edit of an existing bill: its data merged and both of its entries rewritten.
void BM_SaveBillEdit(benchmark::State& state) {
  Ledger& khata = ledger();
  const Rec* bill = partlyPaidCreditSale(khata, 2);
  if (!bill) {
    state.SkipWithError("the shop has no partly paid credit sale");
    return;
  }
  BillEdits edits(khata, *bill);
  const double existing = entriesOfBill(khata, edits.uid());
  const Object data = bill->data;
  Timing timing;
  for (auto _ : state) {
    const Stopwatch saving;
    edits.saveNext();
    state.SetIterationTime(timing.add(saving));
  }
  edits.putBack();
  state.counters["entries_rewritten"] = existing;
  report(state, "bill_edit", timing, billSave(data, existing));
}
BENCHMARK(BM_SaveBillEdit)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- Recurring rules ------------------------------------------------------------------------

struct RuleNext {
  std::string uid;
  Date next;
};

std::vector<RuleNext> rulesOf(const Ledger& ledger) {
  std::vector<RuleNext> rules;
  ledger.forEach([&](const Rec& rec) {
    if (!live(rec, "recurring")) return;
    if (const auto next = parseYmd(rec.data.find(keys::next))) rules.push_back({rec.uid, *next});
  });
  return rules;
}

// Entries written by rules after the given place in insertion order.
std::vector<std::string> ruleEntriesAfter(const Ledger& ledger, std::int64_t seq) {
  std::vector<std::string> uids;
  ledger.forEach([&](const Rec& rec) {
    if (rec.seq > seq && live(rec, "entry") && rec.data.contains(keys::rule))
      uids.push_back(rec.uid);
  });
  return uids;
}

std::int64_t lastSeq(const Ledger& ledger) {
  std::int64_t seq = 0;
  ledger.forEach([&](const Rec& rec) { seq = std::max(seq, rec.seq); });
  return seq;
}

void BM_RunRecurringYearOverdue(benchmark::State& state) {
  Ledger& khata = ledger();
  const std::vector<RuleNext> rules = rulesOf(khata);
  Timing timing;
  Mean written;
  for (auto _ : state) {
    for (const RuleNext& rule : rules)
      khata.update(rule.uid, Object{{keys::next, ymd(rule.next.plusDays(-365))}});
    const std::int64_t before = lastSeq(khata);
    const Stopwatch running;
    const int count = khata.runRecurring();
    state.SetIterationTime(timing.add(running));
    written.add(count);
    for (const std::string& uid : ruleEntriesAfter(khata, before)) khata.deleteRecord(uid);
  }
  for (const RuleNext& rule : rules) khata.update(rule.uid, Object{{keys::next, ymd(rule.next)}});
  state.counters["entries_written"] = written.value();
  state.counters["us_per_entry"] =
      written.value() > 0 ? timing.wall.value() * 1e3 / written.value() : 0;
  note("recurring_written", written.value());
  report(state, "recurring", timing, {.entries = written.value(), .rules = double(rules.size())});
}
BENCHMARK(BM_RunRecurringYearOverdue)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Summary --------------------------------------------------------------------------------

// "12.345 ms (12.301 CPU)", or "not run" when the benchmark was filtered out.
std::string timed(const std::string& name, double scale, const char* unit) {
  const auto wall = figure(name + "_ms");
  const auto cpu = figure(name + "_cpu_ms");
  if (!wall) return "not run";
  return format("%.3f ", *wall * scale) + unit + format(" (%.3f CPU)", cpu.value_or(0) * scale);
}

std::string records(const std::string& name) {
  const auto value = figure(name + "_records");
  return value ? format("%.0f", *value) : "";
}

// How many times the baseline the figure is: "2.5x", or "1/41" when below it.
std::string ratio(const std::string& of, const std::string& to) {
  const auto a = figure(of + "_ms"), b = figure(to + "_ms");
  if (!a || !b || *a <= 0 || *b <= 0) return "";
  const double r = *a / *b;
  return r >= 1 ? format("%.1fx", r) : format("1/%.0f", 1 / r);
}

void row(const std::string& what, const std::string& measured, const std::string& target,
         const std::string& looked, const std::string& baseline = "") {
  std::printf("%-40s %-30s %-9s %-12s %s\n", what.c_str(), measured.c_str(), target.c_str(),
              looked.c_str(), baseline.c_str());
}

void printSummary() {
  const auto& slot = shopSlot();
  if (!slot) return;
  const GeneratedShop& s = slot->generated;
  std::printf(
      "\nFive-year shop: %zu records: %d parties, %d entries + %d written by bills, %d bills, "
      "%d items, %d stock movements, %d rules; generated in %.0f ms\n",
      s.records(), s.parties, s.entries, s.billEntries, s.bills, s.items, s.stockMoves, s.rules,
      slot->generateSeconds * 1e3);
  std::printf("Times are wall clock, the calling thread's CPU time in brackets.\n\n");
  const std::string sampled = " (1 in " + std::to_string(kNaiveSample) + ", scaled)";
  row("Figure", "This run", "Target", "Records", "Against baselines of this run");
  row("Parties list after an entry edit", timed("parties_edit", 1, "ms"), "< 20 ms",
      records("parties_edit"),
      "full recompute " + ratio("parties_edit", "parties_full") + ", naive scan " +
          ratio("parties_edit", "parties_naive"));
  row("  full recompute (currency edit)", timed("parties_full", 1, "ms"), "",
      records("parties_full"));
  row("  naive per-party scan" + sampled, timed("parties_naive", 1, "ms"), "",
      records("parties_naive"));
  row("Stock list after an entry edit", timed("stock_entry", 1, "ms"), "< 20 ms",
      records("stock_entry"),
      "after a bill save " + ratio("stock_entry", "stock_bill") + ", naive scan " +
          ratio("stock_entry", "stock_naive"));
  row("Stock list after a bill save", timed("stock_bill", 1, "ms"), "< 20 ms",
      records("stock_bill"), "naive scan " + ratio("stock_bill", "stock_naive"));
  row("  the bills list after a bill save", timed("bills_bill", 1, "ms"), "", records("bills_bill"),
      "the bills list after a bill save");
  row("  reading those bills in place", timed("bills_in_place", 1, "ms"), "",
      records("bills_in_place"), "listing " + ratio("bills_bill", "bills_in_place"));
  row("  naive per-item scan" + sampled, timed("stock_naive", 1, "ms"), "", records("stock_naive"));
  row("saveBill, new three-line bill", timed("bill_new", 1e3, "us"), "< 1 ms", records("bill_new"));
  row("saveBill, edit with entry rewrite", timed("bill_edit", 1e3, "us"), "< 1 ms",
      records("bill_edit"));
  const auto written = figure("recurring_written");
  row("runRecurring, 20 rules a year overdue", timed("recurring", 1, "ms"), "< 10 ms",
      records("recurring"), written ? format("%.0f entries written", *written) : "");
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  // Dates in the records are local days; fix the zone as the tests do.
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vk::bench::printSummary();
  return 0;
}
