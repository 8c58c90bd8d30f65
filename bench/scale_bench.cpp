// How the costs grow with the khata: the five-year shop at 1x, 2x and 4x its size, each saved
// into SQLite. For each: the store loaded in a new process (time and peak memory), the parties
// list redrawn after an entry edit (every party's status), and the GSTR-1 return of the last
// month. Each figure stands beside a baseline measured in the same run; the summary gives the
// cost at each scale and how it grew from one scale to the next: 2.0 means twice the khata
// costs twice as much.
//
// A load is measured in a process of its own, started with exec, so that its peak memory is
// its own: the program runs itself with --load-child FOLDER, and the child reports its figures
// on standard output.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_timing.h"
#include "core/base/json.h"
#include "core/billing/bill_calc.h"
#include "core/gst/gstr1.h"
#include "core/gst/portal_json.h"
#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/ports/scheduler.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"
#include "five_year_shop.h"

extern char** environ;

namespace vk::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kScales[] = {1, 2, 4};
constexpr const char* kLoadChildFlag = "--load-child";

// --- The figures of this run, by name and scale -------------------------------------------

std::map<std::string, std::map<int, double>>& figures() {
  static std::map<std::string, std::map<int, double>> instance;
  return instance;
}

void note(const std::string& name, int scale, double value) {
  figures()[name][scale] = value;
}

// Notes the timing as name_ms and name_cpu_ms.
void note(const std::string& name, int scale, const Timing& timing) {
  note(name + "_ms", scale, timing.wall.value());
  note(name + "_cpu_ms", scale, timing.cpu.value());
}

std::optional<double> figure(const std::string& name, int scale) {
  const auto byName = figures().find(name);
  if (byName == figures().end()) return std::nullopt;
  const auto byScale = byName->second.find(scale);
  if (byScale == byName->second.end()) return std::nullopt;
  return byScale->second;
}

double toMb(double bytes) {
  return bytes / (1024.0 * 1024.0);
}

long statusKb(const char* name) {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (!file) return 0;
  char line[256];
  long kb = 0;
  const std::size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, file))
    if (std::strncmp(line, name, length) == 0 && line[length] == ':')
      kb = std::strtol(line + length + 1, nullptr, 10);
  std::fclose(file);
  return kb;
}

std::unique_ptr<SqliteStore> openStore(const fs::path& folder) {
  std::string problem;
  auto store = SqliteStore::open(folder.string(), &problem);
  if (!store) {
    std::fprintf(stderr, "cannot open the store in %s: %s\n", folder.c_str(), problem.c_str());
    std::abort();
  }
  return store;
}

// --- The shops on disk, one per scale, made once per run ----------------------------------

struct ShopOnDisk {
  fs::path folder;
  GeneratedShop shop;
  std::uintmax_t fileBytes = 0;
};

fs::path& benchRoot() {
  static fs::path root;
  return root;
}

std::map<int, ShopOnDisk>& shopsOnDisk() {
  static std::map<int, ShopOnDisk> shops;
  return shops;
}

