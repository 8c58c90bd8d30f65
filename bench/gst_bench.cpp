// The month's GST files on a busy month of the five-year shop: 3,000 bills.
//
// GSTR-1 and the GST register are made for one month at a time from the GST screen and the
// command line. The shop's last month is filled up to 3,000 bills by copying its own bills
// under new numbers, so the month has the mix of sales, purchases and returns the generator
// makes. The baseline is the least any such file must do: the totals of each of those bills.
#include <benchmark/benchmark.h>

#include "core/billing/bill_calc.h"
#include "core/exports/csv_exports.h"
#include "core/gst/gstr1.h"
#include "core/gst/portal_json.h"
#include "core/ports/clock.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "five_year_shop.h"

namespace vk::bench {
namespace {

constexpr int kMonthBills = 3000;
const Date kLastDay = Date::fromCivil(2026, 11, 30);

class FixedClock : public Clock {
 public:
  std::int64_t nowMs() const override { return 1'795'000'000'000; }
  Date today() const override { return kLastDay; }
};

struct BusyMonth {
  FixedClock clock;
  ManualScheduler scheduler;
  Ledger ledger{clock, scheduler, nullptr};
  std::string book;
  std::vector<const Rec*> bills;

  BusyMonth() {
    ledger.load();
    book = generateFiveYearShop(ledger, kLastDay).bookUid;
    std::vector<Object> month;
    for (const Rec* bill : ledger.bills())
      if (bill->s("date").rfind("2026-11", 0) == 0) month.push_back(bill->data);
    for (std::size_t i = 0; month.size() + i < kMonthBills; ++i) {
      Object copy = month[i % month.size()];
      copy.set("no", "BM-" + std::to_string(i + 1));
      ledger.saveBill(copy);
    }
    for (const Rec* bill : ledger.bills())
      if (bill->s("date").rfind("2026-11", 0) == 0) bills.push_back(bill);
  }
};

BusyMonth& month() {
  static BusyMonth instance;
  return instance;
}

void BM_MonthBillTotals(benchmark::State& state) {
  BusyMonth& m = month();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Rec* bill : m.bills) sum += billTotals(bill->data, 2).total;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["bills"] = double(m.bills.size());
}

void BM_Gstr1(benchmark::State& state) {
  BusyMonth& m = month();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Gstr1 file = gstr1(m.ledger, m.book, 2026, 11, false);
    const std::string text = portalJson(Value(file.json));
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bills"] = double(m.bills.size());
  state.counters["json_bytes"] = double(bytes);
}

void BM_GstRegister(benchmark::State& state) {
  BusyMonth& m = month();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string csv = gstRegisterCsv(m.ledger, "2026-11-01", "2026-11-30");
    bytes = csv.size();
    benchmark::DoNotOptimize(csv);
  }
  state.counters["bills"] = double(m.bills.size());
  state.counters["csv_bytes"] = double(bytes);
}

BENCHMARK(BM_MonthBillTotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gstr1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GstRegister)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk::bench

BENCHMARK_MAIN();
