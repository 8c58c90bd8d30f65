// Benchmarks of the record store over the five-year shop saved in SQLite: program start (load),
// the memory a load takes, a save after an edit, and writing a backup, each beside the cost of
// moving the same bytes raw in the same run. A summary with the targets follows the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/base/uid.h"
#include "core/ports/clock.h"
#include "core/ports/document_storage.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "core/store/rec.h"
#include "core/store/sqlite_store.h"
#include "core/store/stored_document.h"
#include "five_year_shop.h"

namespace vk::bench {
namespace {

namespace fs = std::filesystem;

double toMb(double bytes) {
  return bytes / (1024.0 * 1024.0);
}

// --- The figures of this run, printed after the table beside their targets ----------------

// --- Files and the process -------------------------------------------------------------------

std::uintmax_t sizeOf(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

// Drops the file's pages from the page cache, so the next read comes from the disk.
void evictFromPageCache(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// Reads the file whole with plain read() calls into a buffer that is already in memory.
std::size_t readRaw(const fs::path& file, std::vector<char>& buffer) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  std::size_t total = 0;
  for (;;) {
    if (total == buffer.size()) buffer.resize(buffer.size() * 2 + 4096);
    const ssize_t n = ::read(fd, buffer.data() + total, buffer.size() - total);
    if (n <= 0) break;
    total += std::size_t(n);
  }
  ::close(fd);
  return total;
}

bool writeRaw(const fs::path& file, std::string_view bytes, bool sync) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

// A "Name:  123 kB" line of /proc/self/status, in kB; 0 when absent.
long statusKb(std::string_view name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
      return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
  return 0;
}

// Bytes this process has passed to write() and its kin so far (all threads).
std::uint64_t bytesWrittenByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

long maxRssKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// --- The storage seen by the store -------------------------------------------------------------

// Passes everything to the real storage and counts what saves hand to it.
class CountingStorage : public DocumentStorage {
 public:
  explicit CountingStorage(DocumentStorage& inner) : inner_(inner) {}

  std::optional<std::string> readHead() override { return inner_.readHead(); }
  void readRows(const std::function<void(std::int64_t, std::string_view)>& row) override {
    inner_.readRows(row);
  }
  void setAside(std::string_view what, std::string_view content,
                std::optional<std::int64_t> seq) override {
    inner_.setAside(what, content, seq);
  }
  std::optional<StorageDamage> damage() override { return inner_.damage(); }
  void write(DocumentChanges changes) override {
    for (const auto& row : changes.upserts) handedBytes_ += row.json.size();
    if (changes.head) handedBytes_ += changes.head->size();
    inner_.write(std::move(changes));
  }
  SaveStatus status() override { return inner_.status(); }
  SaveStatus flush() override { return inner_.flush(); }
  void retry() override { inner_.retry(); }

  std::uint64_t handedBytes() const { return handedBytes_; }

 private:
  DocumentStorage& inner_;
  std::uint64_t handedBytes_ = 0;
};

std::unique_ptr<SqliteStore> openStore(const fs::path& folder) {
  std::string problem;
  auto store = SqliteStore::open(folder.string(), &problem);
  if (!store) {
    std::fprintf(stderr, "cannot open the store in %s: %s\n", folder.c_str(), problem.c_str());
    std::abort();
  }
  return store;
}

// The store as the program has it after start: opened over a folder and loaded.
struct OpenShop {
  explicit OpenShop(const fs::path& folder)
      : store(openStore(folder)), storage(*store), ledger(clock, scheduler, &storage) {
    ledger.load();
  }
  ShopClock clock;
  ManualScheduler scheduler;
  std::unique_ptr<SqliteStore> store;
  CountingStorage storage;
  Ledger ledger;
};

// --- The five-year shop on disk, made once per run ----------------------------------------

struct ShopOnDisk {
  fs::path root;        // a temporary folder, removed at the end of the run
  fs::path loadFolder;  // the saved shop; never written again
  fs::path editFolder;  // a copy that the save benchmarks write into
  GeneratedShop shop;
  double generateSeconds = 0;
  double firstSaveSeconds = 0;
  std::uintmax_t fileBytes = 0;
  fs::path file() const { return loadFolder / SqliteStore::kFileName; }
};

std::unique_ptr<ShopOnDisk>& shopSlot() {
  static std::unique_ptr<ShopOnDisk> slot;
  return slot;
}

std::unique_ptr<ShopOnDisk> makeShopOnDisk() {
  auto disk = std::make_unique<ShopOnDisk>();
  std::string pattern = (fs::temp_directory_path() / "vk-store-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  disk->root = pattern;
  disk->loadFolder = disk->root / "load";
  disk->editFolder = disk->root / "edit";
  {
    auto store = openStore(disk->loadFolder);
    ShopClock clock;
    ManualScheduler scheduler;
    Ledger ledger(clock, scheduler, store.get());
    ledger.load();  // as at program start; a store saves nothing before it has loaded
    const Stopwatch generating;
    disk->shop = generateFiveYearShop(ledger, kLastDay);
    disk->generateSeconds = generating.seconds();
    const Stopwatch saving;
    ledger.saveNow();
    store->flush();
    disk->firstSaveSeconds = saving.seconds();
  }  // closing the last connection folds the WAL into the file
  fs::create_directories(disk->editFolder);
  fs::copy_file(disk->file(), disk->editFolder / SqliteStore::kFileName);
  disk->fileBytes = sizeOf(disk->file());
  return disk;
}

const ShopOnDisk& shopOnDisk() {
  auto& slot = shopSlot();
  if (!slot) slot = makeShopOnDisk();
  return *slot;
}

void removeShopOnDisk() {
  auto& slot = shopSlot();
  if (!slot) return;
  std::error_code ec;
  fs::remove_all(slot->root, ec);
  slot.reset();
}

// One loaded store shared by the benchmarks that only read it.
const Ledger& loadedShop() {
  static OpenShop shop(shopOnDisk().loadFolder);
  return shop.ledger;
}

// --- Peak memory of a load, in a process of its own -----------------------------------------

struct LoadFigures {
  bool ok = false;
  double seconds = 0;
  double cpuSeconds = 0;
  double readCpuSeconds = 0;  // readStoredDocument
  double adoptCpuSeconds = 0;
  long rssBeforeKb = 0;
  long maxRssBeforeKb = 0;
  long rssAfterKb = 0;
  long maxRssKb = 0;
  long hwmKb = 0;
  std::uint64_t records = 0;
};

bool readFully(int fd, void* into, std::size_t size) {
  auto* p = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

bool writeFully(int fd, const void* from, std::size_t size) {
  const auto* p = static_cast<const char*>(from);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

// What the program's start does to the store, measured from inside the process.
LoadFigures loadAndMeasure(const std::string& folder) {
  LoadFigures f;
  f.rssBeforeKb = statusKb("VmRSS");
  f.maxRssBeforeKb = maxRssKb();
  const Stopwatch loading;
  auto store = openStore(folder);
  ShopClock clock;
  ManualScheduler scheduler;
  Ledger ledger(clock, scheduler, store.get());
  const Stopwatch reading;
  StoredDocument doc = readStoredDocument(*store);
  f.readCpuSeconds = reading.cpuSeconds();
  const Stopwatch adopting;
  ledger.adopt(std::move(doc));
  f.adoptCpuSeconds = adopting.cpuSeconds();
  f.seconds = loading.seconds();
  f.cpuSeconds = loading.cpuSeconds();
  f.records = ledger.size();
  f.rssAfterKb = statusKb("VmRSS");
  f.maxRssKb = maxRssKb();
  f.hwmKb = statusKb("VmHWM");
  f.ok = true;
  return f;
}

// A forked child's ru_maxrss starts at the RSS of its parent, so the loads are forked from a
// helper that is itself forked at program start, while the process is still small; a child of
// the benchmark process itself would report the memory of the stores the benchmarks hold.
class LoadProbe {
 public:
  void start() {
    int requests[2], results[2];
    if (::pipe(requests) != 0 || ::pipe(results) != 0) return;
    helper_ = ::fork();
    if (helper_ == 0) {
      ::close(requests[1]);
      ::close(results[0]);
      serve(requests[0], results[1]);
    }
    ::close(requests[0]);
    ::close(results[1]);
    requests_ = requests[1];
    results_ = results[0];
  }

  LoadFigures measure(const std::string& folder) {
    LoadFigures f;
    const auto size = std::uint32_t(folder.size());
    if (helper_ <= 0 || !writeFully(requests_, &size, sizeof size) ||
        !writeFully(requests_, folder.data(), size) || !readFully(results_, &f, sizeof f))
      return LoadFigures{};
    return f;
  }

  void stop() {
    if (helper_ <= 0) return;
    ::close(requests_);
    ::close(results_);
    ::waitpid(helper_, nullptr, 0);
    helper_ = -1;
  }

 private:
  [[noreturn]] static void serve(int requests, int results) {
    std::uint32_t size = 0;
    while (readFully(requests, &size, sizeof size)) {
      std::string folder(size, '\0');
      if (!readFully(requests, folder.data(), size)) break;
      const LoadFigures f = loadInChild(folder);
      writeFully(results, &f, sizeof f);
    }
    ::_exit(0);
  }

  static LoadFigures loadInChild(const std::string& folder) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return LoadFigures{};
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeFds[0]);
      const LoadFigures f = loadAndMeasure(folder);
      writeFully(pipeFds[1], &f, sizeof f);
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    LoadFigures f;
    if (child < 0 || !readFully(pipeFds[0], &f, sizeof f)) f = LoadFigures{};
    ::close(pipeFds[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return f;
  }

  pid_t helper_ = -1;
  int requests_ = -1;
  int results_ = -1;
};

LoadProbe& loadProbe() {
  static LoadProbe probe;
  return probe;
}

// --- Benchmarks -----------------------------------------------------------------------------

void BM_GenerateFiveYearShop(benchmark::State& state) {
  ShopClock clock;
  ManualScheduler scheduler;
  Timing timing;
  std::size_t records = 0;
  for (auto _ : state) {
    Ledger ledger(clock, scheduler, nullptr);
    const Stopwatch generating;
    records = generateFiveYearShop(ledger, kLastDay).records();
    state.SetIterationTime(timing.add(generating));
  }
  state.counters["records"] = double(records);
  note(state, "generate", timing);
}
BENCHMARK(BM_GenerateFiveYearShop)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every new record draws a uid; the generator above spends most of its time here. Timed in
// batches, as reading the thread's CPU clock is a system call itself.
void BM_NewUid(benchmark::State& state) {
  constexpr int kBatch = 256;
  Timing timing;
  for (auto _ : state) {
    const Stopwatch drawing;
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(newUid());
    state.SetIterationTime(timing.add(drawing) / kBatch);
  }
  note("new_uid_us", timing.wall.value() * 1e3 / kBatch);
  note("new_uid_cpu_us", timing.cpu.value() * 1e3 / kBatch);
}
BENCHMARK(BM_NewUid)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Program start of the store: open the SQLite file, read and parse every row, adopt the result.
void BM_Load(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  const ShopOnDisk& disk = shopOnDisk();
  Timing timing, read, adopt;
  Mean open;
  std::size_t records = 0;
  for (auto _ : state) {
    if (cold) evictFromPageCache(disk.file());
    const Stopwatch loading;
    auto store = openStore(disk.loadFolder);
    open.add(loading.seconds() * 1e3);
    const Stopwatch reading;
    StoredDocument doc = readStoredDocument(*store);
    read.add(reading);
    const Stopwatch adopting;
    ShopClock clock;
    ManualScheduler scheduler;
    auto ledger = std::make_unique<Ledger>(clock, scheduler, store.get());
    ledger->adopt(std::move(doc));
    adopt.add(adopting);
    state.SetIterationTime(timing.add(loading));
    records = ledger->size();
    ledger.reset();  // not timed: the program keeps its store
    store.reset();
  }
  state.counters["records"] = double(records);
  state.counters["file_MB"] = toMb(double(disk.fileBytes));
  state.counters["open_ms"] = open.value();
  state.counters["read_ms"] = read.wall.value();
  state.counters["adopt_ms"] = adopt.wall.value();
  const std::string name = cold ? "load_cold" : "load_warm";
  note(state, name, timing);
  note(name + "_read_ms", read.wall.value());
  note(name + "_read_cpu_ms", read.cpu.value());
  note(name + "_adopt_ms", adopt.wall.value());
  note(name + "_adopt_cpu_ms", adopt.cpu.value());
}
BENCHMARK(BM_Load)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->MinTime(3.0)->Unit(
    benchmark::kMillisecond);

// The floor under a load: the SQLite file's bytes with plain read() calls.
void BM_ReadFileRaw(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  const ShopOnDisk& disk = shopOnDisk();
  std::vector<char> buffer(disk.fileBytes + 4096, 1);  // touched, so no page faults are timed
  Timing timing;
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (cold) evictFromPageCache(disk.file());
    const Stopwatch reading;
    bytes = readRaw(disk.file(), buffer);
    benchmark::DoNotOptimize(buffer.data());
    state.SetIterationTime(timing.add(reading));
  }
  state.counters["MB"] = toMb(double(bytes));
  note(state, cold ? "raw_file_cold" : "raw_file_warm", timing);
}
BENCHMARK(BM_ReadFileRaw)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The rows' JSON text out of SQLite (open, head, every row), without parsing it.
void BM_ReadRowsRaw(benchmark::State& state) {
  const ShopOnDisk& disk = shopOnDisk();
  Timing timing;
  std::size_t bytes = 0, rows = 0;
  for (auto _ : state) {
    const Stopwatch reading;
    auto store = openStore(disk.loadFolder);
    bytes = store->readHead().value_or("").size();
    rows = 0;
    store->readRows([&](std::int64_t, std::string_view json) {
      bytes += json.size();
      ++rows;
    });
    state.SetIterationTime(timing.add(reading));
  }
  state.counters["rows"] = double(rows);
  state.counters["json_MB"] = toMb(double(bytes));
  note(state, "raw_rows", timing);
  note("rows_json_mb", toMb(double(bytes)));
}
BENCHMARK(BM_ReadRowsRaw)->UseManualTime()->Unit(benchmark::kMillisecond);

// As above plus simdjson's parse of every row, without building records: splits the load's
// read step into SQLite, JSON parsing and building the records' values.
void BM_ReadRowsAndParse(benchmark::State& state) {
  const ShopOnDisk& disk = shopOnDisk();
  Timing timing;
  for (auto _ : state) {
    const Stopwatch reading;
    auto store = openStore(disk.loadFolder);
    simdjson::dom::parser parser;
    std::size_t parsed = 0;
    store->readRows([&](std::int64_t, std::string_view json) {
      simdjson::dom::element element;
      if (parser.parse(json.data(), json.size(), true).get(element) == simdjson::SUCCESS) ++parsed;
    });
    benchmark::DoNotOptimize(parsed);
    state.SetIterationTime(timing.add(reading));
  }
  note(state, "rows_parse", timing);
}
BENCHMARK(BM_ReadRowsAndParse)->UseManualTime()->Unit(benchmark::kMillisecond);

// A load in a fresh process (forked, see LoadProbe): its peak and resident memory, and its time,
// which includes first touching all the memory it allocates.
void BM_LoadPeakMemory(benchmark::State& state) {
  const ShopOnDisk& disk = shopOnDisk();
  LoadFigures last;
  Timing timing;
  Mean readCpu, adoptCpu;
  for (auto _ : state) {
    last = loadProbe().measure(disk.loadFolder.string());
    if (!last.ok) {
      state.SkipWithError("the load in a child process failed");
      break;
    }
    state.SetIterationTime(last.seconds);
    timing.wall.add(last.seconds * 1e3);
    timing.cpu.add(last.cpuSeconds * 1e3);
    readCpu.add(last.readCpuSeconds * 1e3);
    adoptCpu.add(last.adoptCpuSeconds * 1e3);
  }
  state.counters["records"] = double(last.records);
  state.counters["maxrss_before_MB"] = double(last.maxRssBeforeKb) / 1024.0;
  state.counters["rss_before_MB"] = double(last.rssBeforeKb) / 1024.0;
  state.counters["peak_MB"] = double(last.maxRssKb) / 1024.0;
  state.counters["rss_after_MB"] = double(last.rssAfterKb) / 1024.0;
  state.counters["hwm_MB"] = double(last.hwmKb) / 1024.0;
  note(state, "fresh_load", timing);
  note("fresh_read_cpu_ms", readCpu.value());
  note("fresh_adopt_cpu_ms", adoptCpu.value());
  note("peak_mb", double(last.maxRssKb) / 1024.0);
  note("rss_before_mb", double(last.rssBeforeKb) / 1024.0);
  note("rss_after_mb", double(last.rssAfterKb) / 1024.0);
}
BENCHMARK(BM_LoadPeakMemory)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Hand-written entries, spread over the khata, for the edits of the save benchmark.
std::vector<std::string> entriesToEdit(const Ledger& ledger) {
  std::vector<std::string> uids;
  std::size_t seen = 0;
  ledger.forEach([&](const Rec& rec) {
    if (rec.k == "entry" && !rec.data.contains("bill") && seen++ % 37 == 0) uids.push_back(rec.uid);
  });
  return uids;
}

// The save after a burst of edits: the UI thread's part (saveNow) is the measured time; the
// writer thread's commit is waited for outside it and shown as counters.
void BM_SaveAfterEdits(benchmark::State& state) {
  const int edits = int(state.range(0));
  const ShopOnDisk& disk = shopOnDisk();
  OpenShop shop(disk.editFolder);
  const fs::path wal = disk.editFolder / (std::string(SqliteStore::kFileName) + "-wal");
  const std::vector<std::string> targets = entriesToEdit(shop.ledger);
  Timing save, update, commit;
  Mean handed, walGrowth, written;
  std::size_t next = 0;
  int n = 0;
  for (auto _ : state) {
    const std::uint64_t handedBefore = shop.storage.handedBytes();
    const std::uintmax_t walBefore = sizeOf(wal);
    const std::uint64_t writtenBefore = bytesWrittenByProcess();
    const Stopwatch updating;
    for (int e = 0; e < edits; ++e)
      shop.ledger.update(targets[next++ % targets.size()],
                         Object{{"note", "Edited " + std::to_string(++n)}});
    update.add(updating);
    const Stopwatch saving;
    shop.ledger.saveNow();
    state.SetIterationTime(save.add(saving));
    const Stopwatch committing;
    shop.store->flush();
    commit.add(committing);
    handed.add(double(shop.storage.handedBytes() - handedBefore));
    written.add(double(bytesWrittenByProcess() - writtenBefore));
    // After a checkpoint SQLite writes the WAL from its start again: no growth to see then.
    const std::uintmax_t walAfter = sizeOf(wal);
    if (walAfter > walBefore) walGrowth.add(double(walAfter - walBefore));
  }
  state.counters["edits"] = edits;
  state.counters["update_us"] = update.wall.value() * 1e3;
  state.counters["handed_B"] = handed.value();
  state.counters["wal_growth_B"] = walGrowth.value();
  state.counters["disk_write_B"] = written.value();
  state.counters["commit_ms"] = commit.wall.value();
  const std::string name = "save" + std::to_string(edits);
  note(state, name, save);
  note(name + "_update_ms", update.wall.value());
  note(name + "_handed_b", handed.value());
  note(name + "_wal_b", walGrowth.value());
  note(name + "_written_b", written.value());
  note(name + "_commit_ms", commit.wall.value());
}
BENCHMARK(BM_SaveAfterEdits)
    ->ArgName("edits")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// For contrast: serialising the whole store once, as a save did when it wrote one document.
void BM_SerialiseWholeStore(benchmark::State& state) {
  const Ledger& ledger = loadedShop();
  Timing timing;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Stopwatch serialising;
    std::string document;
    document.reserve(256 * ledger.size());
    document += "{\"v\":1,\"recs\":[";
    bool first = true;
    ledger.forEach([&](const Rec& rec) {
      if (!first) document += ',';
      first = false;
      writeRecJson(document, rec, true);
    });
    document += "]}";
    benchmark::DoNotOptimize(document.data());
    bytes = document.size();
    state.SetIterationTime(timing.add(serialising));
  }
  state.counters["MB"] = toMb(double(bytes));
  note(state, "whole_serialise", timing);
}
BENCHMARK(BM_SerialiseWholeStore)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BackupJson(benchmark::State& state) {
  const Ledger& ledger = loadedShop();
  Timing timing;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Stopwatch writing;
    const std::string backup = ledger.backupJson();
    benchmark::DoNotOptimize(backup.data());
    state.SetIterationTime(timing.add(writing));
    bytes = backup.size();
  }
  state.counters["MB"] = toMb(double(bytes));
  note(state, "backup", timing);
  note("backup_mb", toMb(double(bytes)));
}
BENCHMARK(BM_BackupJson)->UseManualTime()->Unit(benchmark::kMillisecond);

// The backup's bytes written to a file raw: page cache only, or through to the disk.
void BM_WriteBackupRaw(benchmark::State& state) {
  const bool sync = state.range(0) != 0;
  const std::string backup = loadedShop().backupJson();
  const fs::path file = shopOnDisk().root / "vantro-kuvi-backup.json";
  Timing timing;
  for (auto _ : state) {
    const Stopwatch writing;
    if (!writeRaw(file, backup, sync)) {
      state.SkipWithError("cannot write the backup file");
      break;
    }
    state.SetIterationTime(timing.add(writing));
  }
  state.counters["MB"] = toMb(double(backup.size()));
  note(state, sync ? "backup_write_sync" : "backup_write", timing);
}
BENCHMARK(BM_WriteBackupRaw)
    ->ArgName("fdatasync")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- Summary --------------------------------------------------------------------------------

// "812.3 ms", or "not run" when the benchmark was filtered out.
std::string shown(const std::string& name, const char* unit, int decimals = 1) {
  const auto value = figure(name);
  if (!value) return "not run";
  return format(("%." + std::to_string(decimals) + "f ").c_str(), *value) + unit;
}

// A timing as "wall ms (cpu ms CPU)".
std::string timed(const std::string& name, int decimals = 1) {
  const auto cpu = figure(name + "_cpu_ms");
  return shown(name + "_ms", "ms", decimals) +
         (cpu ? format(("  (%." + std::to_string(decimals) + "f CPU)").c_str(), *cpu) : "");
}

// How many times the baseline the figure is, as "(124x)", or "(1/8600)" when far below it.
std::string ratio(const std::string& of, const std::string& to) {
  const auto a = figure(of), b = figure(to);
  if (!a || !b || *a <= 0 || *b <= 0) return "";
  const double r = *a / *b;
  return r >= 0.1 ? format(" (%.1fx)", r) : format(" (1/%.0f)", 1 / r);
}

void row(const std::string& what, const std::string& measured, const std::string& target,
         const std::string& baseline) {
  std::printf("%-36s %-28s %-10s %s\n", what.c_str(), measured.c_str(), target.c_str(),
              baseline.c_str());
}

void printSummary() {
  const auto& slot = shopSlot();
  if (!slot) return;
  const GeneratedShop& s = slot->shop;
  std::printf(
      "\nFive-year shop: %zu records: %d parties, %d entries + %d written by bills, %d bills, "
      "%d items, %d stock movements, %d rules\n",
      s.records(), s.parties, s.entries, s.billEntries, s.bills, s.items, s.stockMoves, s.rules);
  std::printf("Generated in %.0f ms; first save of all rows %.0f ms; SQLite file %.1f MB\n",
              slot->generateSeconds * 1e3, slot->firstSaveSeconds * 1e3,
              toMb(double(slot->fileBytes)));
  std::printf("Times are wall clock, the calling thread's CPU time in brackets.\n\n");
  row("Figure", "This run", "Target", "Raw baseline in the same run (figure / baseline)");
  row("Load, warm cache", timed("load_warm"), "< 1000 ms",
      "read(): " + shown("raw_file_warm_ms", "ms") + ratio("load_warm_ms", "raw_file_warm_ms") +
          "; SQLite rows: " + shown("raw_rows_ms", "ms") + ratio("load_warm_ms", "raw_rows_ms"));
  row("  readStoredDocument", timed("load_warm_read"), "",
      "SQLite rows + simdjson parse: " + timed("rows_parse"));
  row("  adopt", timed("load_warm_adopt"), "", "");
  row("Load, cold cache", timed("load_cold"), "< 1000 ms",
      "read(): " + shown("raw_file_cold_ms", "ms") + ratio("load_cold_ms", "raw_file_cold_ms"));
  row("Load in a fresh process", timed("fresh_load"), "< 1000 ms",
      "read(): " + shown("raw_file_warm_ms", "ms") + ratio("fresh_load_ms", "raw_file_warm_ms"));
  row("  CPU of readStoredDocument / adopt", shown("fresh_read_cpu_ms", "ms"), "",
      shown("fresh_adopt_cpu_ms", "ms"));
  row("Peak memory of a load (ru_maxrss)", shown("peak_mb", "MB"), "< 300 MB",
      "RSS before loading " + shown("rss_before_mb", "MB") + ", after " +
          shown("rss_after_mb", "MB") + "; JSON of the rows " + shown("rows_json_mb", "MB"));
  for (const std::string edits : {"1", "10", "100"}) {
    const std::string name = "save" + edits;
    row("Save after " + edits + " edit(s), UI thread", timed(name, 3), edits == "1" ? "< 5 ms" : "",
        "whole-store serialise " + shown("whole_serialise_ms", "ms") +
            ratio(name + "_ms", "whole_serialise_ms"));
    row("  handed / WAL growth / written", shown(name + "_handed_b", "B", 0), "",
        shown(name + "_wal_b", "B", 0) + " / " + shown(name + "_written_b", "B", 0) + "; commit " +
            shown(name + "_commit_ms", "ms", 2) + ", update() " +
            shown(name + "_update_ms", "ms", 3));
  }
  row("Backup: backupJson()", timed("backup"), "",
      shown("backup_mb", "MB") + "; raw write " + shown("backup_write_ms", "ms") +
          ratio("backup_ms", "backup_write_ms") + ", with fdatasync " +
          shown("backup_write_sync_ms", "ms"));
  row("Generate the shop", timed("generate"), "",
      "newUid(): " + shown("new_uid_us", "us", 2) + " (" + shown("new_uid_cpu_us", "us", 2) +
          " CPU) x " + std::to_string(s.records()));
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  // Dates in the records are local days; fix the zone as the tests do.
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  // Before anything else makes this process big: see LoadProbe.
  vk::bench::loadProbe().start();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vk::bench::printSummary();
  vk::bench::loadProbe().stop();
  vk::bench::removeShopOnDisk();
  return 0;
}
