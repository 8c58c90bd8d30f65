// The stock screens over the five-year shop (1,500 items, 36,000 bills), as a shopkeeper uses
// them: the list redrawn after a change in the store, a keystroke in its search, an item's sheet
// opened, and a stock-in saved while list and sheet show. Each UI figure stands beside the core
// work it needs, measured in the same run: the stock figures of every item, or the reading of
// the book's bills for one item. A summary with the targets follows the table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/i18n/i18n.h"
#include "core/lock/app_lock.h"
#include "core/ports/scheduler.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "five_year_shop.h"
#include "screen_bench_main.h"
#include "ui/frame/frame.h"
#include "ui/frame/services.h"
#include "ui/screens/item_sheet.h"
#include "ui/screens/stock_list.h"
#include "ui/screens/stock_list_model.h"
#include "ui/theme/theme.h"
#include "ui/widgets/list_view.h"

namespace vk::bench {
namespace {

// Notes the figure for the summary and, for each baseline already measured, how many times
// slower than it the screen's work is.
void report(benchmark::State& state, const std::string& name, const Timing& timing,
            const std::vector<std::string>& baselines = {}) {
  state.counters["cpu_ms"] = timing.cpu.value();
  figures()[name] = timing.wall.value();
  figures()[name + "_cpu"] = timing.cpu.value();
  for (const std::string& baseline : baselines)
    if (const auto found = figures().find(baseline); found != figures().end() && found->second > 0)
      state.counters["times_" + baseline] = timing.wall.value() / found->second;
}

// The shop, the services a screen takes, and the window: the stock list pushed on a frame of
// 1280 x 800, shown on the offscreen platform.
struct Shop {
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};
  AppLock lock{clock, nullptr};
  Translator translator;
  ui::Services services{ledger, lock, translator, clock};
  std::unique_ptr<ui::Frame> frame;
  ui::StockScreen* screen = nullptr;
  std::string busiestItem;  // the item most bill lines name
  double busiestLines = 0;

  Shop() {
    generateFiveYearShop(ledger, kLastDay);
    findBusiestItem();
    frame = std::make_unique<ui::Frame>(new QWidget);
    frame->resize(1280, 800);
    frame->show();
    screen = new ui::StockScreen(services);
    frame->push(screen);
    QCoreApplication::processEvents();
  }

  void findBusiestItem() {
    std::map<std::string, double> lines;
    for (const Rec* bill : ledger.bills())
      if (const Value* list = bill->data.find(keys::lines); list && list->array())
        for (const Value& line : *list->array())
          if (const Object* fields = line.object()) ++lines[textOf(*fields, keys::item)];
    for (const auto& [item, count] : lines)
      if (!item.empty() && count > busiestLines) {
        busiestItem = item;
        busiestLines = count;
      }
  }

