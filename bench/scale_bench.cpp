// The home at scale: databases holding 1, 10 and 100 wallets, 20 coins and
// 10,000 history rows, and for each
//   - the time from making the home to its first frame with every card
//     filled (totals of every wallet's balance), and the heap and resident
//     memory it then holds;
//   - a full balance refresh (every wallet in every coin) against the local
//     test network, from its start to the home's frame showing its results;
//   - the time from a tap on a coin to the detail's frame with its history.
// Each figure is a median; the report ends with how each grows from 10 to
// 100 wallets beside the growth of the rows the home draws. The cards are
// collapsed: what they show does not grow with the wallets, only the sums do.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/bench_scale
//
// The coins are ZOR, 18 ZTK tokens and one coin of no chain family that
// holds the history (its detail starts no updater that reaches a network).
// The history is split evenly over the wallets, so the coin opened holds
// 10,000, 1,000 or 100 rows; the detail shows the newest 100. Every keystore
// is a whole sealed one, as the program stores them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/batch.h"
#include "database/db_config.h"
#include "keystore/new_key.h"
#include "network/updater/balance_updater.h"
#include "home/coin_text.h"
#include "home/wallet_detail_controller.h"
#include "home/wallet_detail_page.h"
#include "home/wallet_detail_view.h"
#include "home/wallet_list_item_view.h"
#include "home/wallet_list_view.h"
#include "home/wallet_main_controller.h"
#include "stall_probe.h"
#include "updater_test_bed.h"
#include "frame/widget/app_window.h"
#include "program_assets.h"

namespace {

using namespace zw;
using appspeed::PaintWatch;
using net::testing::UpdaterTestBed;

constexpr int kCoins = 20;
constexpr int kTokens = kCoins - 2;
constexpr int kHistoryRows = 10000;
constexpr const char* kHistoryCoin = "090000000001";

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
  }
  return 0;
}

double heapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Turns the GUI thread's loop until `done` holds (checked every
// millisecond), then asks `widget` for a frame and waits for it painted.
void untilPainted(QWidget& widget, const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  PaintWatch watch;
  widget.installEventFilter(&watch);
  widget.update();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  widget.removeEventFilter(&watch);
}

std::string tokenContract(int t) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04x", 0xc001 + t);
  return std::string(36, '0') + hex;
}

// The test network, the databases and the wallets of one size.
struct Scene {
  explicit Scene(int walletCount) : bed(std::make_unique<UpdaterTestBed>()) {
    db::setServiceDb(bed->servicesDb);
    db::setPersonalizeDb(bed->personalizeDb);
    db::setMemoryDb(std::make_shared<db::MemoryDb>());

    keystore::KeystoreProfile profile;
    profile.name = "bench";
    const Json crypto = sealedCrypto();
    std::vector<db::KeystoreData> keystores;
    for (int i = 1; i <= walletCount; ++i) {
      auto wallet = net::testing::makeWallet(i, i);
      Json body = json::parse<Json>(wallet.row.body);
      body["crypto"] = crypto;
      wallet.row.body = body.dump();
      keystores.push_back(wallet.row);
      wallets.push_back(wallet);
      for (int t = 0; t < kTokens; ++t) {
        bed->zor.setContractAccount("0x" + tokenContract(t), wallet.zorId,
                                    {{"balance", "0x14d1120d7b160000"},
                                     {"index", nlohmann::json::array()},
                                     {"lockBalance", "0x0"},
                                     {"state", nullptr},
                                     {"stateCode", "0x0"}});
      }
    }
    setZorBalances(1);
    std::vector<db::CoinInfoData> coins = {net::testing::coinRow("000000000001", "ZOR", "", 0)};
    for (int t = 0; t < kTokens; ++t) {
      bed->zor.setContract("0x" + tokenContract(t), {{"name", "token"}});
      coins.push_back(net::testing::coinRow("0000000001" + std::to_string(10 + t),
                                            "Z" + std::to_string(t), tokenContract(t), t + 1));
    }
    coins.push_back(net::testing::coinRow(kHistoryCoin, "PTS", "", kCoins - 1));
    historyCoin = home::coin_text::coinOf(coins.back());

    std::vector<db::HistoryData> history;
    const auto now = std::chrono::system_clock::now();
    for (int i = 0; i < kHistoryRows; ++i) {
      history.emplace_back(keystores[i % walletCount].pubHash, kHistoryCoin, "tx" + std::to_string(i),
                           1, "address" + std::to_string(i), "recipient", 1.5 + i, 0.01,
                           now - std::chrono::minutes(i), std::nullopt, "{}");
    }
    auto& services = *bed->servicesDb;
    auto& personal = *bed->personalizeDb;
    services.batch([&](db::Batch& batch) {
      batch.insertOrUpdateAll(services.keystore(), keystores);
      batch.insertOrUpdateAll(services.coinInfo(), coins);
    });
    personal.batch([&](db::Batch& batch) { batch.insertOrUpdateAll(personal.history(), history); });
    openedWallet = keystores.front();
    openedRows = std::min<int>(home::WalletDetailController::kHistoryLimit, kHistoryRows / walletCount);
  }

