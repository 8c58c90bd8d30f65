// The documents over the five-year shop: the invoice PDF of a 200-line bill and the statement of
// a party with 5,000 entries, each beside two baselines measured in the same run on the same
// bytes: rasterising the document's pages with QtPdf, and writing its bytes to a file raw. A
// summary with the targets follows the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/i18n/i18n.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "documents/headless_gui.h"
#include "documents/invoice_pdf.h"
#include "documents/statement_pdf.h"
#include "five_year_shop.h"

namespace vk::bench {
namespace {

// The bill's line count, also reported as BM_InvoicePdf's lines counter.
constexpr int kBillLines = 200;
// The target size for the chosen party. A party that already has this many keeps them all and gets
// none added.
constexpr int kStatementEntries = 5'000;
// A4 pages are rasterised as a print preview would show them.
constexpr double kRasterDpi = 150;

// --- The figures of this run, printed after the table beside their targets ------------------

// --- The shop, with the bill and the party the documents are made of -------------------------

struct Shop {
  ShopClock clock;
  ManualScheduler scheduler;
  // clock and scheduler are declared before ledger, so they are built before the ledger is
  // constructed from them.
  Ledger ledger{clock, scheduler, nullptr};
  // Holds what saveBill returns, which is later passed to ledger.get; party holds the chosen
  // party's uid.
  std::string bill;
  std::string party;
  PdfLabels labels = pdfLabels();
  // Where the baselines write their files; it lasts as long as the shop.
  QTemporaryDir folder;
};

// Builds the shop on the first call and returns the same one after that. Generation and the top-up
// run once, before the first benchmark's timed loop, and every benchmark reads the same records.
Shop& shop() {
  static std::unique_ptr<Shop> instance;
  if (instance) return *instance;
  instance = std::make_unique<Shop>();
  Shop& s = *instance;
  s.ledger.load();
  generateFiveYearShop(s.ledger, kLastDay);

  // The party with the most entries, topped up to the statement's size.
  const Rec* busiest = nullptr;
  std::size_t most = 0;
  for (const Rec* party : s.ledger.parties()) {
    const std::size_t count = s.ledger.entriesOf(party->uid).size();
    if (count > most) most = count, busiest = party;
  }
  s.party = busiest->uid;
  const char* notes[] = {"Rice and dal", "Cash", "Oil and sugar", "UPI payment", "Soap, tea"};
  // Adds entries from the current count up to kStatementEntries. At i = 1,234, for example, the
  // amount is 10,000 + 137 × 34 = 14,658 paise, the note is notes[4], the type is "gave" since
  // 1,234 mod 3 is 1, and the date is 1,234 days before the last day.
  for (std::size_t i = most; i < kStatementEntries; ++i)
    s.ledger.addEntry(std::int64_t(10'000 + 137 * (i % 50)), notes[i % 5], s.party,
                      i % 3 ? "gave" : "got",
                      {.date = kLastDay.plusDays(-std::int32_t(i % 1'500))});

  Array lines;
  for (int i = 0; i < kBillLines; ++i)
    lines.push_back(Object{{"name", "Item " + std::to_string(i + 1) + " of the long bill"},
                           {"hsn", "1006"},
                           {"qty", std::to_string(1 + i % 7)},
                           {"unit", "pcs"},
                           {"rate", std::to_string(35 + i % 90) + ".50"},
                           {"disc", i % 4 ? "" : "5"},
                           {"gst", i % 3 ? "5" : "18"}});
  s.bill = s.ledger.saveBill(Object{{"type", "sale"},
                                    {"no", "INV-LONG"},
                                    {"date", ymd(kLastDay)},
                                    {"party", s.party},
                                    {"lines", std::move(lines)},
                                    {"inter", false},
                                    {"paid", "1000"}});
  return s;
}

// The bytes of each document, made once for the baselines.
const std::string& invoiceBytes() {
  // Made on first use, before the baseline's timed loop, from the same bill and labels as
  // BM_InvoicePdf, so the baselines handle bytes of the document that was timed.
  static const std::string bytes =
      billPdf(shop().ledger, *shop().ledger.get(shop().bill), shop().labels).bytes;
  return bytes;
}

const std::string& statementBytes() {
  static const std::string bytes =
      statementPdf(shop().ledger, *shop().ledger.get(shop().party), shop().labels).bytes;
  return bytes;
}

// Replaces any old file. It retries after short writes and returns false if the open fails or a
// write fails or returns zero before all bytes are written. With sync, fdatasync runs before
// close, inside the caller's timing.
bool writeRaw(const std::string& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
  if (sync) ::fdatasync(fd);
  ::close(fd);
  return done == bytes.size();
}

// --- Making the documents ----------------------------------------------------------------------

void BM_InvoicePdf(benchmark::State& state) {
  // The shop and the bill record are fetched before the loop, so only billPdf is timed.
  Shop& s = shop();
  const Rec& bill = *s.ledger.get(s.bill);
  Timing timing;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Stopwatch making;
    const pdf::PdfResult result = billPdf(s.ledger, bill, s.labels);
    // The stopwatch is read as soon as billPdf returns, so checking the result and counting bytes
    // are not timed.
    state.SetIterationTime(timing.add(making));
    if (!result.ok()) state.SkipWithError(result.error.c_str());
    // The value from the last iteration becomes the kB counter.
    bytes = result.bytes.size();
  }
  state.counters["lines"] = kBillLines;
  state.counters["kB"] = double(bytes) / 1024;
  note(state, "invoice", timing);
}
// With manual time, the table shows the wall times passed to SetIterationTime.
BENCHMARK(BM_InvoicePdf)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StatementPdf(benchmark::State& state) {
  Shop& s = shop();
  const Rec& party = *s.ledger.get(s.party);
  Timing timing;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Stopwatch making;
    const pdf::PdfResult result = statementPdf(s.ledger, party, s.labels);
    state.SetIterationTime(timing.add(making));
    if (!result.ok()) state.SkipWithError(result.error.c_str());
    bytes = result.bytes.size();
  }
  // Counts the party's entries as they stand after the top-up.
  state.counters["entries"] = double(s.ledger.entriesOf(s.party).size());
  state.counters["kB"] = double(bytes) / 1024;
  note(state, "statement", timing);
}
BENCHMARK(BM_StatementPdf)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Baselines: the same bytes rasterised, and written raw -----------------------------------

// Every page of the document at the preview resolution, from a file already on disk.
void rasterise(benchmark::State& state, const std::string& bytes, const std::string& name) {
  const std::string path =
      shop().folder.filePath(QString::fromStdString(name + ".pdf")).toStdString();
  writeRaw(path, bytes, false);
  QPdfDocument document;
  // A failed load returns before any figure is noted, so the summary shows these rows as not run.
  if (document.load(QString::fromStdString(path)) != QPdfDocument::Error::None) {
    state.SkipWithError("QtPdf cannot read the document");
    return;
  }
  Timing timing;
  for (auto _ : state) {
    const Stopwatch drawing;
    for (int page = 0; page < document.pageCount(); ++page) {
      const QSizeF points = document.pagePointSize(page);
      // The size in pixels is points × 150 / 72, so an A4 page of 595 × 842 points renders at 1240
      // × 1754.
      const QImage image = document.render(page, (points * kRasterDpi / 72).toSize());
      // Uses the pixels so the render cannot be dropped as unused.
      benchmark::DoNotOptimize(image.constBits());
    }
    state.SetIterationTime(timing.add(drawing));
  }
  state.counters["pages"] = document.pageCount();
  // The mean wall time of one iteration divided by the page count.
  state.counters["ms_per_page"] = timing.wall.value() / document.pageCount();
  // Noted as a plain figure so the summary can print the page count in its row label.
  figures()[name + "_pages"] = document.pageCount();
  note(state, name + "_raster", timing);
}

void BM_InvoiceRasterise(benchmark::State& state) {
  rasterise(state, invoiceBytes(), "invoice");
}
BENCHMARK(BM_InvoiceRasterise)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StatementRasterise(benchmark::State& state) {
  rasterise(state, statementBytes(), "statement");
}
BENCHMARK(BM_StatementRasterise)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void writeBytes(benchmark::State& state, const std::string& bytes, const std::string& name) {
  // The benchmark's argument: 1 calls fdatasync after every write, 0 does not.
  const bool sync = state.range(0) != 0;
  const std::string path =
      shop().folder.filePath(QString::fromStdString(name + "-raw.pdf")).toStdString();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch writing;
    // A failed write ends the loop before its time is added.
    if (!writeRaw(path, bytes, sync)) {
      state.SkipWithError("cannot write the file");
      break;
    }
    state.SetIterationTime(timing.add(writing));
  }
  state.counters["kB"] = double(bytes.size()) / 1024;
  // The suffix decides which figure the summary reads for this argument.
  note(state, name + (sync ? "_write_sync" : "_write"), timing);
}

void BM_InvoiceWriteRaw(benchmark::State& state) {
  writeBytes(state, invoiceBytes(), "invoice");
}
// No iteration count is set, so the library decides how many writes to time.
BENCHMARK(BM_InvoiceWriteRaw)
    ->ArgName("fdatasync")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StatementWriteRaw(benchmark::State& state) {
  writeBytes(state, statementBytes(), "statement");
}
BENCHMARK(BM_StatementWriteRaw)
    ->ArgName("fdatasync")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Summary --------------------------------------------------------------------------------

std::string timed(const std::string& name) {
  const auto wall = figure(name + "_ms"), cpu = figure(name + "_cpu_ms");
  if (!wall) return "not run";
  return format("%.1f ms", *wall) + format(" (%.1f CPU)", cpu.value_or(0));
}

// How many times the first wall time is the second: 240 against 80 ms gives "3.0x", and 20 against
// 80 gives "1/4.0". Empty when either figure is missing or not positive.
std::string ratio(const std::string& of, const std::string& to) {
  const auto a = figure(of + "_ms"), b = figure(to + "_ms");
  if (!a || !b || *a <= 0 || *b <= 0) return "";
  const double r = *a / *b;
  return r >= 1 ? format("%.1fx", r) : format("1/%.1f", 1 / r);
}

void row(const std::string& what, const std::string& measured, const std::string& target,
         const std::string& against = "") {
  std::printf("%-46s %-24s %-9s %s\n", what.c_str(), measured.c_str(), target.c_str(),
              against.c_str());
}

void printSummary() {
  std::printf("\nTimes are wall clock, the calling thread's CPU time in brackets.\n\n");
  row("Figure", "This run", "Target", "Against baselines of this run");
  // Reads the figures by the names the benchmarks noted: name, name_raster, name_write,
  // name_write_sync and name_pages.
  for (const auto& [name, what, target] :
       {std::tuple{"invoice", "Invoice PDF, 200-line bill", "< 300 ms"},
        std::tuple{"statement", "Statement PDF, party with 5,000 entries", "< 1 s"}}) {
    const std::string n = name;
    const auto pages = figure(n + "_pages");
    row(what, timed(n), target,
        "rasterising " + ratio(n, n + "_raster") + ", raw write " + ratio(n, n + "_write") +
            ", raw write with fdatasync " + ratio(n, n + "_write_sync"));
    // Shows "?" when the rasterising benchmark did not run.
    row("  rasterising its " + (pages ? format("%.0f", *pages) : std::string("?")) +
            " pages at 150 dpi (QtPdf)",
        timed(n + "_raster"), "");
    row("  writing its bytes raw", timed(n + "_write"), "");
    row("  writing its bytes raw with fdatasync", timed(n + "_write_sync"), "");
  }
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  // Dates in the records are local days; fix the zone as the tests do.
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  // Held until main returns, across every benchmark and the summary.
  const vk::pdf::HeadlessGui gui(true);
  benchmark::Initialize(&argc, argv);
  // Unknown flags end the program with status 1 before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Printed after Shutdown, so the summary follows the library's table.
  vk::bench::printSummary();
  return 0;
}
