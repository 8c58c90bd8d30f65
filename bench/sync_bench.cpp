// Backup and sync of the five-year shop through the development server on loopback, with the
// program's own client (Qt's network stack, the sync engine, the store): the upload of the whole
// shop from one device and its download to a second, in records per second each way, and the
// time each exchange of 2,000 records holds the UI thread, beside the time it takes only to
// parse that exchange's reply in the same run. A summary with the targets follows the table.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "bench_timing.h"
#include "core/base/json.h"
#include "core/cloud/api.h"
#include "core/cloud/cloud.h"
#include "core/cloud/secret_box.h"
#include "core/cloud/session.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "five_year_shop.h"
#include "launcher.h"
#include "platform/qt_http.h"

namespace vk::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "shopkeeper";
constexpr const char* kPassword = "bench password";

// Times the handling of each reply on the calling (UI) thread: reading it, merging it into the
// store, the bookkeeping, and writing and handing over the next request. Keeps the reply
// bodies, so that parsing them alone can be timed afterwards.
class TimingTransport : public HttpTransport {
 public:
  explicit TimingTransport(HttpTransport& inner) : inner_(inner) {}
  void send(HttpRequest request, Done done) override {
    inner_.send(std::move(request), [this, done = std::move(done)](HttpReply reply) {
      if (keepBodies) bodies.push_back(reply.body);
      Stopwatch watch;
      done(std::move(reply));
      handling.push_back(watch.seconds() * 1e3);
      handlingCpu.push_back(watch.cpuSeconds() * 1e3);
    });
  }
  void clear() {
    handling.clear();
    handlingCpu.clear();
    bodies.clear();
  }

  bool keepBodies = false;
  std::vector<double> handling, handlingCpu;  // ms per reply
  std::vector<std::string> bodies;

 private:
  HttpTransport& inner_;
};

// One device: a memory-only store (saving is the store benchmark's subject) on the shop's
// clock, and the program's client.
struct Device {
  explicit Device(const std::string& server, const std::string& keyFile)
      : secrets(keyFile),
        api(timing, scheduler, checkServerUrl(server)),
        ledger(clock, scheduler, nullptr),
        session(api, nullptr, secrets),
        cloud(api, session, ledger, scheduler, clock) {
    ledger.load();
  }

  template <typename Result, typename Start>
  Result await(Start start) {
    std::optional<Result> result;
    QEventLoop loop;
    start([&](Result r) {
      result = std::move(r);
      loop.quit();
    });
    while (!result) {
      scheduler.advance(0);
      if (!result) loop.exec();
    }
    return *result;
  }
  bool signIn() {
    return await<LoginResult>([&](auto done) { session.login(kUser, kPassword, done); }).ok;
  }

  ShopClock clock;
  ManualScheduler scheduler;
  QtHttpTransport qt;
  TimingTransport timing{qt};
  SecretBox secrets;
  Api api;
  Ledger ledger;
  Session session;
  Cloud cloud;
};

// The server and the devices of this run.
struct Run {
  fs::path folder;
  std::unique_ptr<devserver::Launcher> server;
  std::unique_ptr<Device> uploader;
  bool uploaded = false;
  std::size_t records = 0;
};

Run& run() {
  static Run instance;
  return instance;
}

bool startServer() {
  Run& r = run();
  if (r.server) return true;
  r.folder = fs::temp_directory_path() / ("vk-sync-bench-" + std::to_string(::getpid()));
  fs::remove_all(r.folder);
  fs::create_directories(r.folder);
  r.server = std::make_unique<devserver::Launcher>(VANTRO_DEVSERVER, r.folder.string(), 2000,
                                                   "bench-admin");
  if (!r.server->start()) return false;
  const auto made = r.server->admin("POST", "/admin/accounts",
                                    std::string(R"({"kind":"user","username":")") + kUser +
                                        R"(","password":")" + kPassword + "\"}");
  return made && made->status == 200;
}

