// The Cashbook tab and the entry sheet over the five-year shop: redrawing the tab for a day,
// and saving a cash entry from the sheet until the tab has redrawn, each beside the core work
// it cannot do without, measured in the same run (the book's cash entries with the day's cash
// in hand; writing the entry).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/i18n/i18n.h"
#include "core/lock/app_lock.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "five_year_shop.h"
#include "screen_bench_main.h"
#include "ui/frame/frame.h"
#include "ui/frame/overlay.h"
#include "ui/frame/services.h"
#include "ui/screens/cashbook_screen.h"
#include "ui/screens/entry_sheet.h"
#include "ui/theme/theme.h"

namespace vk::bench {
namespace {

// --- Figures for the summary ----------------------------------------------------------------

// --- The shop in a window ---------------------------------------------------------------------

struct Shop {
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};
  Translator translator;
  AppLock lock{clock, nullptr};
  ui::Services services{ledger, lock, translator, clock};
  std::unique_ptr<ui::Frame> frame;
  ui::CashbookScreen* cashbook = nullptr;
  std::size_t cashEntries = 0;
  double generateSeconds = 0;

  Shop() {
    setActiveTranslator(&translator);
    ui::applyTheme(*qApp);
    ui::setReducedMotion(true);
    const Stopwatch watch;
    generateFiveYearShop(ledger, kLastDay);
    generateSeconds = watch.seconds();
    cashEntries = ledger.cashEntries().size();
    cashbook = new ui::CashbookScreen(services);
    frame = std::make_unique<ui::Frame>(cashbook);
    frame->resize(1280, 800);
    frame->show();
    QCoreApplication::processEvents();
  }
};

Shop& shop() {
  static Shop instance;
  return instance;
}

// The tab drawn again, as the window would show it after a change.
void redraw(Shop& s) {
  QCoreApplication::sendPostedEvents();
  s.frame->repaint();
}

// --- Benchmarks -----------------------------------------------------------------------------

// The Cashbook tab redrawn for the shop's last day: the day's entries, the figures and the
// month's spending worked out again, the lists reset, the window painted.
void BM_CashbookRedraw(benchmark::State& state) {
  Shop& s = shop();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    s.cashbook->showDay(kLastDay);
    redraw(s);
    state.SetIterationTime(timing.add(watch));
  }
  note(state, "redraw", timing);
  state.counters["cash_entries"] = double(s.cashEntries);
}
BENCHMARK(BM_CashbookRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

// Baseline: what the tab needs from the store, no more: the book's cash entries in order and the
// cash in hand at the end of the day.
void BM_CashbookCore(benchmark::State& state) {
  Shop& s = shop();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    const auto cash = s.ledger.cashEntries();
    benchmark::DoNotOptimize(s.ledger.cashBalance(kLastDay, cash));
    state.SetIterationTime(timing.add(watch));
  }
  note(state, "core", timing);
}
BENCHMARK(BM_CashbookCore)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Cash out" typed into the sheet and saved, until the tab behind it has redrawn. The entry is
// deleted again between iterations, outside the measurement.
void BM_SaveFromSheet(benchmark::State& state) {
  Shop& s = shop();
  Timing timing;
  for (auto _ : state) {
    ui::showEntrySheet(s.frame.get(), s.services, {"out", std::nullopt, std::nullopt});
    QWidget* sheet = s.frame->topOverlay();
    sheet->findChild<QLineEdit*>(QStringLiteral("amountField"))->setText(QStringLiteral("150"));
    auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("saveButton"));
    redraw(s);
    const Stopwatch watch;
    save->click();
    redraw(s);
    state.SetIterationTime(timing.add(watch));
    const auto cash = s.ledger.cashEntries();
    s.ledger.deleteRecord(cash.back()->uid);
    redraw(s);
  }
  note(state, "save", timing);
}
BENCHMARK(BM_SaveFromSheet)->UseManualTime()->Unit(benchmark::kMillisecond);

// Baseline: the same entry written straight into the store, with the tab's redraw not counted.
void BM_AddEntryCore(benchmark::State& state) {
  Shop& s = shop();
  Timing timing;
  // The tab follows the store; for the baseline nothing may listen.
  s.cashbook->hide();
  for (auto _ : state) {
    const Stopwatch watch;
    const std::string uid = s.ledger.addEntry(15000, "", std::nullopt, "out");
    state.SetIterationTime(timing.add(watch));
    s.ledger.deleteRecord(uid);
  }
  s.cashbook->show();
  note(state, "add", timing);
}
BENCHMARK(BM_AddEntryCore)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Summary ---------------------------------------------------------------------------------

std::string timedText(const std::string& name) {
  const auto wall = figure(name + "_ms"), cpu = figure(name + "_cpu_ms");
  if (!wall) return "not run";
  return format("%.3f ms", *wall) + format(" (%.3f CPU)", cpu.value_or(0));
}

void row(const std::string& what, const std::string& measured, const std::string& target) {
  std::printf("%-48s %-28s %s\n", what.c_str(), measured.c_str(), target.c_str());
}

void printSummary() {
  if (figures().empty()) return;
  const Shop& s = shop();
  std::printf("\nFive-year shop: %zu cash entries in the book; generated in %.0f ms\n",
              s.cashEntries, s.generateSeconds * 1e3);
  std::printf("Times are wall clock, the calling thread's CPU time in brackets.\n\n");
  row("Figure", "This run", "Target");
  row("Cashbook tab redrawn for a day", timedText("redraw"), "< 50 ms");
  row("  core: cash entries and cash in hand", timedText("core"), "");
  row("Cash entry saved from the sheet, tab redrawn", timedText("save"), "< 50 ms");
  row("  core: the entry written", timedText("add"), "");
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  return vk::bench::runScreenBenchmarks(argc, argv, vk::bench::printSummary, [] {});
}
