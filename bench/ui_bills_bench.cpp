// The bill screens over the five-year shop (36,000 bills), offscreen: opening the bills tab, one
// keystroke in its search, opening the editor on an existing bill, adding a line through the
// line sheet, and saving. Each figure is the time on the window's thread, from the user's action
// to the next frame drawn, and stands beside the store's own work for the same action measured
// in the same run. A summary with the targets follows the table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/billing/bill_calc.h"
#include "core/i18n/i18n.h"
#include "core/lock/app_lock.h"
#include "core/ports/scheduler.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "five_year_shop.h"
#include "screen_bench_main.h"
#include "ui/frame/frame.h"
#include "ui/frame/services.h"
#include "ui/screens/bill_editor_page.h"
#include "ui/screens/bills_model.h"
#include "ui/screens/bills_screen.h"
#include "ui/screens/line_sheet.h"
#include "ui/theme/theme.h"

namespace vk::bench {
namespace {

constexpr int kEditorLines = 10;  // the bill the "add a line" figure adds to

// --- Figures for the summary ----------------------------------------------------------------

// --- The shop, its services and the window --------------------------------------------------

struct Shop {
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};
  AppLock lock{clock, nullptr};
  Translator translator;
  ui::Services services{ledger, lock, translator, clock};
  ui::Frame* frame = nullptr;
  std::unique_ptr<QWidget> window;
  std::string billUid;  // the newest credit sale
  GeneratedShop generated;

  Shop() {
    ledger.load();
    generated = generateFiveYearShop(ledger, kLastDay);
    for (const Rec* sale : ledger.bills(std::nullopt, "sale"))
      if (!sale->s(keys::party).empty()) {
        billUid = sale->uid;
        break;
      }
    ui::setReducedMotion(true);
    frame = new ui::Frame(new QWidget);
    window.reset(frame);
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
  }

  // Shows the page and draws it: what the user waits for.
  void show(QWidget* page) {
    frame->push(page);
    page->repaint();
    QApplication::processEvents();
  }
  // Pages go with deleteLater(), which processEvents() alone leaves waiting: delete them now,
  // as the event loop would, or they would go on following the store.
  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void closeTop() {
    frame->pop();
    settle();
  }
  ui::BillEditorPage* openEditor(ui::BillEditorRequest request) {
    auto* page = new ui::BillEditorPage(services, request);
    show(page);
    return page;
  }
};

Shop& shop() {
  static Shop instance;
  return instance;
}

// --- Opening the bills tab -------------------------------------------------------------------

void BM_OpenBillsTab(benchmark::State& state) {
  Shop& s = shop();
  timed(
      state, "open_tab", nothing, [&] { s.show(new ui::BillsScreen(s.services)); },
      [&] { s.closeTop(); });
  state.counters["bills"] = double(s.ledger.bills().size());
}
BENCHMARK(BM_OpenBillsTab)->UseManualTime()->Unit(benchmark::kMillisecond);

// The store's part: the listing and the month's totals for the cards.
void BM_OpenBillsTabStoreWork(benchmark::State& state) {
  Shop& s = shop();
  timed(
      state, "open_tab_core", nothing,
      [&] {
        const std::vector<const Rec*> listing = s.ledger.bills();
        benchmark::DoNotOptimize(ui::monthSums(s.ledger, listing));
      },
      nothing);
}
BENCHMARK(BM_OpenBillsTabStoreWork)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- A keystroke in the search ---------------------------------------------------------------

void BM_SearchKeystroke(benchmark::State& state) {
  Shop& s = shop();
  auto* screen = new ui::BillsScreen(s.services);
  s.show(screen);
  QLineEdit* search = screen->billList()->searchField();
  QTest::keyClick(search, Qt::Key_R);
  QApplication::processEvents();
  bool longer = false;
  timed(
      state, "search", nothing,
      [&] {
        // One letter more, then one less: "ra", "r", "ra", … (of names, mostly)
        longer = !longer;
        if (longer)
          QTest::keyClick(search, Qt::Key_A);
        else
          QTest::keyClick(search, Qt::Key_Backspace);
        screen->repaint();
        QApplication::processEvents();
      },
      nothing);
  state.counters["shown"] = screen->billList()->model()->rowCount();
  s.closeTop();
}
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);

// The store's part: one pass over the listing comparing the stored numbers.
void BM_SearchStoreWork(benchmark::State& state) {
  Shop& s = shop();
  timed(
      state, "search_core", nothing,
      [&] {
        int found = 0;
        for (const Rec* bill : s.ledger.bills()) {
          const Value* no = bill->data.find(keys::no);
          if (no && no->isString() && no->string()->find("ra") != std::string::npos) ++found;
        }
        benchmark::DoNotOptimize(found);
      },
      nothing);
}
BENCHMARK(BM_SearchStoreWork)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Opening the editor on a bill ------------------------------------------------------------

void BM_OpenEditorOnBill(benchmark::State& state) {
  Shop& s = shop();
  ui::BillEditorRequest request;
  request.editUid = s.billUid;
  timed(
      state, "open_editor", nothing, [&] { s.openEditor(request); }, [&] { s.closeTop(); });
}
BENCHMARK(BM_OpenEditorOnBill)->UseManualTime()->Unit(benchmark::kMillisecond);

