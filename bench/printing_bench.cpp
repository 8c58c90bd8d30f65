// Printing a receipt on an 80 mm Bluetooth thermal printer: the receipt PDF of a 40-line bill
// turned into ESC/POS bytes, beside what that conversion cannot do without in the same run:
// rasterising the page, and writing the same bytes raw.
//
// The bill is the newest credit sale of the five-year shop, filled up to 40 lines with the lines
// of the shop's other recent sales; its receipt is the documents library's receipt PDF.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/billing/bill_calc.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"
#include "core/ports/scheduler.h"
#include "core/print/escpos.h"
#include "core/print/paper.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "documents/document_fonts.h"
#include "documents/raster.h"
#include "documents/receipt_pdf.h"
#include "five_year_shop.h"

namespace vk::bench {
namespace {

constexpr int kPaper = 80;
constexpr int kReceiptLines = 40;

// --- Figures for the summary ----------------------------------------------------------------

// --- The 40-line bill and its receipt ---------------------------------------------------------

QByteArray makeReceiptPdf(const Ledger& ledger, const Rec& bill) {
  return QByteArray::fromStdString(receiptPdf(ledger, bill, pdfLabels(), kPaper).bytes);
}

// Holds one receipt setup shared by every benchmark, so each one times a single step against the
// same PDF, ESC/POS bytes and page.
struct Receipt {
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};
  const Rec* bill = nullptr;
  QByteArray pdf;
  QByteArray commands;
  QImage page;
  double generateSeconds = 0;