  // Paints what the change left to paint, as the event loop would next: the regions the widgets
  // marked, not the whole window.
  void paint() { QCoreApplication::processEvents(); }
  // Closes a sheet and deletes it at once. Without a running event loop deleteLater would keep
  // it, and every sheet ever opened would go on following the store.
  static void close(ui::ItemSheet* sheet) {
    sheet->dismissNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// Made on first use, and gone before the application object (its widgets need it).
std::unique_ptr<Shop>& shopSlot() {
  static std::unique_ptr<Shop> slot;
  return slot;
}

Shop& shop() {
  if (!shopSlot()) shopSlot() = std::make_unique<Shop>();
  return *shopSlot();
}

// --- The list -----------------------------------------------------------------------------

// Baseline: the stock figures a redraw needs from the core, with warm caches: the items, each
// one's stock on hand and low-stock mark, the stock value.
void BM_StockFiguresCore(benchmark::State& state) {
  Ledger& ledger = shop().ledger;
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    double onHand = 0;
    int low = 0;
    for (const Rec* item : ledger.items()) {
      onHand += ledger.stockOnHand(item->uid);
      low += ledger.isLowStock(*item);
    }
    benchmark::DoNotOptimize(onHand + low + double(ledger.stockValue()));
    state.SetIterationTime(timing.add(watch));
  }
  report(state, "core_figures", timing);
}
BENCHMARK(BM_StockFiguresCore)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The list after a change in the store (one that moves no stock, so the figures stay cached):
// the notification, the rows and the summary read again, and the window painted.
void BM_StockListRedraw(benchmark::State& state) {
  Shop& s = shop();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    s.ledger._changed(false);
    s.paint();
    state.SetIterationTime(timing.add(watch));
  }
  state.counters["rows"] = s.screen->model()->rowCount();
  report(state, "list_redraw", timing, {"core_figures"});
}
BENCHMARK(BM_StockListRedraw)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// One keystroke in the search field: the 1,500 rows filtered and the window painted.
void BM_SearchKeystroke(benchmark::State& state) {
  Shop& s = shop();
  QLineEdit* search = s.screen->searchField();
  const QString name = s.screen->model()->index(700, 0).data(Qt::DisplayRole).toString();
  const QString shorter = name.left(2);
  const QString longer = name.left(3);
  Timing timing;
  bool grow = true;
  for (auto _ : state) {
    const Stopwatch watch;
    search->setText(grow ? longer : shorter);
    s.paint();
    state.SetIterationTime(timing.add(watch));
    grow = !grow;
  }
  state.counters["rows_shown"] = s.screen->model()->rowCount();
  search->clear();
  report(state, "keystroke", timing, {"core_figures"});
}
BENCHMARK(BM_SearchKeystroke)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- The item sheet -----------------------------------------------------------------------

// Baseline: what the sheet must read from the core for one item: its stock on hand, its stock
// movements, and the book's bills in their order, line by line, for those naming it.
void BM_ItemReadsCore(benchmark::State& state) {
  Shop& s = shop();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    double found = s.ledger.stockOnHand(s.busiestItem);
    found += double(s.ledger.stockMoves(s.busiestItem).size());
    for (const Rec* bill : s.ledger.bills())
      if (const Value* list = bill->data.find(keys::lines); list && list->array())
        for (const Value& line : *list->array())
          if (const Object* fields = line.object())
            if (const Value* item = fields->find(keys::item);
                item && item->string() && *item->string() == s.busiestItem)
              found += 1;
    benchmark::DoNotOptimize(found);
    state.SetIterationTime(timing.add(watch));
  }
  report(state, "core_item_reads", timing);
}
BENCHMARK(BM_ItemReadsCore)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sheet of the item most bills name, opened and painted (closed again outside the time).
void BM_OpenItemSheet(benchmark::State& state) {
  Shop& s = shop();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    ui::ItemSheet* sheet = ui::showItemSheet(s.screen, s.services, s.busiestItem);
    s.paint();
    state.SetIterationTime(timing.add(watch));
    Shop::close(sheet);
  }
  state.counters["movements"] = double(ui::itemMovements(s.ledger, s.busiestItem).size());
  state.counters["bill_lines"] = s.busiestLines;
  report(state, "open_sheet", timing, {"core_item_reads"});
}
BENCHMARK(BM_OpenItemSheet)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// A stock-in saved while the list and that sheet show: the movement written, both redrawn
// from the notification and painted. The movement is deleted again outside the time.
void BM_StockInWithSheetOpen(benchmark::State& state) {
  Shop& s = shop();
  ui::ItemSheet* sheet = ui::showItemSheet(s.screen, s.services, s.busiestItem);
  s.paint();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    const std::string move = s.ledger.adjustStock(s.busiestItem, "count", 1);
    s.paint();
    state.SetIterationTime(timing.add(watch));
    s.ledger.deleteRecord(move);
  }
  Shop::close(sheet);
  report(state, "stock_in", timing, {"core_figures", "core_item_reads"});
}
BENCHMARK(BM_StockInWithSheetOpen)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

void printSummary() {
  const auto& f = figures();
  auto value = [&](const std::string& name) {
    const auto found = f.find(name);
    return found == f.end() ? 0.0 : found->second;
  };
  std::printf("\nStock screens over the five-year shop (wall ms, thread CPU ms in brackets)\n");
  const struct {
    const char* name;
    const char* what;
    double target;
    const char* baseline;
  } rows[] = {
      {"list_redraw", "list redrawn after a store change", 50, "core_figures"},
      {"keystroke", "search keystroke", 16, "core_figures"},
      {"open_sheet", "item sheet opened (busiest item)", 50, "core_item_reads"},
      {"stock_in", "stock in saved, list and sheet redrawn", 50, "core_item_reads"},
  };
  for (const auto& row : rows)
    std::printf("  %-42s %8.2f (%6.2f)  target < %3.0f  core work %6.2f ms\n", row.what,
                value(row.name), value(std::string(row.name) + "_cpu"), row.target,
                value(row.baseline));
  std::fflush(stdout);
}

}  // namespace vk::bench

int main(int argc, char** argv) {
  return vk::bench::runScreenBenchmarks(argc, argv, vk::bench::printSummary,
                                        [] { vk::bench::shopSlot().reset(); });
}
