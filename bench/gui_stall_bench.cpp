// How smooth the window stays while the core works: the longest stall of the
// GUI thread's event loop during an unlock, a key creation, the stored
// results of a full balance refresh of 20 wallets x 10 coins reaching the
// home, and the opening of a coin with 100 history rows; each beside the
// longest stall of the same run's idle loop over as long a stretch (on a
// busy machine the scheduler alone makes stalls). The verdict is the stall
// above that baseline: one frame, 16 ms, at most. It is taken on the stalls
// less the time the GUI thread waited for a CPU within them (the kernel's
// count per thread), which the machine's load does not inflate; the plain
// stalls are printed beside them.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/bench_gui_stall
//
// The keystores cost what the program's own do (scrypt n = 262144). The
// refresh is its write of 200 balance rows in one transaction on a worker,
// as the balance updater stores them, and everything the home then does on
// the GUI thread until every card has repainted; the network part of a
// refresh runs off the GUI thread (bench_updaters measures it). The coins
// belong to no chain family, so no updater the detail starts reaches a
// network.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "bridge/tasks.h"
#include "common/app_config.h"
#include "common/secure_memory.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "frame/defines/decimal_pattern.h"
#include "keystore/new_key.h"
#include "home/coin_text.h"
#include "home/wallet_detail_controller.h"
#include "home/wallet_detail_page.h"
#include "home/wallet_detail_view.h"
#include "home/wallet_list_item_view.h"
#include "home/wallet_list_view.h"
#include "home/wallet_main_controller.h"
#include "stall_probe.h"
#include "frame/widget/app_window.h"
#include "frame/widget/feedback.h"
#include "program_assets.h"