const ShopOnDisk& shopOnDisk(int scale) {
  auto& shops = shopsOnDisk();
  if (const auto found = shops.find(scale); found != shops.end()) return found->second;
  if (benchRoot().empty()) {
    std::string pattern = (fs::temp_directory_path() / "vk-scale-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    benchRoot() = pattern;
  }
  ShopOnDisk disk;
  disk.folder = benchRoot() / (std::to_string(scale) + "x");
  {
    auto store = openStore(disk.folder);
    ShopClock clock;
    ManualScheduler scheduler;
    Ledger ledger(clock, scheduler, store.get());
    ledger.load();  // a store saves nothing before it has loaded
    disk.shop = generateFiveYearShop(ledger, kLastDay, scale);
    ledger.saveNow();
    store->flush();
  }  // closing the last connection folds the WAL into the file
  disk.fileBytes = fs::file_size(disk.folder / SqliteStore::kFileName);
  return shops.emplace(scale, std::move(disk)).first->second;
}

void removeShopsOnDisk() {
  if (benchRoot().empty()) return;
  std::error_code ec;
  fs::remove_all(benchRoot(), ec);
}

// The store as the program has it after start. One scale is held at a time: the 4x shop alone
// takes most of a gigabyte.
struct OpenShop {
  explicit OpenShop(const fs::path& folder) : store(openStore(folder)) { ledger.load(); }
  ShopClock clock;
  ManualScheduler scheduler;
  std::unique_ptr<SqliteStore> store;
  Ledger ledger{clock, scheduler, store.get()};
};

Ledger& loadedShop(int scale) {
  static std::unique_ptr<OpenShop> shop;
  static int loadedScale = 0;
  if (loadedScale != scale) {
    shop.reset();
    shop = std::make_unique<OpenShop>(shopOnDisk(scale).folder);
    loadedScale = scale;
  }
  return shop->ledger;
}

// --- A load in a new process ----------------------------------------------------------------

struct ChildLoad {
  bool ok = false;
  double loadSeconds = 0;
  double loadCpuSeconds = 0;  // the loading thread's
  double records = 0;
  double rssAfterKb = 0;
  // The high-water mark of the process's memory (VmHWM). Not ru_maxrss: across the exec of
  // posix_spawn, that keeps the high-water mark of the parent, whose memory the child shared.
  double peakKb = 0;
  double processSeconds = 0;  // spawn to exit
};

// What the child does: the start of the program, measured from inside.
[[noreturn]] void loadChild(const char* folder) {
  const Stopwatch loading;
  auto store = openStore(folder);
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger(clock, scheduler, store.get());
  ledger.load();
  std::printf("%.9f %.9f %zu %ld %ld\n", loading.seconds(), loading.cpuSeconds(), ledger.size(),
              statusKb("VmRSS"), statusKb("VmHWM"));
  std::fflush(stdout);
  std::_Exit(0);  // freeing it all is the end of a run, not part of its start
}

ChildLoad loadInNewProcess(const fs::path& folder) {
  ChildLoad load;
  int out[2];
  if (::pipe(out) != 0) return load;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string self = "/proc/self/exe", flag = kLoadChildFlag, where = folder.string();
  char* argv[] = {self.data(), flag.data(), where.data(), nullptr};
  const Stopwatch running;
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string reply;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
  ::close(out[0]);
  if (spawned != 0) return load;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return load;
  load.processSeconds = running.seconds();
  long rssKb = 0, hwmKb = 0;
  std::size_t records = 0;
  load.ok = std::sscanf(reply.c_str(), "%lf %lf %zu %ld %ld", &load.loadSeconds,
                        &load.loadCpuSeconds, &records, &rssKb, &hwmKb) == 5;
  load.records = double(records);
  load.rssAfterKb = double(rssKb);
  load.peakKb = double(hwmKb);
  return load;
}

// --- Benchmarks -------------------------------------------------------------------------------

void BM_LoadInNewProcess(benchmark::State& state, int scale) {
  const ShopOnDisk& disk = shopOnDisk(scale);
  Timing timing;
  Mean process, peak, rssAfter;
  ChildLoad last;
  for (auto _ : state) {
    last = loadInNewProcess(disk.folder);
    if (!last.ok) {
      state.SkipWithError("the load in a new process failed");
      return;
    }
    state.SetIterationTime(last.loadSeconds);
    timing.wall.add(last.loadSeconds * 1e3);
    timing.cpu.add(last.loadCpuSeconds * 1e3);
    process.add(last.processSeconds * 1e3);
    peak.add(last.peakKb / 1024.0);
    rssAfter.add(last.rssAfterKb / 1024.0);
  }
  state.counters["records"] = last.records;
  state.counters["cpu_ms"] = timing.cpu.value();
  state.counters["process_ms"] = process.value();
  state.counters["peak_MB"] = peak.value();
  state.counters["rss_after_MB"] = rssAfter.value();
  state.counters["file_MB"] = toMb(double(disk.fileBytes));
  note("load", scale, timing);
  note("process_ms", scale, process.value());
  note("peak_mb", scale, peak.value());
  note("rss_after_mb", scale, rssAfter.value());
  note("file_mb", scale, toMb(double(disk.fileBytes)));
  note("records", scale, last.records);
}

// Baseline: the SQLite file read with plain read() calls, from the page cache.
void BM_ReadFileRaw(benchmark::State& state, int scale) {
  const fs::path file = shopOnDisk(scale).folder / SqliteStore::kFileName;
  std::vector<char> buffer(1 << 20);
  Timing timing;
  for (auto _ : state) {
    const Stopwatch reading;
    const int fd = ::open(file.c_str(), O_RDONLY);
    std::size_t total = 0;
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
      total += std::size_t(n);
    if (fd >= 0) ::close(fd);
    benchmark::DoNotOptimize(total);
    state.SetIterationTime(timing.add(reading));
  }
  state.counters["cpu_ms"] = timing.cpu.value();
  note("read_file", scale, timing);
}

// What the parties list does on a redraw: every party's status, then the totals line.
void redrawPartiesList(Ledger& ledger) {
  std::int64_t shown = 0;
  for (const Rec* party : ledger.parties()) shown += ledger.status(party->uid).balance;
  const KhataTotals totals = ledger.totals();
  benchmark::DoNotOptimize(shown);
  benchmark::DoNotOptimize(totals);
}

// Hand-written entries of parties, spread over the khata and so over parties large and small.
std::vector<std::pair<std::string, std::int64_t>> entriesToEdit(const Ledger& ledger) {
  std::vector<std::pair<std::string, std::int64_t>> targets;
  std::size_t seen = 0;
  ledger.forEach([&](const Rec& rec) {
    if (rec.del || rec.k != "entry" || rec.data.contains(keys::bill) ||
        rec.data.contains(keys::rule) || rec.s(keys::party).empty())
      return;
    if (seen++ % 499 == 0) targets.emplace_back(rec.uid, toMinor(rec.data.find(keys::amount)));
  });
  return targets;
}

// Times redraw() after each edit(), the edit left out.
template <typename Edit>
Timing timeRedraws(benchmark::State& state, Ledger& ledger, Edit edit) {
  redrawPartiesList(ledger);  // every cache filled, as on a screen already shown
  Timing timing;
  for (auto _ : state) {
    edit();
    const Stopwatch redrawing;
    redrawPartiesList(ledger);
    state.SetIterationTime(timing.add(redrawing));
  }
  state.counters["parties"] = double(ledger.parties().size());
  state.counters["cpu_ms"] = timing.cpu.value();
  return timing;
}

// The parties list after one entry's amount changes: one status to work out again.
void BM_StatusesAfterEdit(benchmark::State& state, int scale) {
  Ledger& ledger = loadedShop(scale);
  const auto targets = entriesToEdit(ledger);
  std::vector<bool> raised(targets.size());
  std::size_t next = 0;
  // Raises an entry by a rupee, or puts it back: the khata keeps its size.
  const auto flip = [&](std::size_t i) {
    raised[i] = !raised[i];
    ledger.update(targets[i].first,
                  Object{{keys::amount, minorToStr(targets[i].second + (raised[i] ? 100 : 0))}});
  };
  const Timing timing = timeRedraws(state, ledger, [&] { flip(next++ % targets.size()); });
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (raised[i]) flip(i);
  note("statuses", scale, timing);
}

// Baseline: the same redraw after the book's currency changes, which drops every status.
void BM_StatusesAll(benchmark::State& state, int scale) {
  Ledger& ledger = loadedShop(scale);
  const std::string book = *ledger.cur();
  bool dollars = false;
  const auto toggle = [&] {
    dollars = !dollars;  // the same decimals, so every balance stays as it was
    ledger.update(book, Object{{keys::currency, dollars ? "USD" : "INR"}});
  };
  const Timing timing = timeRedraws(state, ledger, toggle);
  if (dollars) ledger.update(book, Object{{keys::currency, "INR"}});
  note("statuses_all", scale, timing);
}

// What the Cashbook tab does on a redraw after a cash entry's amount changes: the book's cash
// entries in date order and the cash in hand.
void BM_CashbookAfterEdit(benchmark::State& state, int scale) {
  Ledger& ledger = loadedShop(scale);
  const std::vector<const Rec*> cash = ledger.cashEntries();
  const std::string target = cash.at(cash.size() / 2)->uid;
  const std::int64_t amount = toMinor(cash.at(cash.size() / 2)->data.find(keys::amount));
  bool raised = false;
  Timing timing;
  for (auto _ : state) {
    raised = !raised;
    ledger.update(target, Object{{keys::amount, minorToStr(amount + (raised ? 100 : 0))}});
    const Stopwatch redrawing;
    const auto entries = ledger.cashEntries();
    benchmark::DoNotOptimize(ledger.cashBalance(ledger.today(), entries));
    state.SetIterationTime(timing.add(redrawing));
  }
  if (raised) ledger.update(target, Object{{keys::amount, minorToStr(amount)}});
  state.counters["cash_entries"] = double(cash.size());
  state.counters["cpu_ms"] = timing.cpu.value();
  note("cashbook", scale, timing);
}

// Baseline: the same without an index, every entry of the khata looked at and the cash ones
// sorted by date.
void BM_CashbookByScan(benchmark::State& state, int scale) {
  Ledger& ledger = loadedShop(scale);
  const std::string book = *ledger.cur();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch scanning;
    std::vector<const Rec*> cash;
    ledger.forEach([&](const Rec& rec) {
      if (!rec.del && rec.k == "entry" && rec.book == book && rec.s(keys::party).empty())
        cash.push_back(&rec);
    });
    std::stable_sort(cash.begin(), cash.end(),
                     [](const Rec* a, const Rec* b) { return _byDate(*a, *b); });
    benchmark::DoNotOptimize(ledger.cashBalance(ledger.today(), cash));
    state.SetIterationTime(timing.add(scanning));
  }
  note("cashbook_scan", scale, timing);
}

