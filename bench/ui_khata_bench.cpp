// The khata screens over the five-year shop, on Qt's offscreen platform: the first paint of the
// parties list, one search keystroke to the redrawn list, opening the page of the party with
// the most entries (topped up to 5,000), and saving an entry as the entry sheet does to the
// redrawn list and party page. Everything runs on this one thread, the UI thread: its CPU time
// is the figure held against the 50 ms target, and each stands beside the core computation it
// needs (statuses, totals, entries, the running balance) measured alone in the same run. The
// parties list is measured over the shop's 800 parties and over a book of 10,000.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/base/files.h"
#include "core/i18n/i18n.h"
#include "core/khata/party_status.h"
#include "core/lock/app_lock.h"
#include "core/ports/scheduler.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "five_year_shop.h"
#include "screen_bench_main.h"
#include "ui/frame/services.h"
#include "ui/screens/parties_model.h"
#include "ui/screens/parties_screen.h"
#include "ui/screens/party_entries_model.h"
#include "ui/screens/party_screen.h"
#include "ui/theme/theme.h"

namespace vk::bench {
namespace {

constexpr int kBigBookParties = 10'000;
constexpr int kPartyEntries = 5'000;
// The page's size in a 1280 × 800 window: less the rail and the title bar.
constexpr int kPageWidth = 1176;
constexpr int kPageHeight = 740;

// --- The figures of this run, printed after the table beside their targets ------------------

// --- The shop: the five-year book, and a second book of 10,000 parties -----------------------

struct Shop {
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};  // in memory: nothing is saved
  Translator translator;
  AppLock lock{clock, nullptr};
  ui::Services services{ledger, lock, translator, clock};
  std::string shopBook;
  std::string bigBook;
  std::string busiest;  // of the shop's book
  std::size_t entries = 0;
  QWidget host;  // the window the pages are shown in
};

// A book of many parties, each with a handful of entries spread over two years.
void addBigBook(Shop& s) {
  s.bigBook = s.ledger.addBook("Wholesale market", {}, "INR", "business");
  s.ledger.selectBook(s.bigBook);
  std::mt19937_64 random(FiveYearShop::kSeed);
  for (int i = 0; i < kBigBookParties; ++i) {
    const std::string party = s.ledger
                                  ._put("party", s.bigBook,
                                        {{keys::name, "Customer " + std::to_string(i + 1)},
                                         {keys::phone, std::to_string(9'000'000'000LL + i)},
                                         {keys::type, i % 9 ? "customer" : "supplier"},
                                         {"limit", i % 5 ? "" : "20000"}})
                                  .uid;
    const int count = 1 + int(random() % 8);
    for (int e = 0; e < count; ++e) {
      const Date date = kLastDay.plusDays(-std::int32_t(random() % 730));
      s.ledger._put("entry", s.bigBook,
                    {{keys::party, party},
                     {keys::type, random() % 3 ? "gave" : "got"},
                     {keys::amount, std::to_string(100 + random() % 9'000) + ".00"},
                     {keys::date, ymd(date)}});
    }
  }
  s.ledger._changed(false);
}

// Made on first use; ends before the application object does.
std::unique_ptr<Shop>& shopSlot() {
  static std::unique_ptr<Shop> instance;
  return instance;
}

Shop& shop() {
  std::unique_ptr<Shop>& instance = shopSlot();
  if (instance) return *instance;
  instance = std::make_unique<Shop>();
  Shop& s = *instance;
  s.translator.init(readFile(VANTRO_SOURCE_DIR "/assets/i18n.json").value_or(""), nullptr);
  setActiveTranslator(&s.translator);
  s.shopBook = generateFiveYearShop(s.ledger, kLastDay).bookUid;
  // The party with the most entries, topped up to the size the page must stay smooth at.
  std::size_t most = 0;
  for (const Rec* party : s.ledger.parties()) {
    const std::size_t count = s.ledger.entriesOf(party->uid).size();
    if (count > most) most = count, s.busiest = party->uid;
  }
  const char* notes[] = {"Rice and dal", "", "Oil and sugar", "UPI payment", "Soap, tea"};
  for (std::size_t i = most; i < kPartyEntries; ++i)
    s.ledger.addEntry(std::int64_t(10'000 + 137 * (i % 50)), notes[i % 5], s.busiest,
                      i % 3 ? "gave" : "got",
                      {.date = kLastDay.plusDays(-std::int32_t(i % 1'500))});
  s.entries = s.ledger.entriesOf(s.busiest).size();
  addBigBook(s);
  s.ledger.selectBook(s.shopBook);

  s.host.setLayout(new QVBoxLayout);
  s.host.layout()->setContentsMargins(0, 0, 0, 0);
  s.host.resize(kPageWidth, kPageHeight);
  s.host.show();
  return s;
}

void useBook(Shop& s, bool big) {
  const std::string& book = big ? s.bigBook : s.shopBook;
  if (s.ledger.cur() != book) s.ledger.selectBook(book);
}

// A change of the book's currency (to the same one) drops every cached status, as after a load.
void dropStatuses(Shop& s) {
  s.ledger.update(*s.ledger.cur(), {{keys::currency, "INR"}});
}

// The page in the window, laid out and painted whole.
void paint(Shop& s) {
  QCoreApplication::sendPostedEvents();
  const QPixmap picture = s.host.grab();
  benchmark::DoNotOptimize(picture.cacheKey());
}

template <typename Page>
Page* hosted(Shop& s, Page* page) {
  s.host.layout()->addWidget(page);
  return page;
}

const char* bookLabel(bool big) {
  return big ? "parties:10000" : "parties:800";
}

// --- What the core computes for these screens, alone ------------------------------------------

// Every party's status, the totals and today's collection: what the list needs from the store.
void partiesCore(Ledger& ledger) {
  std::int64_t sum = 0;
  for (const Rec* party : ledger.parties()) sum += ledger.status(party->uid).balance;
  const KhataTotals totals = ledger.totals();
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(totals);
  benchmark::DoNotOptimize(ledger.collected(ledger.today(), ledger.today()));
}

void BM_PartiesCore(benchmark::State& state) {
  Shop& s = shop();
  const bool big = state.range(0) != 0;
  const bool cold = state.range(1) != 0;
  useBook(s, big);
  partiesCore(s.ledger);  // cached from here on, unless dropped
  Timing timing;
  for (auto _ : state) {
    if (cold) dropStatuses(s);
    const Stopwatch working;
    partiesCore(s.ledger);
    state.SetIterationTime(timing.add(working));
  }
  state.SetLabel(bookLabel(big));
  note(state, std::string("parties_core_") + (cold ? "cold_" : "warm_") + (big ? "big" : "shop"),
       timing);
}
BENCHMARK(BM_PartiesCore)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"big", "cold"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The party's entries, its status and the running-balance walk the page lists.
void partyCore(Shop& s) {
  const auto& entries = s.ledger.entriesOf(s.busiest);
  std::int64_t running = 0;
  for (const Rec* entry : entries)
    running +=
        entry->s(keys::type) == "gave" ? s.ledger.amountOf(*entry) : -s.ledger.amountOf(*entry);
  benchmark::DoNotOptimize(running);
  benchmark::DoNotOptimize(s.ledger.status(s.busiest));
  benchmark::DoNotOptimize(s.ledger.recurringRules(s.shopBook).size());
}

void BM_PartyCore(benchmark::State& state) {
  Shop& s = shop();
  useBook(s, false);
  partyCore(s);
  Timing timing;
  for (auto _ : state) {
    const Stopwatch working;
    partyCore(s);
    state.SetIterationTime(timing.add(working));
  }
  state.counters["entries"] = double(s.entries);
  note(state, "party_core", timing);
}
BENCHMARK(BM_PartyCore)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// Saving an entry as the sheet does, and what the two screens then ask of the store.
void BM_SaveEntryCore(benchmark::State& state) {
  Shop& s = shop();
  useBook(s, false);
  Timing timing;
  int i = 0;
  for (auto _ : state) {
    const Stopwatch working;
    s.ledger.addEntry(10'000 + 100 * (i % 7), "Sugar", s.busiest, i % 2 ? "got" : "gave");
    partyCore(s);
    partiesCore(s.ledger);
    state.SetIterationTime(timing.add(working));
    ++i;
  }
  note(state, "save_core", timing);
}
BENCHMARK(BM_SaveEntryCore)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- The screens ---------------------------------------------------------------------------------

void BM_PartiesFirstPaint(benchmark::State& state) {
  Shop& s = shop();
  const bool big = state.range(0) != 0;
  const bool cold = state.range(1) != 0;
  useBook(s, big);
  partiesCore(s.ledger);  // cached from here on, unless dropped
  Timing timing;
  for (auto _ : state) {
    if (cold) dropStatuses(s);
    const Stopwatch painting;
    auto* page = hosted(s, new ui::PartiesScreen(s.services));
    paint(s);
    state.SetIterationTime(timing.add(painting));
    delete page;
  }
  state.SetLabel(bookLabel(big));
  note(state, std::string("parties_paint_") + (cold ? "cold_" : "warm_") + (big ? "big" : "shop"),
       timing);
}
BENCHMARK(BM_PartiesFirstPaint)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"big", "cold"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
  Shop& s = shop();
  const bool big = state.range(0) != 0;
  useBook(s, big);
  auto page = std::unique_ptr<ui::PartiesScreen>(hosted(s, new ui::PartiesScreen(s.services)));
  QLineEdit* search = page->searchField();
  search->setText(QStringLiteral("r"));
  paint(s);
  Timing timing;
  int i = 0;
  for (auto _ : state) {
    const Stopwatch typing;
    // One key: a letter typed, or taken back.
    if (i++ % 2)
      search->backspace();
    else
      search->insert(QStringLiteral("a"));
    paint(s);
    state.SetIterationTime(timing.add(typing));
  }
  state.SetLabel(bookLabel(big));
  state.counters["shown"] = page->model()->rowCount();
  note(state, std::string("search_") + (big ? "big" : "shop"), timing);
}
BENCHMARK(BM_SearchKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("big")
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same keystroke's search, filter and sort alone, over figures already read.
void BM_SearchSelectOnly(benchmark::State& state) {
  Shop& s = shop();
  const bool big = state.range(0) != 0;
  useBook(s, big);
  ui::PartiesModel model(s.ledger);
  model.reload();
  Timing timing;
  int i = 0;
  for (auto _ : state) {
    ui::PartyQuery query = model.query();
    query.search = i++ % 2 ? QStringLiteral("r") : QStringLiteral("ra");
    const Stopwatch selecting;
    model.setQuery(query);
    state.SetIterationTime(timing.add(selecting));
  }
  state.SetLabel(bookLabel(big));
  note(state, std::string("search_select_") + (big ? "big" : "shop"), timing);
}
BENCHMARK(BM_SearchSelectOnly)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("big")
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpenPartyPage(benchmark::State& state) {
  Shop& s = shop();
  useBook(s, false);
  partyCore(s);
  Timing timing;
  for (auto _ : state) {
    const Stopwatch opening;
    auto* page = hosted(s, new ui::PartyScreen(s.services, s.busiest));
    paint(s);
    state.SetIterationTime(timing.add(opening));
    delete page;
  }
  state.counters["entries"] = double(s.ledger.entriesOf(s.busiest).size());
  note(state, "open_party", timing);
}
BENCHMARK(BM_OpenPartyPage)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// An entry saved while the party's page is shown over the parties list: both redraw from the
// store's notification, and both are painted.
void BM_SaveEntryRedraw(benchmark::State& state) {
  Shop& s = shop();
  useBook(s, false);
  auto list = std::unique_ptr<ui::PartiesScreen>(hosted(s, new ui::PartiesScreen(s.services)));
  auto page =
      std::unique_ptr<ui::PartyScreen>(hosted(s, new ui::PartyScreen(s.services, s.busiest)));
  paint(s);
  Timing timing;
  int i = 0;
  for (auto _ : state) {
    const Stopwatch saving;
    s.ledger.addEntry(10'000 + 100 * (i % 7), "Sugar", s.busiest, i % 2 ? "got" : "gave");
    paint(s);
    state.SetIterationTime(timing.add(saving));
    ++i;
  }
  state.counters["entries"] = double(page->entries()->entryCount());
  note(state, "save_redraw", timing);
}
BENCHMARK(BM_SaveEntryRedraw)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- The summary --------------------------------------------------------------------------------

std::string ms(const std::string& name) {
  const auto wall = figure(name + "_ms");
  const auto cpu = figure(name + "_cpu_ms");
  if (!wall || !cpu) return "-";
  return format("%.1f", *cpu) + " ms (" + format("%.0f", *wall) + ")";
}

// The screens' own share: the action's CPU time less that of the core work alone.
std::string share(const std::string& action, const std::string& core) {
  const auto total = figure(action + "_cpu_ms");
  const auto part = core.empty() ? std::optional<double>(0) : figure(core + "_cpu_ms");
  if (!total || !part) return "-";
  return format("%.1f ms", std::max(0.0, *total - *part));
}

void row(const std::string& what, const std::string& ui, const std::string& core,
         const std::string& own, const std::string& coreWork) {
  std::printf("%-46s %-18s %-18s %-10s %s\n", what.c_str(), ui.c_str(), core.c_str(), own.c_str(),
              coreWork.c_str());
}

void action(const std::string& what, const std::string& name, const std::string& core,
            const std::string& coreWork) {
  row(what, ms(name), core.empty() ? "none" : ms(core), share(name, core), coreWork);
}

void printSummary() {
  std::printf(
      "\nCPU time of the UI thread per action, wall time in brackets (a busy machine stretches\n"
      "wall time far more). Target: under 50 ms. \"Core\" is the store's part of the same\n"
      "work measured alone in this run; \"screens\" is the rest: models, widgets, layout, "
      "paint.\n\n");
  row("Action", "UI thread", "core alone", "screens", "core work");
  for (const char* book : {"shop", "big"}) {
    const std::string b = book;
    const std::string parties = b == "shop" ? "800 parties" : "10,000 parties";
    const std::string statuses = "statuses, totals, collected today";
    action("Parties list, first paint, " + parties, "parties_paint_warm_" + b,
           "parties_core_warm_" + b, statuses + " (cached statuses)");
    action("  the same after a load (statuses cold)", "parties_paint_cold_" + b,
           "parties_core_cold_" + b, statuses + " (computed)");
    action("Search keystroke to the redrawn list, " + parties, "search_" + b, "",
           "none (of the screens' share, the model's search and sort: " + ms("search_select_" + b) +
               ")");
  }
  action("Busiest party's page (" + std::to_string(shop().entries) + " entries)", "open_party",
         "party_core", "entries, status, running-balance walk");
  action("Saving an entry: list and page redrawn", "save_redraw", "save_core",
         "addEntry, then what both screens read");
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  return vk::bench::runScreenBenchmarks(argc, argv, vk::bench::printSummary,
                                        [] { vk::bench::shopSlot().reset(); });
}