namespace {

using namespace zw;
using appspeed::PaintWatch;
using appspeed::StallProbe;

constexpr int kWallets = 20;
constexpr int kCoins = 10;
constexpr int kHistoryRows = 100;
constexpr double kFrameMs = 16;
const char* const kPassword = "demo password";

struct Stretch {
  double workMs = 0;
  double stallMs = 0;
  double idleMs = 0;
  // The same less the GUI thread's waits for a CPU.
  double ownStallMs = 0;
  double ownIdleMs = 0;
  // When the work's own longest stall began, from the start of the work.
  double ownStallAtMs = 0;
};

// Starts the work with `begin`, which calls the finish callback on the GUI
// thread once the work has reached the screen, and keeps the loop turning
// with the probe ticking until then; then the same stretch again idle.
Stretch probeWhile(const std::function<void(std::function<void()>)>& begin) {
  StallProbe probe;
  QEventLoop loop;
  bool finished = false;
  Stretch stretch;
  QElapsedTimer clock;
  probe.start();
  clock.start();
  begin([&] {
    finished = true;
    loop.quit();
  });
  if (!finished) loop.exec();
  stretch.workMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  stretch.stallMs = probe.stop();
  stretch.ownStallMs = probe.ownLongest();
  stretch.ownStallAtMs = probe.ownAt();
  probe.start();
  QTimer::singleShot(static_cast<int>(stretch.workMs), &loop, &QEventLoop::quit);
  loop.exec();
  stretch.idleMs = probe.stop();
  stretch.ownIdleMs = probe.ownLongest();
  return stretch;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

void report(benchmark::State& state, const char* what, const std::vector<Stretch>& stretches) {
  std::vector<double> work, stall, idle, above, ownStall, ownIdle, ownAbove, ownAt;
  for (const Stretch& s : stretches) {
    work.push_back(s.workMs);
    stall.push_back(s.stallMs);
    idle.push_back(s.idleMs);
    above.push_back(s.stallMs - s.idleMs);
    ownStall.push_back(s.ownStallMs);
    ownIdle.push_back(s.ownIdleMs);
    ownAbove.push_back(s.ownStallMs - s.ownIdleMs);
    ownAt.push_back(s.ownStallAtMs);
  }
  const double over = median(ownAbove);
  state.counters["work_ms"] = median(work);
  state.counters["stall_ms"] = median(stall);
  state.counters["idle_stall_ms"] = median(idle);
  state.counters["above_idle_ms"] = median(above);
  state.counters["own_stall_ms"] = median(ownStall);
  state.counters["own_idle_stall_ms"] = median(ownIdle);
  state.counters["own_above_idle_ms"] = over;
  std::printf(
      "%s: less the GUI thread's waits for a CPU: longest stall %.1f ms (at %.0f ms of the "
      "work), idle as long %.1f ms, above idle %.1f ms (goal <= %.0f: %s, worst %.1f); "
      "as the clock runs: %.1f ms, idle %.1f ms, above idle %.1f ms; work %.0f ms; medians of "
      "%zu; load average %s\n",
      what, median(ownStall), median(ownAt), median(ownIdle), over, kFrameMs,
      over <= kFrameMs ? "met" : "NOT MET", *std::max_element(ownAbove.begin(), ownAbove.end()),
      median(stall), median(idle), median(above), median(work), stretches.size(),
      loadAverage().c_str());
  std::fflush(stdout);
}

// The databases of a home with 20 wallets (one real keystore under each
// name) and 10 coins, 100 history rows of the first coin of the first
// wallet; in a folder of its own, removed at exit.
class Scene {
 public:
  Scene() {
    root_ = std::filesystem::temp_directory_path() /
            ("zw-bench-stall-" + std::to_string(std::random_device()()));
    db::setApplicationSupportDirectory(root_);
    config::setNetwork(Network::MAIN_NET);
    services = std::make_shared<db::ServicesDb>();
    personal = std::make_shared<db::PersonalizeDb>();
    db::setServiceDb(services);
    db::setPersonalizeDb(personal);
    db::setMemoryDb(std::make_shared<db::MemoryDb>());

    keystore::KeystoreProfile profile;
    profile.name = "bench";
    sealed = keystore::NewKey::generate().seal(kPassword, profile);
    const std::string body = sealed.toJson().dump();
    for (int w = 0; w < kWallets; ++w) {
      std::string pubHash = w == 0 ? sealed.pubHash : std::string(40, 'a' + (w % 6));
      if (w > 0) pubHash.replace(34, 6, std::to_string(100000 + w));
      services->keystore().insertOrUpdate(db::KeystoreData(pubHash, w, body));
      wallets.push_back(pubHash);
    }
    for (int c = 0; c < kCoins; ++c) {
      data::CoinServiceInfo coin;
      const std::string number = std::to_string(c + 1);
      coin.currencyId = "09" + std::string(10 - number.size(), '0') + number;
      coin.dappSymbol = "C" + std::to_string(c);
      coin.dappType = "ZOR";
      coin.name = "Coin " + std::to_string(c);
      services->coinInfo().insertOrUpdate(home::coin_text::rowOf(coin, c));
      coins.push_back(coin);
    }
    std::vector<db::HistoryData> history;
    const auto now = std::chrono::system_clock::now();
    for (int i = 0; i < kHistoryRows; ++i) {
      history.emplace_back(wallets[0], *coins[0].currencyId, "tx" + std::to_string(i), 1,
                           "address" + std::to_string(i), "recipient", 1.5 + i, 0.01,
                           now - std::chrono::minutes(i), std::nullopt, "{}");
    }
    personal->batch([&](db::Batch& batch) { batch.insertOrUpdateAll(personal->history(), history); });
  }
  ~Scene() { std::filesystem::remove_all(root_); }

  std::shared_ptr<db::ServicesDb> services;
  std::shared_ptr<db::PersonalizeDb> personal;
  keystore::Keystore sealed;
  std::vector<std::string> wallets;
  std::vector<data::CoinServiceInfo> coins;

 private:
  std::filesystem::path root_;
};

Scene& scene() {
  static Scene instance;
  return instance;
}

// Runs `work` on a lane under a progress overlay, as the screens do, and
// calls `done` on the GUI thread after.
template <class Work>
QCoro::Task<void> onLane(bridge::Lane lane, Work work, std::function<void()> done) {
  {
    frame::ProgressScope progress(QStringLiteral("processing"));
    co_await bridge::Tasks::run(lane, work);
  }
  done();
}

void BM_Unlock(benchmark::State& state) {
  const keystore::Keystore& keystore = scene().sealed;
  std::vector<Stretch> stretches;
  for (auto _ : state) {
    auto unlock = [&keystore] {
      chain::Bytes key = keystore.crypto.asyncRestoreKey(kPassword).get();
      keystore.checkPrivateKey(key);
      secureWipe(key);
    };
    stretches.push_back(probeWhile(
        [&](std::function<void()> done) { onLane(bridge::Lane::Keystore, unlock, done); }));
    state.SetIterationTime(stretches.back().workMs / 1000);
  }
  report(state, "unlock", stretches);
}

void BM_KeyCreation(benchmark::State& state) {
  std::vector<Stretch> stretches;
  for (auto _ : state) {
    stretches.push_back(probeWhile([](std::function<void()> done) {
      // The key is drawn on the GUI thread and sealed on the keystore lane,
      // as the key creation screen does.
      auto key = std::make_shared<keystore::NewKey>(keystore::NewKey::generate());
      auto seal = [key] {
        keystore::KeystoreProfile profile;
        profile.name = "bench";
        return key->seal(kPassword, profile);
      };
      onLane(bridge::Lane::Keystore, seal, done);
    }));
    state.SetIterationTime(stretches.back().workMs / 1000);
  }
  report(state, "key creation", stretches);
}

void BM_RefreshResultsReachHome(benchmark::State& state) {
  Scene& s = scene();
  home::WalletMainController controller;
  home::WalletListView list(&controller);
  list.resize(420, 800);
  list.show();
  controller.subscribe();
  while (list.cards().size() < kCoins) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  std::vector<std::unique_ptr<PaintWatch>> watches;
  for (auto* card : list.cards()) {
    watches.push_back(std::make_unique<PaintWatch>());
    card->totalLabel()->installEventFilter(watches.back().get());
  }

  std::vector<Stretch> stretches;
  double amount = 1;
  for (auto _ : state) {
    amount += 1;
    const QString expected = frame::DecimalPattern::amount(amount * kWallets);
    std::vector<db::BalanceData> rows;
    for (const auto& pubHash : s.wallets) {
      for (const auto& coin : s.coins) {
        rows.emplace_back(pubHash, *coin.currencyId, amount, 0.0, 0.0, 0.0, "{}");
      }
    }
    for (auto& watch : watches) watch->painted = false;
    stretches.push_back(probeWhile([&](std::function<void()> done) {
      auto store = [personal = s.personal, rows] {
        personal->batch([&](db::Batch& batch) { batch.insertOrUpdateAll(personal->balance(), rows); });
      };
      onLane(bridge::Lane::Pool, store, [] {});
      // Done once every card shows the new total and has repainted it.
      auto* poll = new QTimer(&list);
      poll->setInterval(1);
      QObject::connect(poll, &QTimer::timeout, [&, poll, done] {
        const auto cards = list.cards();
        for (std::size_t i = 0; i < cards.size(); ++i) {
          if (cards[i]->totalLabel()->text() != expected || !watches[i]->painted) return;
        }
        poll->deleteLater();
        poll->stop();
        done();
      });
      poll->start();
    }));
    state.SetIterationTime(stretches.back().workMs / 1000);
  }
  for (std::size_t i = 0; i < watches.size(); ++i) {
    list.cards()[i]->totalLabel()->removeEventFilter(watches[i].get());
  }
  report(state, "refresh results of 20 wallets x 10 coins reaching the home", stretches);
}

void BM_OpenCoinWithHistory(benchmark::State& state) {
  Scene& s = scene();
  const db::KeystoreData wallet(s.sealed.pubHash, 0, s.sealed.toJson().dump());
  std::vector<Stretch> stretches;
  for (auto _ : state) {
    std::unique_ptr<home::WalletDetailPage> page;
    PaintWatch watch;
    bool askedPaint = false;
    stretches.push_back(probeWhile([&](std::function<void()> done) {
      // Opened from a tap: the page is made and shown by one event.
      QTimer::singleShot(0, [&, done] {
        page = std::make_unique<home::WalletDetailPage>(wallet, s.coins[0]);
        page->installEventFilter(&watch);
        page->resize(420, 800);
        page->show();
        auto* controller = home::WalletDetailPage::controllerOf(page->view());
        auto* poll = new QTimer(page.get());
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, [&, poll, controller, done] {
          // Every row made, then the frame after it painted.
          auto* detail = qobject_cast<home::WalletDetailView*>(page->view());
          if (!controller->historyArrived() || controller->histories().size() != kHistoryRows ||
              detail->rows().size() != kHistoryRows) {
            return;
          }
          if (!askedPaint) {
            askedPaint = true;
            watch.painted = false;
            page->update();
            return;
          }
          if (!watch.painted) return;
          poll->stop();
          done();
        });
        poll->start();
      });
    }));
    if (page) page->removeEventFilter(&watch);
    page.reset();
    state.SetIterationTime(stretches.back().workMs / 1000);
  }
  report(state, "opening a coin with 100 history rows", stretches);
}

BENCHMARK(BM_Unlock)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyCreation)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshResultsReachHome)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCoinWithHistory)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  zw::bench::useProgramAssets();
  // The main window is up, as in the program: the progress overlay shows on it.
  frame::AppWindow window(frame::RouteTable{{"/", [] { return new QWidget; }}});
  window.start();
  window.show();
  scene();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bridge::Tasks::waitForIdle();
  return 0;
}
