// The GST desk over the five-year shop made five times as busy (about 3,000 bills a month),
// offscreen: opening the desk on the month being filed, and moving to the month before. Each
// figure gives the window thread's time (wall clock, and the thread's own CPU, which is what
// holds up the window: the month is worked out on a worker meanwhile) beside the time until the
// month shows, and beside the core GSTR-1 builder's own time for the same month in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/gst/gstr1.h"
#include "core/i18n/i18n.h"
#include "core/lock/app_lock.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "five_year_shop.h"
#include "screen_bench_main.h"
#include "ui/frame/frame.h"
#include "ui/frame/services.h"
#include "ui/screens/gst_desk_page.h"
#include "ui/screens/gst_month.h"
#include "ui/theme/theme.h"

namespace vk::bench {
namespace {

constexpr int kScale = 5;

struct Shop {
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};
  AppLock lock{clock, nullptr};
  Translator translator;
  ui::Services services{ledger, lock, translator, clock};
  ui::Frame* frame = nullptr;
  std::unique_ptr<QWidget> window;
  GeneratedShop generated;
  ui::GstMonthKey month;
  int monthBills = 0;

  Shop() {
    ledger.load();
    generated = generateFiveYearShop(ledger, kLastDay, kScale);
    month = ui::deskStartMonth(ledger.today());
    const std::string prefix = ui::monthText(month) + "-";
    for (const Rec* bill : ledger.bills())
      if (bill->s("date").starts_with(prefix)) ++monthBills;
    ui::setReducedMotion(true);
    frame = new ui::Frame(new QWidget);
    window.reset(frame);
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
  }

  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Lets the event loop run until the desk shows its month: the worker's result arrives as an
  // event, and the loop sleeps while it waits.
  static void untilShown(ui::GstDeskPage* desk) {
    while (desk->busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    desk->repaint();
    QApplication::processEvents();
  }
};

Shop& shop() {
  static Shop instance;
  return instance;
}

// The desk pushed and drawn: what the window thread does before the user sees the page (with
// its busy ring), then the wait until the month's figures show.
void BM_OpenDesk(benchmark::State& state) {
  Shop& s = shop();
  Timing firstFrame, shown;
  for (auto _ : state) {
    const Stopwatch watch;
    auto* desk = new ui::GstDeskPage(s.services);
    s.frame->push(desk);
    desk->repaint();
    QApplication::processEvents();
    firstFrame.add(watch);
    Shop::untilShown(desk);
    state.SetIterationTime(shown.add(watch));
    s.frame->pop();
    Shop::settle();
  }
  note(state, "open_first_frame", firstFrame);
  note(state, "open_shown", shown);
  state.counters["month_bills"] = s.monthBills;
}
BENCHMARK(BM_OpenDesk)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The arrow to the month before (and back, untimed).
void BM_PreviousMonth(benchmark::State& state) {
  Shop& s = shop();
  auto* desk = new ui::GstDeskPage(s.services);
  s.frame->push(desk);
  Shop::untilShown(desk);
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    desk->showMonth(ui::shiftMonth(s.month, -1));
    Shop::untilShown(desk);
    state.SetIterationTime(timing.add(watch));
    desk->showMonth(s.month);
    Shop::untilShown(desk);
  }
  s.frame->pop();
  Shop::settle();
  note(state, "previous_month", timing);
}
BENCHMARK(BM_PreviousMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The core builder alone over the live store: the GSTR-1 of the month, as `vantro-cli gstr1`
// makes it.
void BM_Gstr1Builder(benchmark::State& state) {
  Shop& s = shop();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    benchmark::DoNotOptimize(
        gstr1(s.ledger, s.ledger.cur().value_or(""), s.month.year, s.month.month, true));
    state.SetIterationTime(timing.add(watch));
  }
  note(state, "gstr1_core", timing);
}
BENCHMARK(BM_Gstr1Builder)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The desk's whole month on one thread: the copy (window thread) and the worker's part (the
// GSTR-1, both lists with their problems, and the three files).
void BM_DeskMonthWork(benchmark::State& state) {
  Shop& s = shop();
  Timing copy, whole;
  for (auto _ : state) {
    const Stopwatch watch;
    ui::GstMonthInput input = ui::copyMonthInput(s.ledger, s.month, true);
    copy.add(watch);
    benchmark::DoNotOptimize(ui::workOutMonth(std::move(input)));
    state.SetIterationTime(whole.add(watch));
  }
  note(state, "month_copy", copy);
  note(state, "month_work", whole);
}
BENCHMARK(BM_DeskMonthWork)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

std::string timedText(const std::string& name) {
  const auto wall = figure(name + "_ms"), cpu = figure(name + "_cpu_ms");
  if (!wall) return "not run";
  return format("%.1f ms", *wall) + format(" (%.1f CPU)", cpu.value_or(0));
}

void printSummary() {
  if (figures().empty()) return;
  const Shop& s = shop();
  std::printf(
      "\nFive-year shop x%d: %d bills, %d parties; %s has %d bills. Window 1280 x 800, "
      "offscreen.\nWall clock, the measuring thread's CPU in brackets.\n\n",
      kScale, s.generated.bills, s.generated.parties, ui::monthText(s.month).c_str(), s.monthBills);
  std::printf("%-52s %-24s %s\n", "What", "This run", "Target");
  std::printf("%-52s %-24s %s\n", "Open the desk: window thread to the first frame",
              timedText("open_first_frame").c_str(), "< 200 ms");
  std::printf("%-52s %-24s %s\n", "Open the desk: until the month shows (worker)",
              timedText("open_shown").c_str(), "off-thread, busy ring");
  std::printf("%-52s %-24s %s\n", "Previous month: until it shows (worker)",
              timedText("previous_month").c_str(), "off-thread, busy ring");
  std::printf("%-52s %-24s\n", "Core: gstr1() alone (live store)", timedText("gstr1_core").c_str());
  std::printf("%-52s %-24s\n", "The desk's copy of the month (window thread)",
              timedText("month_copy").c_str());
  std::printf("%-52s %-24s\n", "The desk's whole month on one thread",
              timedText("month_work").c_str());
  std::fflush(stdout);
}

void closeWindow() {
  if (!figures().empty()) shop().window.reset();
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  return vk::bench::runScreenBenchmarks(argc, argv, vk::bench::printSummary,
                                        vk::bench::closeWindow);
}
