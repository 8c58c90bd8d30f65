// The Reports tab over the five-year shop, offscreen: opening the tab (this month), choosing
// "This financial year" (a whole year of the shop's entries and bills), and the tab redrawn for
// the year after an entry is saved elsewhere. Each figure is the window thread's time from the
// action to the frame drawn, beside the core's figures for the same period measured alone in the
// same run (the statuses warm, as the tab finds them). The files the tab makes are measured too:
// each export's builder alone and the report PDF's layout (on the window's thread; the PDF is
// then drawn on a worker), and saving each export: the copy of the records it reads, the window
// thread's whole part, beside the worker's (the copy adopted, the builder run over it). A
// summary with the target follows the table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/billing/period_gst.h"
#include "core/exports/csv_exports.h"
#include "core/exports/tally_xml.h"
#include "core/i18n/i18n.h"
#include "core/khata/party_status.h"
#include "core/khata/period_figures.h"
#include "core/khata/report_period.h"
#include "core/lock/app_lock.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "documents/report_pdf.h"
#include "five_year_shop.h"
#include "screen_bench_main.h"
#include "ui/frame/services.h"
#include "ui/screens/reports_files.h"
#include "ui/screens/reports_screen.h"
#include "ui/screens/store_copy.h"
#include "ui/theme/theme.h"

namespace vk::bench {
namespace {

// The page's size in a 1280 × 800 window: less the rail and the title bar.
constexpr int kPageWidth = 1176;
constexpr int kPageHeight = 740;

// --- Figures for the summary ----------------------------------------------------------------

// The figures the tab shows for a period, from the core alone.
void reportCore(Ledger& ledger, DateRange period) {
  benchmark::DoNotOptimize(ledger.totals());
  benchmark::DoNotOptimize(ledger.ageing());
  benchmark::DoNotOptimize(khataPeriodFigures(ledger, period));
  benchmark::DoNotOptimize(topDebtors(ledger, 8));
  benchmark::DoNotOptimize(periodGst(ledger, period));
}

// --- The shop and the window -----------------------------------------------------------------

struct Shop {
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};  // in memory: nothing is saved
  AppLock lock{clock, nullptr};
  Translator translator;
  ui::Services services{ledger, lock, translator, clock};
  GeneratedShop generated;
  QWidget host;  // the window the tab is shown in
  DateRange year;

  Shop() {
    ledger.load();
    generated = generateFiveYearShop(ledger, kLastDay);
    year = periodRange(ReportPeriod::FinancialYear, ledger.today());
    // The statuses and the bills' order worked out once, as the Khata and Bills tabs leave them.
    reportCore(ledger, year);
    ui::setReducedMotion(true);
    host.setLayout(new QVBoxLayout);
    host.layout()->setContentsMargins(0, 0, 0, 0);
    host.resize(kPageWidth, kPageHeight);
    host.show();
    QApplication::processEvents();
  }