// The store's part: the bill's totals and the items (whether any has a barcode).
void BM_OpenEditorStoreWork(benchmark::State& state) {
  Shop& s = shop();
  const Rec* bill = s.ledger.get(s.billUid);
  timed(
      state, "open_editor_core", nothing,
      [&] {
        benchmark::DoNotOptimize(billTotals(bill->data));
        benchmark::DoNotOptimize(s.ledger.items());
      },
      nothing);
}
BENCHMARK(BM_OpenEditorStoreWork)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Adding a line ---------------------------------------------------------------------------

// A new sale of ten lines; each iteration adds the eleventh through the line sheet (search,
// Enter on the first suggestion, Done) and takes it off again untimed.
void BM_AddLine(benchmark::State& state) {
  Shop& s = shop();
  ui::BillEditorRequest request;
  Array lines = *s.ledger.get(s.billUid)->data.find(keys::lines)->array();
  while (lines.size() < kEditorLines) lines.push_back(lines.front());
  lines.resize(kEditorLines);
  request.lines = lines;
  ui::BillEditorPage* editor = s.openEditor(request);
  timed(
      state, "add_line", nothing,
      [&] {
        editor->openLineSheet();
        auto* sheet = dynamic_cast<ui::LineSheet*>(s.frame->topOverlay());
        QTest::keyClicks(sheet->itemField(), "ri");
        QTest::keyClick(sheet->itemField(), Qt::Key_Return);
        sheet->confirm();
        editor->repaint();
        QApplication::processEvents();
      },
      [&] {
        editor->openLineSheet(kEditorLines);
        auto* sheet = dynamic_cast<ui::LineSheet*>(s.frame->topOverlay());
        sheet->findChild<QAbstractButton*>(QStringLiteral("removeLineButton"))->click();
        QApplication::processEvents();
      });
  state.counters["lines"] = double(editor->draft().lines.size());
  s.closeTop();
}
BENCHMARK(BM_AddLine)->UseManualTime()->Unit(benchmark::kMillisecond);

// The store's part: the items the search looks through, the new line's value and the totals of
// the bill with it.
void BM_AddLineStoreWork(benchmark::State& state) {
  Shop& s = shop();
  Object bill = s.ledger.get(s.billUid)->data;
  Array lines = *bill.find(keys::lines)->array();
  while (lines.size() <= kEditorLines) lines.push_back(lines.front());
  bill.set(keys::lines, lines);
  timed(
      state, "add_line_core", nothing,
      [&] {
        benchmark::DoNotOptimize(s.ledger.items());
        benchmark::DoNotOptimize(calcLine(*lines.back().object()));
        benchmark::DoNotOptimize(billTotals(bill));
      },
      nothing);
}
BENCHMARK(BM_AddLineStoreWork)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Saving ----------------------------------------------------------------------------------

// The editor on the newest credit sale, saved: the checks, saveBill, and the bill's page in the
// editor's place, drawn.
void BM_Save(benchmark::State& state) {
  Shop& s = shop();
  ui::BillEditorRequest request;
  request.editUid = s.billUid;
  ui::BillEditorPage* editor = nullptr;
  timed(
      state, "save", [&] { editor = s.openEditor(request); },
      [&] {
        editor->save();
        s.frame->topPage()->repaint();
        Shop::settle();  // the editor goes, as the event loop would delete it
      },
      [&] { s.closeTop(); });
}
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The store's part: the number check's pass over the listing, and saveBill itself.
void BM_SaveStoreWork(benchmark::State& state) {
  Shop& s = shop();
  const Object data = s.ledger.get(s.billUid)->data;
  timed(
      state, "save_core", nothing,
      [&] {
        benchmark::DoNotOptimize(s.ledger.bills());
        s.ledger.saveBill(data, s.billUid);
      },
      nothing);
}
BENCHMARK(BM_SaveStoreWork)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// --- Summary ---------------------------------------------------------------------------------

std::string timedText(const std::string& name) {
  const auto wall = figure(name + "_ms"), cpu = figure(name + "_cpu_ms");
  if (!wall) return "not run";
  return format("%.2f ms", *wall) + format(" (%.2f CPU)", cpu.value_or(0));
}

void row(const std::string& what, const std::string& name) {
  std::printf("%-34s %-26s %-9s %s\n", what.c_str(), timedText(name).c_str(), "< 50 ms",
              timedText(name + "_core").c_str());
}

void printSummary() {
  if (figures().empty()) return;
  const Shop& s = shop();
  std::printf("\nFive-year shop: %d bills, %d parties, %d items; window 1280 x 800, offscreen.\n",
              s.generated.bills, s.generated.parties, s.generated.items);
  std::printf(
      "Window-thread time from the action to the frame drawn: wall clock, CPU in brackets.\n\n");
  std::printf("%-34s %-26s %-9s %s\n", "Action", "This run", "Target", "The store's part");
  row("Open the bills tab", "open_tab");
  row("A keystroke in the search", "search");
  row("Open the editor on a bill", "open_editor");
  row("Add a line (line sheet)", "add_line");
  row("Save (and show the bill)", "save");
  std::fflush(stdout);
}

// The window goes before the application object does.
void closeWindow() {
  if (!figures().empty()) shop().window.reset();
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  return vk::bench::runScreenBenchmarks(argc, argv, vk::bench::printSummary,
                                        vk::bench::closeWindow);
}
