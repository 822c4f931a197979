// How long a watched balance change takes to reach the card on screen: the
// balance row is written (and committed) through the real personal
// database, the home screen's watch delivers it to the GUI thread, the card
// sets its total and the label repaints. One frame is 16 ms.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_home
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <algorithm>
#include <filesystem>
#include <random>

#include "common/app_config.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "home/coin_text.h"
#include "home/wallet_list_item_view.h"
#include "home/wallet_list_view.h"
#include "home/wallet_main_controller.h"
#include "stall_probe.h"
#include "program_assets.h"

namespace {

using namespace zw;
using appspeed::PaintWatch;

// The coin id is the one the benchmark registers below, so each row belongs to the coin whose card
// is being watched.
db::BalanceData balance(const std::string& pubHash, double amount) {
  return db::BalanceData(pubHash, "000000000001", amount, 0.0, 0.0, 0.0, "{}");
}

void BM_BalanceWriteToCardRepaint(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("zw-bench-home-" + std::to_string(std::random_device()()));
  // Neither database is given a path when it is constructed, so the directory is set first.
  db::setApplicationSupportDirectory(root);
  config::setNetwork(Network::MAIN_NET);
  auto services = std::make_shared<db::ServicesDb>();
  auto personal = std::make_shared<db::PersonalizeDb>();
  db::setServiceDb(services);
  db::setPersonalizeDb(personal);
  db::setMemoryDb(std::make_shared<db::MemoryDb>());
  data::CoinServiceInfo zor;
  zor.currencyId = "000000000001";
  zor.dappSymbol = "ZOR";
  zor.dappType = "ZOR";
  zor.name = "Zorvane";
  services->coinInfo().insertOrUpdate(home::coin_text::rowOf(zor, 0));
  const std::string pubHash(40, 'a');
  services->keystore().insertOrUpdate(db::KeystoreData(pubHash, 0, "{\"name\": \"bench\"}"));

  home::WalletMainController controller;
  home::WalletListView list(&controller);
  list.resize(400, 600);
  list.show();
  // The card appears only once events have been processed, so the loop below turns the event loop
  // until the list has one; it has no time limit.
  controller.subscribe();
  while (list.cards().empty()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QLabel* total = list.cards()[0]->totalLabel();
  PaintWatch watch;
  total->installEventFilter(&watch);

  std::vector<double> samples;
  double amount = 1;
  for (auto _ : state) {
    // Each round writes a new whole number, 2 first and 201 after 200 rounds, so the label's old
    // text can never match the expected one.
    amount += 1;
    const QString expected = QString::number(amount, 'f', 0);
    // Cleared before the write, so that a paint from the previous round does not count for this
    // one.
    watch.painted = false;
    personal->balance().insertOrUpdate(balance(pubHash, amount));
    // The clock starts when the write call has returned, so time spent inside that call is not in
    // the sample.
    QElapsedTimer timer;
    timer.start();
    // The text is set before it is drawn, so matching text alone would end the wait too early.
    while (!(total->text() == expected && watch.painted)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    samples.push_back(ms);
    // Manual time is given in seconds, so 8 ms is passed as 0.008.
    state.SetIterationTime(ms / 1000);
  }
  std::sort(samples.begin(), samples.end());
  // With 200 sorted samples this takes index 100, the upper of the two middle values.
  state.counters["median_ms"] = samples[samples.size() / 2];
  state.counters["worst_ms"] = samples.back();
  state.counters["samples"] = static_cast<double>(samples.size());
  total->removeEventFilter(&watch);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_BalanceWriteToCardRepaint)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when QApplication is constructed, so the default is set before that; a
  // value already in the environment is kept.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  zw::bench::useProgramAssets();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