  // The tab drawn whole: what the user waits for.
  void paint() {
    QCoreApplication::sendPostedEvents();
    const QPixmap picture = host.grab();
    benchmark::DoNotOptimize(picture.cacheKey());
  }
  ui::ReportsScreen* openTab() {
    auto* screen = new ui::ReportsScreen(services);
    host.layout()->addWidget(screen);
    paint();
    return screen;
  }
  void closeTab(ui::ReportsScreen* screen) {
    delete screen;
    QApplication::processEvents();
  }
};

// Made on first use; ends before the application object does.
std::unique_ptr<Shop>& shopSlot() {
  static std::unique_ptr<Shop> instance;
  return instance;
}

Shop& shop() {
  std::unique_ptr<Shop>& instance = shopSlot();
  if (!instance) instance = std::make_unique<Shop>();
  return *instance;
}

void addEntry(Ledger& ledger) {
  const Rec* party = ledger.parties().front();
  ledger.addEntry(12'500, "Rice", party->uid, "gave", {.date = kLastDay});
}

// --- The core's part -------------------------------------------------------------------------

void BM_CoreFigures(benchmark::State& state) {
  Shop& s = shop();
  const bool year = state.range(0) != 0;
  const DateRange period = year ? s.year : periodRange(ReportPeriod::Month, s.ledger.today());
  timed(
      state, year ? "core_year" : "core_month", nothing, [&] { reportCore(s.ledger, period); },
      nothing);
  state.SetLabel(year ? "financial year" : "this month");
}
BENCHMARK(BM_CoreFigures)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each of the figures alone, for the year.
void BM_CorePiece(benchmark::State& state) {
  Shop& s = shop();
  const char* names[] = {"totals", "ageing", "flows", "debtors", "bills", "gst", "cash_entries"};
  const int piece = int(state.range(0));
  timed(
      state, std::string("piece_") + names[piece], nothing,
      [&] {
        switch (piece) {
          case 0:
            benchmark::DoNotOptimize(s.ledger.totals());
            break;
          case 1:
            benchmark::DoNotOptimize(s.ledger.ageing());
            break;
          case 2:
            benchmark::DoNotOptimize(khataPeriodFigures(s.ledger, s.year));
            break;
          case 3:
            benchmark::DoNotOptimize(topDebtors(s.ledger, 8));
            break;
          case 4:
            benchmark::DoNotOptimize(s.ledger.bills().empty());
            break;
          case 5:
            benchmark::DoNotOptimize(periodGst(s.ledger, s.year));
            break;
          default:
            benchmark::DoNotOptimize(s.ledger.cashEntries());
        }
      },
      nothing);
  state.SetLabel(names[piece]);
}
BENCHMARK(BM_CorePiece)->DenseRange(0, 6)->UseManualTime()->Unit(benchmark::kMillisecond);

// After an entry is saved: one party's status is worked out again, then the figures.
void BM_CoreFiguresAfterAnEntry(benchmark::State& state) {
  Shop& s = shop();
  timed(
      state, "core_after_entry", [&] { addEntry(s.ledger); }, [&] { reportCore(s.ledger, s.year); },
      nothing);
}
BENCHMARK(BM_CoreFiguresAfterAnEntry)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- The tab -----------------------------------------------------------------------------------

void BM_OpenTab(benchmark::State& state) {
  Shop& s = shop();
  ui::ReportsScreen* screen = nullptr;
  timed(
      state, "open_tab", nothing, [&] { screen = s.openTab(); }, [&] { s.closeTab(screen); });
}
BENCHMARK(BM_OpenTab)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChooseFinancialYear(benchmark::State& state) {
  Shop& s = shop();
  ui::ReportsScreen* screen = s.openTab();
  timed(
      state, "choose_year", [&] { screen->choosePeriod(ReportPeriod::Month); },
      [&] {
        screen->choosePeriod(ReportPeriod::FinancialYear);
        s.paint();
      },
      nothing);
  s.closeTab(screen);
}
BENCHMARK(BM_ChooseFinancialYear)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_YearRedrawnAfterAnEntry(benchmark::State& state) {
  Shop& s = shop();
  ui::ReportsScreen* screen = s.openTab();
  screen->choosePeriod(ReportPeriod::FinancialYear);
  timed(
      state, "after_entry", nothing,
      [&] {
        addEntry(s.ledger);  // the tab redraws from the store's notice
        s.paint();
      },
      nothing);
  s.closeTab(screen);
}
BENCHMARK(BM_YearRedrawnAfterAnEntry)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- The files' work on the window's thread --------------------------------------------------

void BM_FileBytes(benchmark::State& state) {
  Shop& s = shop();
  const char* names[] = {"balances", "entries", "tally", "gst_register", "report_layout"};
  const int file = int(state.range(0));
  timed(
      state, std::string("file_") + names[file], nothing,
      [&] {
        switch (file) {
          case 0:
            benchmark::DoNotOptimize(balancesCsv(s.ledger));
            break;
          case 1:
            benchmark::DoNotOptimize(entriesCsv(s.ledger));
            break;
          case 2:
            benchmark::DoNotOptimize(tallyXml(s.ledger));
            break;
          case 3:
            benchmark::DoNotOptimize(gstRegisterCsv(s.ledger, ymd(s.year.first), ymd(s.year.last)));
            break;
          default:
            benchmark::DoNotOptimize(
                reportDocument(s.ledger, s.year.first, s.year.last, pdfLabels()));
        }
      },
      nothing);
  state.SetLabel(names[file]);
}
BENCHMARK(BM_FileBytes)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

// Saving an export: the window thread copies what the builder reads; the worker adopts the
// copy and builds the file. (The balances are built on the window thread: the store keeps the
// parties' statuses, so the builder alone is its part.)
void BM_FileSave(benchmark::State& state) {
  Shop& s = shop();
  const ui::ReportFile files[] = {ui::ReportFile::Entries, ui::ReportFile::Tally,
                                  ui::ReportFile::GstRegister};
  const char* names[] = {"entries", "tally", "gst_register"};
  const int file = int(state.range(0));
  Timing copy, worker;
  for (auto _ : state) {
    const Stopwatch copyWatch;
    ui::StoreCopy records = ui::copyExportRecords(s.ledger, files[file], s.year);
    state.SetIterationTime(copy.add(copyWatch));
    const Stopwatch workerWatch;
    benchmark::DoNotOptimize(ui::exportBytes(std::move(records), files[file], s.year));
    worker.add(workerWatch);
  }
  note(state, std::string("worker_") + names[file], worker);
  note(state, std::string("copy_") + names[file], copy);  // the table's figure
  state.SetLabel(std::string(names[file]) + ": the copy on the window thread");
}
BENCHMARK(BM_FileSave)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Summary ------------------------------------------------------------------------------------

std::string timedText(const std::string& name) {
  const auto wall = figure(name + "_ms");
  const auto cpu = figure(name + "_cpu_ms");
  if (!wall || !cpu) return "-";
  return format("%.1f ms", *wall) + format(" (%.1f ms)", *cpu);
}

void row(const char* what, const std::string& name, const std::string& core, const char* target) {
  std::printf("%-40s %-24s %-9s %s\n", what, timedText(name).c_str(), target,
              core.empty() ? "" : timedText(core).c_str());
}

void printSummary() {
  if (!shopSlot()) return;
  const Shop& s = shop();
  std::printf(
      "\nFive-year shop: %d parties, %d entries and %d bill entries, %d bills; the "
      "financial year %s to %s; window 1280 x 800, offscreen.\n",
      s.generated.parties, s.generated.entries, s.generated.billEntries, s.generated.bills,
      ymd(s.year.first).c_str(), ymd(s.year.last).c_str());
  std::printf("Window-thread time: wall clock, CPU in brackets.\n\n");
  std::printf("%-40s %-24s %-9s %s\n", "Action", "This run", "Target", "The core's figures");
  row("Open the tab (this month)", "open_tab", "core_month", "< 200 ms");
  row("Choose \"This financial year\"", "choose_year", "core_year", "< 200 ms");
  row("Year redrawn after an entry is saved", "after_entry", "core_after_entry", "< 200 ms");
  row("Balances CSV bytes", "file_balances", "", "");
  row("Entries CSV bytes", "file_entries", "", "");
  row("Tally XML bytes", "file_tally", "", "");
  row("GST register bytes (the year)", "file_gst_register", "", "");
  row("Report PDF laid out (the year)", "file_report_layout", "", "");
  std::printf(
      "\nSaving a file: the window thread's part (the copy of what the builder reads), the\n"
      "builder alone beside it; then the worker's part (the copy adopted, the file built).\n\n");
  std::printf("%-40s %-24s %-9s %s\n", "File", "Window thread", "Target", "The builder alone");
  row("Balances CSV (built here)", "file_balances", "", "< 200 ms");
  row("Entries CSV", "copy_entries", "file_entries", "< 200 ms");
  row("Tally XML", "copy_tally", "file_tally", "< 200 ms");
  row("GST register (the year)", "copy_gst_register", "file_gst_register", "< 200 ms");
  row("Worker: entries CSV", "worker_entries", "", "");
  row("Worker: Tally XML", "worker_tally", "", "");
  row("Worker: GST register (the year)", "worker_gst_register", "", "");
  std::fflush(stdout);
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  return vk::bench::runScreenBenchmarks(argc, argv, vk::bench::printSummary,
                                        [] { vk::bench::shopSlot().reset(); });
}