constexpr int kYear = 2025, kMonth = 3;  // the shop's last month
constexpr std::string_view kMonthPrefix = "2025-03";

void BM_Gstr1LastMonth(benchmark::State& state, int scale) {
  Ledger& ledger = loadedShop(scale);
  const std::string book = *ledger.cur();
  Timing timing;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Stopwatch making;
    const Gstr1 file = gstr1(ledger, book, kYear, kMonth, false);
    const std::string text = portalJson(Value(file.json));
    state.SetIterationTime(timing.add(making));
    bytes = text.size();
  }
  state.counters["json_KB"] = double(bytes) / 1024.0;
  state.counters["cpu_ms"] = timing.cpu.value();
  note("gstr1", scale, timing);
}

// Baseline: the least any month's file must do, the totals of each bill of the month.
void BM_MonthBillTotals(benchmark::State& state, int scale) {
  Ledger& ledger = loadedShop(scale);
  std::vector<const Rec*> bills;
  for (const Rec* bill : ledger.bills())
    if (bill->s(keys::date).starts_with(kMonthPrefix)) bills.push_back(bill);
  Timing timing;
  for (auto _ : state) {
    const Stopwatch summing;
    std::int64_t sum = 0;
    for (const Rec* bill : bills) sum += billTotals(bill->data, 2).total;
    benchmark::DoNotOptimize(sum);
    state.SetIterationTime(timing.add(summing));
  }
  state.counters["bills"] = double(bills.size());
  note("month_bills", scale, double(bills.size()));
  note("bill_totals", scale, timing);
}

