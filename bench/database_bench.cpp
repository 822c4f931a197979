// Writing a history batch, and the time from a committed write to the
// watcher's callback.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "database/app_support_dir.h"
#include "database/memory_db.h"
#include "database/personalize_db.h"

namespace zw::db {
namespace {

namespace fs = std::filesystem;

// A scratch application-support folder for one benchmark.
class ScratchDir {
 public:
  // mkdtemp replaces the X's in place, so pattern names the real folder afterwards. Declare this
  // object before the databases: locals are destroyed in reverse order, and the folder must
  // outlast them.
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "zw_bench_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    root_ = pattern;
    setApplicationSupportDirectory(root_ / "app");
  }
  ~ScratchDir() {
    setApplicationSupportDirectory(std::nullopt);
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  fs::path root_;
};

// Batch 3 and row 7 give the id "b3-7", so the same pair names the same row again. Times rise by
// one second per row, which makes the highest i the newest.
HistoryData historyRow(int64_t batch, int64_t i) {
  return HistoryData("2f3c9a0e5b7d41c6a8e2f0b19d4c7e63", "000000000001",
                     "b" + std::to_string(batch) + "-" + std::to_string(i), 1,
                     "a1b2c3d4e5f60718293a4b5c6d7e8f9012345678",
                     "0102030405060708090a0b0c0d0e0f1011121314", 1.25, 0.001,
                     fromUnixSeconds(1700000000 + i), std::nullopt,
                     R"({"hash":"0xabc","blockNumber":123456,"status":"1"})");
}

void BM_UpsertHistoryBatch(benchmark::State& state) {
  ScratchDir dir;
  PersonalizeDb db;
  db.allBalance().get();  // open and create before timing
  const int64_t n = state.range(0);
  int64_t batch = 0;
  for (auto _ : state) {
    // Building the rows stays out of the measured time.
    state.PauseTiming();
    std::vector<HistoryData> rows;
    rows.reserve(n);
    for (int64_t i = 0; i < n; ++i) rows.push_back(historyRow(batch, i));
    // The next round gets new ids, so it adds rows instead of rewriting these.
    ++batch;
    state.ResumeTiming();
    db.batch([&](Batch& b) { b.insertOrUpdateAll(db.history(), rows); });
  }
  // Counts rows, not batches: 10 iterations of 1000 report 10000 items.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpsertHistoryBatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Arg 1: an instant value watched in the memory database (the screen lock).
// Arg 100: a coin's newest hundred histories watched in the personal file.
void BM_WatchLatency(benchmark::State& state) {
  ScratchDir dir;
  MemoryDb memory;
  PersonalizeDb personal;
  const bool list = state.range(0) > 1;
  std::atomic<int64_t> delivered{0};
  // Declared after the databases and the counter, so it is destroyed before them and its callback
  // has no dead counter to touch.
  Subscription sub;
  if (list) {
    personal.batch([&](Batch& b) {
      for (int i = 0; i < 100; ++i) b.insertOrUpdate(personal.history(), historyRow(-1, i));
    });
    sub = personal.findHistories("2f3c9a0e5b7d41c6a8e2f0b19d4c7e63", "000000000001", 100)
              .watch(inlineExecutor(), [&](const std::vector<HistoryData>&) { ++delivered; });
  } else {
    sub = memory.getInstantValue("screen_lock")
              .watchSingleOrNull(inlineExecutor(),
                                 [&](const std::optional<InstantValueData>&) { ++delivered; });
  }
  while (delivered.load() == 0) std::this_thread::yield();

  int64_t i = 0;
  for (auto _ : state) {
    // Read before the write: the callback may run before the write returns, and a count taken
    // later would wait for a delivery already made.
    const int64_t before = delivered.load();
    if (list) {
      personal.balance().insertOrUpdate(BalanceData("x", "y", 1.0, {}, {}, {}, "{}"));
      // Rewrites one of the hundred rows stored above, so the list keeps its length: i = 250
      // writes "b-1-50".
      personal.history().insertOrUpdate(historyRow(-1, i % 100));
    } else {
      memory.instantValue().insertOrUpdate(InstantValueData("screen_lock", std::to_string(i)));
    }
    // The clock starts once the write has returned, so the time covers the notification and not
    // the write itself.
    const auto committed = std::chrono::steady_clock::now();
    while (delivered.load() == before) std::this_thread::yield();
    const auto called = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(called - committed).count());
    ++i;
  }
}
// UseManualTime makes the report use the time set in the loop; the default clock would include the
// writes.
BENCHMARK(BM_WatchLatency)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zw::db
