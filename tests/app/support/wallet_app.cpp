#include "support/wallet_app.h"

#include <QCoreApplication>
#include <QTest>
#include <random>
#include <stdexcept>

#include "bridge/tasks.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/start_up.h"
#include "keystore/scrypt_kdf_params.h"
#include "network/config/asset_bundle.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/initialize/web3_provider.h"
#include "shell/routes.h"
#include "shell/wiring.h"
#include "support/app_test_support.h"
#include "services/config_service.h"
#include "support/start_stand_in.h"
#include "testnet/demo/demo_wallets.h"
#include "frame/widget/pinned_notice.h"

namespace zw::apptest {

WalletApp::WalletApp(Options options) {
  std::random_device random;
  root_ = fs::temp_directory_path() / ("zw-wallet-app-" + std::to_string(random()) + "-" +
                                       std::to_string(QCoreApplication::applicationPid()));
  fs::create_directories(root_);
  keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});

  testnet::LocalTestNetwork::Options net;
  net.nodes = options.nodes;
  net.ethereum = options.ethereum;
  network_ = std::make_unique<testnet::LocalTestNetwork>(net);
  network_->writeClientFiles(configDir());
  // The program's own assets; the network's server lists are in the
  // configuration folder, as for an installed program.
  fs::create_directories(assetDir() / "resources/raws");
  fs::copy(sourceDir() / "resources/languages", assetDir() / "resources/languages",
           fs::copy_options::recursive);
  fs::copy(sourceDir() / "resources/images", assetDir() / "resources/images",
           fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(sourceDir() / "resources/raws")) {
    if (entry.path().extension() == ".html") {
      fs::copy(entry.path(), assetDir() / "resources/raws" / entry.path().filename());
    }
  }
  if (options.demo) seeded_ = testnet::DemoData::seed(*network_);

  db::setApplicationSupportDirectory(appDir());
  config::setConfigDir(configDir());
  config::setAssetRoot(assetDir());
  config::setNetwork(Network::MAIN_NET);
  // As in a new process: nothing of an earlier test's run in the slots the
  // window watches before the start-up fills them.
  db::setMemoryDb(std::make_shared<db::MemoryDb>());
  db::setServiceDb(std::make_shared<db::ServicesDb>());
  db::setPersonalizeDb(std::make_shared<db::PersonalizeDb>());
  frame::RouteTable routes = shell::shellRoutes();
  if (!options.splash) {
    QStringList names;
    for (const auto& [name, builder] : routes) names << name;
    names.removeAll(QStringLiteral("/"));
    routes["/"] = [names] { return new StartStandIn(names); };
  }
  window_ = std::make_unique<frame::AppWindow>(std::move(routes));
  shell::wireScreens(*window_);
}

WalletApp::~WalletApp() {
  window_.reset();
  // A notice stays up until dismissed, and the next test's window is new.
  frame::PinnedNotice::instance().dismiss();
  bridge::Tasks::waitForIdle();
  // The registry's clients keep connections to the network open.
  net::Web3Provider::initialize({}, "", Network::MAIN_NET);
  network_.reset();
  keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  // The local channel store lives in this window's folder, which goes now:
  // the next window opens its own.
  services::ConfigService::closeLocalStore();
  db::setApplicationSupportDirectory(std::nullopt);
  config::setConfigDir({});
  config::setAssetRoot({});
  config::setNetwork(Network::MAIN_NET);
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void WalletApp::storeDemoWallets() {
  config::initConfig();
  testnet::DemoData::storeWallets(testnet::DemoData::kPassword, seeded_);
}

void WalletApp::start(const QString& route) {
  const auto result = await(frame::StartUp::run(frame::StartUpOptions({}, window_.get())));
  if (!result.run) throw std::runtime_error("the start-up ended the program");
  window_->start(route);
  // The window a person works in is the active one (focus, keys).
  window_->activateWindow();
  if (!QTest::qWaitForWindowActive(window_.get(), static_cast<int>(
                                                     std::chrono::milliseconds(kPatience).count()))) {
    throw std::runtime_error("the window did not become active");
  }
  if (!waitForRoute(route)) {
    throw std::runtime_error("the route " + route.toStdString() + " did not show");
  }
}

bool WalletApp::waitForRoute(const QString& name, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        QWidget* page = navigator().currentWidget();
        return navigator().currentName() == name && page && page->isVisible();
      },
      timeout);
}

}  // namespace zw::apptest