// Scale by scale, so that one shop at a time is held in memory.
void registerBenchmarks() {
  for (const int scale : kScales) {
    const std::string at = "/scale:" + std::to_string(scale);
    const auto add = [&](const char* name, void (*bench)(benchmark::State&, int)) {
      return benchmark::RegisterBenchmark((name + at).c_str(), bench, scale)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    };
    add("BM_ReadFileRaw", BM_ReadFileRaw)->Iterations(10);
    add("BM_LoadInNewProcess", BM_LoadInNewProcess)->Iterations(5);
    add("BM_StatusesAll", BM_StatusesAll)->Iterations(20);
    add("BM_StatusesAfterEdit", BM_StatusesAfterEdit)->Iterations(1000);
    add("BM_CashbookAfterEdit", BM_CashbookAfterEdit)->Iterations(50);
    add("BM_CashbookByScan", BM_CashbookByScan)->Iterations(10);
    add("BM_MonthBillTotals", BM_MonthBillTotals)->Iterations(200);
    add("BM_Gstr1LastMonth", BM_Gstr1LastMonth)->Iterations(20);
  }
}

// --- Summary ---------------------------------------------------------------------------------

std::string cell(std::optional<double> value, const char* pattern = "%.1f") {
  return value ? format(pattern, *value) : "-";
}