  // Building the five-year shop is timed on its own into generateSeconds. That time is kept out of
  // every benchmark, because timed() only measures inside its loop.
  Receipt() {
    ledger.load();
    const Stopwatch watch;
    generateFiveYearShop(ledger, kLastDay);
    generateSeconds = watch.seconds();
    Object data;
    Array lines;
    // Sales are walked in the order bills() gives them. The bill's data is copied from the first
    // sale with a party, and lines are collected from every sale walked until there are 40. For
    // example, a 12-line sale without a party followed by a 30-line sale with one gives that
    // second sale's data and 12 + 28 = 40 lines, then stops. If the sales run out first, the bill
    // keeps fewer lines.
    for (const Rec* sale : ledger.bills(std::nullopt, "sale")) {
      if (data.empty() && !sale->s(keys::party).empty()) data = sale->data;
      for (const Value& line : *sale->data.find(keys::lines)->array())
        if (lines.size() < kReceiptLines) lines.push_back(line);
      if (!data.empty() && lines.size() == kReceiptLines) break;
    }
    // A number of its own makes the saved bill a new record beside the sales it was filled from.
    data.set(keys::no, "INV-RECEIPT-40");
    data.set(keys::lines, std::move(lines));
    bill = ledger.get(ledger.saveBill(data));
    pdf = makeReceiptPdf(ledger, *bill);
    // The bytes and page made here are what the counters report and what the encode and write
    // benchmarks reuse.
    commands = *pdfToEscPos(pdf, kPaper);
    page = rasterisePdf(pdf, kPrinterDotsPerInch)->front();
  }
};

// A function-local static, so the first benchmark to call it pays for the shop, and every later
// one reuses it.
Receipt& receipt() {
  static Receipt instance;
  return instance;
}

// --- Benchmarks ------------------------------------------------------------------------------

template <typename Work>
void timed(benchmark::State& state, const std::string& name, Work work) {
  // Under UseManualTime the benchmark library reports the times passed to SetIterationTime. Only
  // work() falls inside the stopwatch, not the loop's own bookkeeping.
  Timing timing;
  for (auto _ : state) {
    const Stopwatch watch;
    work();
    state.SetIterationTime(timing.add(watch));
  }
  // The summary looks figures up as name + "_ms" and name + "_cpu_ms", so the name given here must
  // match the one printSummary asks for.
  note(state, name, timing);
}

void BM_MakeReceiptPdf(benchmark::State& state) {
  Receipt& r = receipt();
  timed(state, "make_pdf", [&] { benchmark::DoNotOptimize(makeReceiptPdf(r.ledger, *r.bill)); });
  // The size comes from the PDF made at setup, not from the timed copies.
  state.counters["pdf_bytes"] = double(r.pdf.size());
}
BENCHMARK(BM_MakeReceiptPdf)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReceiptPdfToEscPos(benchmark::State& state) {
  Receipt& r = receipt();
  timed(state, "to_escpos", [&] { benchmark::DoNotOptimize(pdfToEscPos(r.pdf, kPaper)); });
  // The page is rasterised at kPrinterDotsPerInch, so its width and height are the printer dots
  // and rows the conversion works on.
  state.counters["dots_wide"] = r.page.width();
  state.counters["rows"] = r.page.height();
  state.counters["escpos_bytes"] = double(r.commands.size());
}
BENCHMARK(BM_ReceiptPdfToEscPos)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RasterisePageOnly(benchmark::State& state) {
  Receipt& r = receipt();
  timed(state, "rasterise",
        [&] { benchmark::DoNotOptimize(rasterisePdf(r.pdf, kPrinterDotsPerInch)); });
}
BENCHMARK(BM_RasterisePageOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EncodeRasterOnly(benchmark::State& state) {
  Receipt& r = receipt();
  // The span over the page's bytes is built once, outside the loop, so only the encoding itself is
  // timed.
  const std::span<const std::uint8_t> rgba(r.page.constBits(), std::size_t(r.page.sizeInBytes()));
  timed(state, "encode", [&] {
    benchmark::DoNotOptimize(escposRaster(rgba, r.page.width(), r.page.height(), headDots(kPaper)));
  });
}
BENCHMARK(BM_EncodeRasterOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// Baseline: the same ESC/POS bytes written to a file with one write(), as a link hands them on.
void BM_WriteSameBytesRaw(benchmark::State& state) {
  Receipt& r = receipt();
  // The temporary folder outlives the descriptor: it is declared before the open and removed only
  // when dir goes out of scope, after close.
  QTemporaryDir dir;
  const int fd = ::open((dir.path() + "/escpos.bin").toLocal8Bit().constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  timed(state, "write_raw", [&] {
    // Writing at offset 0 overwrites the same bytes on each iteration, so the file never grows
    // past one receipt.
    benchmark::DoNotOptimize(::pwrite(fd, r.commands.constData(), r.commands.size(), 0));
  });
  ::close(fd);
}
BENCHMARK(BM_WriteSameBytesRaw)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Summary ---------------------------------------------------------------------------------

std::string timedText(const std::string& name) {
  const auto wall = figure(name + "_ms"), cpu = figure(name + "_cpu_ms");
  // A benchmark left out by a filter has no figure and prints "not run". A missing CPU figure
  // prints as 0.
  if (!wall) return "not run";
  return format("%.3f ms", *wall) + format(" (%.3f CPU)", cpu.value_or(0));
}

std::string share(const std::string& part, const std::string& whole) {
  const auto a = figure(part + "_ms"), b = figure(whole + "_ms");
  // Empty when either figure is missing or the whole is not positive. For example, rasterise 60 ms
  // of to_escpos 120 ms gives "50% of the conversion".
  if (!a || !b || *b <= 0) return "";
  return format("%.2g%% of the conversion", 100 * *a / *b);
}

void row(const std::string& what, const std::string& measured, const std::string& target,
         const std::string& note = "") {
  std::printf("%-44s %-28s %-9s %s\n", what.c_str(), measured.c_str(), target.c_str(),
              note.c_str());
}

void printSummary() {
  // Nothing is printed when no benchmark ran. That also keeps receipt() from building the shop
  // just for the header.
  if (figures().empty()) return;
  const Receipt& r = receipt();
  std::printf(
      "\nReceipt of a %d-line bill on %d mm paper: page %d x %d dots, PDF %lld bytes, "
      "ESC/POS %lld bytes; five-year shop generated in %.0f ms\n",
      kReceiptLines, kPaper, r.page.width(), r.page.height(), static_cast<long long>(r.pdf.size()),
      static_cast<long long>(r.commands.size()), r.generateSeconds * 1e3);
  std::printf("Times are wall clock, the calling thread's CPU time in brackets.\n\n");
  row("Figure", "This run", "Target", "Against the baselines of this run");
  row("Receipt PDF -> ESC/POS bytes", timedText("to_escpos"), "< 150 ms");
  row("  rasterising the page alone", timedText("rasterise"), "", share("rasterise", "to_escpos"));
  row("  encoding the raster alone", timedText("encode"), "", share("encode", "to_escpos"));
  row("  writing the same bytes raw", timedText("write_raw"), "", share("write_raw", "to_escpos"));
  row("Making the receipt PDF", timedText("make_pdf"), "");
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  // Fonts for the receipt page need a GUI application, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application must exist before the fonts are loaded and before any benchmark draws a page.
  QGuiApplication app(argc, argv);
  // Called before any benchmark runs, so its cost falls outside every timed loop.
  vk::pdf::documentFonts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Printed after Shutdown, from the figures the benchmarks noted while running.
  vk::bench::printSummary();
  return 0;
}