struct Batches {
  double meanMs = 0, maxMs = 0, meanCpuMs = 0, maxCpuMs = 0;
};

Batches batchesOf(const std::vector<double>& wall, const std::vector<double>& cpu) {
  Batches b;
  if (wall.empty()) return b;
  for (std::size_t i = 0; i < wall.size(); ++i) {
    b.meanMs += wall[i];
    b.meanCpuMs += cpu[i];
    b.maxMs = std::max(b.maxMs, wall[i]);
    b.maxCpuMs = std::max(b.maxCpuMs, cpu[i]);
  }
  b.meanMs /= double(wall.size());
  b.meanCpuMs /= double(wall.size());
  return b;
}

void noteBatches(benchmark::State& state, const std::string& name, const Batches& b) {
  note(name + "_batch_ms", b.meanMs);
  note(name + "_batch_max_ms", b.maxMs);
  note(name + "_batch_cpu_ms", b.meanCpuMs);
  note(name + "_batch_max_cpu_ms", b.maxCpuMs);
  state.counters["batch_ms"] = b.meanMs;
  state.counters["batch_max_ms"] = b.maxMs;
}

// The whole shop from a device that has never synced: 2,000 records per request.
void BM_UploadFiveYearShop(benchmark::State& state) {
  if (!startServer()) {
    state.SkipWithError("the development server did not start");
    return;
  }
  Run& r = run();
  for (auto _ : state) {
    r.uploader = std::make_unique<Device>(r.server->url(), (r.folder / "a.key").string());
    Device& a = *r.uploader;
    r.records = generateFiveYearShop(a.ledger, kLastDay).records();
    if (!a.signIn()) {
      state.SkipWithError("sign-in failed");
      return;
    }
    a.timing.clear();
    Stopwatch whole;
    double firstMs = 0, firstCpuMs = 0;
    const bool completed = a.await<bool>([&](auto done) {
      // The first request is written inside syncNow: that batch's time on the UI thread.
      Stopwatch first;
      a.cloud.syncNow(done);
      firstMs = first.seconds() * 1e3;
      firstCpuMs = first.cpuSeconds() * 1e3;
    });
    const double seconds = whole.seconds();
    state.SetIterationTime(seconds);
    if (a.ledger.dirtyCount() != 0 || !completed) {
      state.SkipWithError("the upload did not complete");
      return;
    }
    auto wall = a.timing.handling, cpu = a.timing.handlingCpu;
    wall.push_back(firstMs);
    cpu.push_back(firstCpuMs);
    noteBatches(state, "upload", batchesOf(wall, cpu));
    note("upload_s", seconds);
    note("upload_rps", double(r.records) / seconds);
    note("upload_exchanges", double(a.cloud.lastRun().exchanges));
    state.counters["records_per_s"] = double(r.records) / seconds;
    state.counters["exchanges"] = a.cloud.lastRun().exchanges;
    r.uploaded = true;
  }
}
BENCHMARK(BM_UploadFiveYearShop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The whole shop to a second device, signed in for the first time: pages of 2,000 records.
void BM_DownloadToSecondDevice(benchmark::State& state) {
  Run& r = run();
  if (!r.uploaded) {
    state.SkipWithError("needs BM_UploadFiveYearShop first");
    return;
  }
  for (auto _ : state) {
    Device b(r.server->url(), (r.folder / "b.key").string());
    if (!b.signIn()) {
      state.SkipWithError("sign-in failed");
      return;
    }
    b.timing.clear();
    b.timing.keepBodies = true;
    Stopwatch whole;
    const bool completed = b.await<bool>([&](auto done) { b.cloud.syncNow(done); });
    const double seconds = whole.seconds();
    state.SetIterationTime(seconds);
    if (!completed || b.ledger.size() != r.records) {
      state.SkipWithError("the download did not bring the whole shop");
      return;
    }
    noteBatches(state, "download", batchesOf(b.timing.handling, b.timing.handlingCpu));

    // Baseline: the same replies, only parsed.
    std::vector<double> parseWall, parseCpu;
    for (const std::string& body : b.timing.bodies) {
      Stopwatch parse;
      auto value = parseJson(body);
      benchmark::DoNotOptimize(value);
      parseWall.push_back(parse.seconds() * 1e3);
      parseCpu.push_back(parse.cpuSeconds() * 1e3);
    }
    const Batches parsed = batchesOf(parseWall, parseCpu);
    note("parse_batch_ms", parsed.meanMs);
    note("parse_batch_max_ms", parsed.maxMs);
    note("parse_batch_cpu_ms", parsed.meanCpuMs);
    double bytes = 0;
    for (const std::string& body : b.timing.bodies) bytes += double(body.size());
    note("reply_mb", bytes / double(b.timing.bodies.size()) / (1024.0 * 1024.0));
    note("download_s", seconds);
    note("download_rps", double(r.records) / seconds);
    note("download_exchanges", double(b.cloud.lastRun().exchanges));
    state.counters["records_per_s"] = double(r.records) / seconds;
    state.counters["exchanges"] = b.cloud.lastRun().exchanges;
    state.counters["parse_ms"] = parsed.meanMs;
  }
}
BENCHMARK(BM_DownloadToSecondDevice)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// --- Summary --------------------------------------------------------------------------------

std::string shown(const std::string& name, const char* pattern) {
  const auto value = figure(name);
  return value ? format(pattern, *value) : std::string("not run");
}

void row(const std::string& what, const std::string& measured, const std::string& target,
         const std::string& baseline) {
  std::printf("%-40s %-26s %-10s %s\n", what.c_str(), measured.c_str(), target.c_str(),
              baseline.c_str());
}

void printSummary() {
  if (!figure("upload_s")) return;
  std::printf("\nFive-year shop: %zu records, synced through vantro-devserver on 127.0.0.1\n",
              run().records);
  std::printf("Times are wall clock; per-batch times are the UI thread's, CPU in brackets.\n\n");
  row("Figure", "This run", "Target", "Baseline in the same run");
  row("Upload, first sync of the shop", shown("upload_s", "%.1f s"), "< 30 s",
      shown("upload_rps", "%.0f records/s") + ", " + shown("upload_exchanges", "%.0f exchanges"));
  row("  UI thread per 2,000-record batch",
      shown("upload_batch_ms", "%.1f ms") + shown("upload_batch_cpu_ms", " (%.1f CPU)"), "< 50 ms",
      "slowest " + shown("upload_batch_max_ms", "%.1f ms") +
          shown("upload_batch_max_cpu_ms", " (%.1f CPU)"));
  if (!figure("download_s")) return;
  row("Download to a second device", shown("download_s", "%.1f s"), "< 30 s",
      shown("download_rps", "%.0f records/s") + ", " +
          shown("download_exchanges", "%.0f exchanges"));
  row("  UI thread per 2,000-record batch",
      shown("download_batch_ms", "%.1f ms") + shown("download_batch_cpu_ms", " (%.1f CPU)"),
      "< 50 ms",
      "parse alone " + shown("parse_batch_ms", "%.1f ms") +
          shown("parse_batch_cpu_ms", " (%.1f CPU)") + "; reply " + shown("reply_mb", "%.2f MB"));
  row("  slowest batch",
      shown("download_batch_max_ms", "%.1f ms") + shown("download_batch_max_cpu_ms", " (%.1f CPU)"),
      "", "parse alone " + shown("parse_batch_max_ms", "%.1f ms"));
}

}  // namespace
}  // namespace vk::bench

int main(int argc, char** argv) {
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vk::bench::printSummary();
  auto& run = vk::bench::run();
  run.uploader.reset();
  run.server.reset();
  std::filesystem::remove_all(run.folder);
  return 0;
}