// One figure at each scale and its growth from one scale to the next.
void row(const std::string& what, const std::string& name, const std::string& target = "",
         const char* pattern = "%.1f") {
  std::printf("%-34s", what.c_str());
  for (const int scale : kScales) std::printf(" %10s", cell(figure(name, scale), pattern).c_str());
  for (std::size_t i = 1; i < std::size(kScales); ++i) {
    const auto before = figure(name, kScales[i - 1]), after = figure(name, kScales[i]);
    std::printf(" %8s",
                before && after && *before > 0 ? format("%.2f", *after / *before).c_str() : "-");
  }
  std::printf("  %s\n", target.c_str());
}

// A timing: its wall time, and the calling thread's CPU time below it.
void timedRows(const std::string& what, const std::string& name, const std::string& target = "") {
  row(what, name + "_ms", target, "%.2f");
  row("  CPU", name + "_cpu_ms", "", "%.2f");
}

void printSummary() {
  if (figures().empty()) return;
  std::printf("\nThe five-year shop at each scale; growth is the figure over the one before it\n");
  std::printf("(2.00: twice the khata costs twice as much). Times in ms: wall clock, and below\n");
  std::printf("it the calling thread's CPU time, which a busy machine inflates much less.\n\n");
  std::printf("%-34s %10s %10s %10s %8s %8s  %s\n", "Figure", "1x", "2x", "4x", "2x/1x", "4x/2x",
              "target at 1x");
  row("Records", "records", "", "%.0f");
  row("SQLite file (MB)", "file_mb");
  timedRows("Load in a new process", "load", "<= 300 ms");
  row("  process from spawn to exit", "process_ms");
  timedRows("  baseline: read() of the file", "read_file");
  row("Peak memory of the process (MB)", "peak_mb", "<= 150 MB");
  row("  resident after the load (MB)", "rss_after_mb");
  timedRows("Statuses after an entry edit", "statuses");
  timedRows("  baseline: every status afresh", "statuses_all");
  timedRows("Cashbook after a cash entry edit", "cashbook");
  timedRows("  baseline: every entry scanned", "cashbook_scan");
  timedRows("GSTR-1 of the last month", "gstr1");
  row("  bills in the month", "month_bills", "", "%.0f");
  timedRows("  baseline: their totals", "bill_totals");
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  // Dates in the records are local days; fix the zone as the tests do.
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  if (argc == 3 && std::string_view(argv[1]) == vk::bench::kLoadChildFlag)
    vk::bench::loadChild(argv[2]);
  vk::bench::registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vk::bench::printSummary();
  vk::bench::removeShopsOnDisk();
  return 0;
}