  // Every wallet's ZOR deposit, so that a refresh changes what the cards show.
  void setZorBalances(int units) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(units) * 1000000000000000ULL);
    for (const auto& wallet : wallets) {
      bed->zor.setDeposit(wallet.zorId, {{"account", wallet.zorId}, {"balance", hex}, {"deposit", "0x0"}});
    }
  }

  static Json sealedCrypto() {
    static const Json crypto = [] {
      keystore::KeystoreProfile profile;
      profile.name = "bench";
      return keystore::NewKey::generate().seal("demo password", profile).toJson()["crypto"];
    }();
    return crypto;
  }

  std::unique_ptr<UpdaterTestBed> bed;
  std::vector<net::testing::TestWallet> wallets;
  data::CoinServiceInfo historyCoin;
  db::KeystoreData openedWallet;
  int openedRows = 0;
};

// Whether the home holds every balance row the database has, as stored.
bool homeHolds(const home::WalletMainController& home, const std::vector<db::BalanceData>& rows) {
  const auto& held = home.balances();
  for (const auto& row : rows) {
    const auto found = held.find(home::coin_text::balanceKey(row.currencyId, row.pubHash));
    if (found == held.end() || found->second.balance != row.balance) return false;
  }
  return true;
}

struct Figures {
  double homeMs = 0;
  double homeHeapMb = 0;
  double residentMb = 0;
  double refreshMs = 0;
  double detailMs = 0;
  int openedRows = 0;
};

std::map<int, Figures>& figures() {
  static std::map<int, Figures> byWallets;
  return byWallets;
}

void BM_Scale(benchmark::State& state) {
  const int walletCount = static_cast<int>(state.range(0));
  Scene scene(walletCount);
  net::BalanceUpdater updater(scene.bed->context);
  updater.allUpdateBalance();
  const auto stored = scene.bed->balances();
  Figures f;
  f.openedRows = scene.openedRows;

  for (auto _ : state) {
    // The home, made and filled from the databases as at the program's start.
    std::vector<double> homeMs, heap;
    for (int run = 0; run < 5; ++run) {
      malloc_trim(0);
      const double heapBefore = heapMb();
      QElapsedTimer clock;
      clock.start();
      home::WalletMainController controller;
      home::WalletListView list(&controller);
      list.resize(420, 800);
      list.show();
      controller.subscribe();
      untilPainted(list, [&] {
        return list.cards().size() == kCoins &&
               controller.keystores().size() == static_cast<size_t>(walletCount) &&
               homeHolds(controller, stored);
      });
      homeMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
      heap.push_back(heapMb() - heapBefore);
      if (run == 0) f.residentMb = residentMb();
    }
    f.homeMs = median(homeMs);
    f.homeHeapMb = median(heap);

    // A full refresh on a worker while the home shows, to the home's frame
    // with the new balances.
    {
      home::WalletMainController controller;
      home::WalletListView list(&controller);
      list.resize(420, 800);
      list.show();
      controller.subscribe();
      untilPainted(list, [&] { return homeHolds(controller, stored); });
      std::vector<double> refreshMs;
      for (int run = 0; run < 3; ++run) {
        scene.setZorBalances(run + 2);
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        std::thread worker([&] {
          updater.allUpdateBalance();
          QMetaObject::invokeMethod(&list, [&] { finished = true; });
        });
        while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        worker.join();
        const auto rows = scene.bed->balances();
        untilPainted(list, [&] { return homeHolds(controller, rows); });
        refreshMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
      }
      f.refreshMs = median(refreshMs);
    }

    // A coin's detail, from the tap to its frame with the history drawn.
    std::vector<double> detailMs;
    for (int run = 0; run < 9; ++run) {
      QElapsedTimer clock;
      clock.start();
      home::WalletDetailPage page(scene.openedWallet, scene.historyCoin);
      page.resize(420, 800);
      page.show();
      auto* controller = home::WalletDetailPage::controllerOf(page.view());
      auto* detail = qobject_cast<home::WalletDetailView*>(page.view());
      untilPainted(page, [&] {
        return controller->historyArrived() &&
               static_cast<int>(detail->rows().size()) == scene.openedRows;
      });
      detailMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    f.detailMs = median(detailMs);
  }
  state.counters["home_ms"] = f.homeMs;
  state.counters["home_heap_mb"] = f.homeHeapMb;
  state.counters["resident_mb"] = f.residentMb;
  state.counters["refresh_ms"] = f.refreshMs;
  state.counters["detail_ms"] = f.detailMs;
  std::printf(
      "%3d wallets x %d coins: home filled %7.1f ms (heap %5.1f MB, resident %5.1f MB); "
      "refresh of %4d pairs to the home %7.1f ms; detail with %d rows %6.1f ms "
      "(load average %s)\n",
      walletCount, kCoins, f.homeMs, f.homeHeapMb, f.residentMb, walletCount * kCoins, f.refreshMs,
      f.openedRows, f.detailMs, loadAverage().c_str());
  std::fflush(stdout);
  figures()[walletCount] = f;
}
BENCHMARK(BM_Scale)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

void reportGrowth() {
  auto& all = figures();
  if (!all.contains(10) || !all.contains(100)) return;
  const Figures& a = all[10];
  const Figures& b = all[100];
  std::printf(
      "from 10 to 100 wallets (10 x the wallets, 10 x the balance rows, the same 20 cards): "
      "home filled x %.2f, its heap x %.2f, refresh x %.2f, detail x %.2f (load average %s)\n",
      b.homeMs / a.homeMs, b.homeHeapMb / a.homeHeapMb, b.refreshMs / a.refreshMs,
      b.detailMs / a.detailMs, loadAverage().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  zw::bench::useProgramAssets();
  frame::AppWindow window(frame::RouteTable{{"/", [] { return new QWidget; }}});
  window.start();
  window.show();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  reportGrowth();
  return 0;
}
