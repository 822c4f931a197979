#pragma once

#include <QString>
#include <chrono>
#include <filesystem>
#include <memory>

#include "support/app_test_support.h"
#include "testnet/demo/demo_wallets.h"
#include "testnet/local_test_network.h"
#include "frame/widget/app_window.h"

namespace zw::apptest {

namespace fs = std::filesystem;

// The real main window of the program (its routes, its wiring, its start-up
// with the single-instance guard and the configuration reset), on the
// offscreen platform, against folders of its own and the local test network
// on 127.0.0.1. For the end-to-end tests of the screens.
//
//   WalletApp app;                   // network up, files written
//   app.storeDemoWallets();          // optional: the two demo keystores
//   app.start();                     // start-up, then the first route
//   ASSERT_TRUE(app.waitForRoute("/"));
//
// New keystores use a cheap scrypt cost while it lives. The local channel
// store is made once per process: it stays in the folder of the first
// WalletApp of a test binary.
struct WalletAppOptions {
  WalletAppOptions() = default;
  int nodes = 1;
  bool ethereum = false;  // ganache behind /eth (a few seconds to start)
  bool demo = true;       // DemoData::seed
  // The real splash on "/", which runs the start-up steps and leaves for
  // the introduction or the home screen. Off: a stand-in (StartStandIn) is there,
  // so tests of other screens start without the window moving on.
  bool splash = false;

  // The real splash with everything else as by default.
  static WalletAppOptions withSplash() {
    WalletAppOptions options;
    options.splash = true;
    return options;
  }
};

class WalletApp {
 public:
  using Options = WalletAppOptions;

  explicit WalletApp(Options options = Options());
  ~WalletApp();
  WalletApp(const WalletApp&) = delete;
  WalletApp& operator=(const WalletApp&) = delete;

  // Stores the two demo keystores (password DemoData::kPassword) and the
  // demo coins in the databases the configuration will open.
  void storeDemoWallets();

  // Runs the start-up on the window and shows `route`; throws when the
  // start-up fails or the route does not show (kPatience).
  void start(const QString& route = QStringLiteral("/"));
  bool waitForRoute(const QString& name, std::chrono::milliseconds timeout = kPatience);

  frame::AppWindow& window() { return *window_; }
  frame::Navigator& navigator() { return window_->navigator(); }
  testnet::LocalTestNetwork& network() { return *network_; }
  const fs::path& root() const { return root_; }
  fs::path appDir() const { return root_ / "app"; }
  fs::path configDir() const { return root_ / "config"; }
  fs::path assetDir() const { return root_ / "assets"; }

 private:
  fs::path root_;
  std::unique_ptr<testnet::LocalTestNetwork> network_;
  testnet::DemoSeed seeded_;
  std::unique_ptr<frame::AppWindow> window_;
};

}  // namespace zw::apptest
