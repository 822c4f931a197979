// The local test network as a program of its own, for running the wallet
// against it by hand:
//
//   make testnet                  (or: build/tools/testnet/zw_testnet --port 8600)
//
// It serves every service on one port of 127.0.0.1 and writes the files that
// point the wallet at it into a configuration folder (<dir>/xdg/zorwallet,
// the one the wallet reads with XDG_CONFIG_HOME=<dir>/xdg, and ZW_LOOPBACK_HTTP=1
// for its plain http): "origins.json"
// and the server lists, which take the place of those installed with the
// program. It runs until interrupted.
//
// --demo fills it with the data of two demo wallets (coins, prices,
// balances, histories on every chain); --demo-wallets DATA also stores their
// keystores (at the program's own scrypt cost) and the demo coins in the
// wallet's data folder DATA, once: a folder that holds keystores is left as
// it is. `make run` uses both.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/loopback_http.h"
#include "database/app_support_dir.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "testnet/demo/demo_wallets.h"
#include "testnet/local_test_network.h"

namespace {

struct Arguments {
  zw::testnet::LocalTestNetwork::Options options;
  std::filesystem::path dir = "testnet";
  bool demo = false;
  std::filesystem::path demoWallets;
};

[[noreturn]] void usage(int code) {
  std::cerr << "usage: zw_testnet [--port N] [--nodes N] [--no-ethereum] [--dir PATH]\n"
               "                  [--demo] [--demo-wallets DATA]\n"
               "  --port N       port on 127.0.0.1 (default 0: chosen by the system)\n"
               "  --nodes N      zorvane nodes behind the gateway (default 3)\n"
               "  --no-ethereum  do not start the Ethereum node behind /eth\n"
               "  --dir PATH     the wallet's configuration goes to PATH/xdg/zorwallet\n"
               "                 (default ./testnet)\n"
               "  --demo         serve the data of two demo wallets\n"
               "  --demo-wallets DATA\n"
               "                 store the demo keystores in the wallet's data folder DATA\n"
               "                 (once; implies --demo)\n";
  std::exit(code);
}

int number(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 65535) usage(2);
  return static_cast<int>(value);
}

Arguments parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> const char* {
      if (i + 1 >= argc) usage(2);
      return argv[++i];
    };
    if (arg == "--port") {
      args.options.port = number(next());
    } else if (arg == "--nodes") {
      args.options.nodes = number(next());
    } else if (arg == "--no-ethereum") {
      args.options.ethereum = false;
    } else if (arg == "--dir") {
      args.dir = next();
    } else if (arg == "--demo") {
      args.demo = true;
    } else if (arg == "--demo-wallets") {
      args.demo = true;
      args.demoWallets = next();
    } else if (arg == "--help" || arg == "-h") {
      usage(0);
    } else {
      usage(2);
    }
  }
  return args;
}

// The wallet's configuration (its selected network) decides which
// databases receive the keystores.
void storeDemoWallets(const std::filesystem::path& configDir, const std::filesystem::path& data,
                      const zw::testnet::DemoSeed& seeded) {
  // The configuration read back here is the one this program has just
  // written, and it names this program's own plain http on 127.0.0.1: the
  // wallet's reading of it takes that only under the developer test switch,
  // which this program, the test network itself, needs no one to set.
  zw::setLoopbackHttpAllowed(true);
  zw::db::setApplicationSupportDirectory(std::filesystem::absolute(data));
  zw::config::setConfigDir(configDir);
  zw::config::initConfig();
  using zw::testnet::DemoData;
  if (DemoData::storeWallets(DemoData::kPassword, seeded)) {
    std::cout << "stored the demo wallets in " << data.string() << "\n";
  }
  for (const auto& wallet : DemoData::wallets()) {
    std::cout << "  " << wallet.name << "  " << wallet.zorAccount << "  " << wallet.ethAddress
              << "  " << wallet.btcAddress << "\n";
  }
  std::cout << "  password of both: " << DemoData::kPassword << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = parse(argc, argv);

  // Block the stop signals before any thread starts, so only sigwait sees them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  try {
    zw::testnet::LocalTestNetwork local(args.options);
    local.network().setRecording(false);
    const std::filesystem::path dir = std::filesystem::absolute(args.dir);
    const std::filesystem::path configDir = dir / "xdg" / "zorwallet";
    local.writeClientFiles(configDir);
    zw::testnet::DemoSeed seeded;
    if (args.demo) seeded = zw::testnet::DemoData::seed(local);
    if (!args.demoWallets.empty()) storeDemoWallets(configDir, args.demoWallets, seeded);

    std::cout << "local test network on " << local.network().origin() << "\n"
              << "  gateway     " << local.network().url(zw::testnet::Gateway::kNodesPath) << " ("
              << args.options.nodes << " nodes)\n"
              << "  explorer    " << local.network().url("/main/txs") << "\n"
              << "  app service " << local.network().url(local.appService().initPath()) << "\n"
              << "  coin list   " << local.network().url(local.appService().coinListPath()) << "\n"
              << "  citizens    " << local.network().url(local.citizenRegistration().path()) << "\n"
              << "  market data " << local.network().url(zw::testnet::MarketData::kMarketsPath)
              << "\n"
              << "  btc balance "
              << local.network().url(zw::testnet::BitcoinBalanceService::kBalancePath) << "\n"
              << "  eth explorer " << local.ethExplorer().apiUrl() << "\n";
    if (local.ganache() != nullptr) {
      std::cout << "  ethereum    " << local.network().url(zw::testnet::LocalTestNetwork::kEthPath)
                << " (chain id " << local.ganache()->chainId() << ")\n";
    }
    std::cout << "  wallet configuration " << configDir.string()
              << " (origins.json, mainnet_info.json, testnet_info.json)\n"
              << "run the wallet with ZW_LOOPBACK_HTTP=1 XDG_CONFIG_HOME=" << (dir / "xdg").string()
              << "; Ctrl-C stops.\n"
              << std::flush;

    int signal = 0;
    sigwait(&stop, &signal);
    std::cout << "stopping\n";
  } catch (const std::exception& e) {
    std::cerr << "zw_testnet: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
