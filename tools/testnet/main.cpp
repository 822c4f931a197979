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
// wallet's data folder DATA, once: a folder that holds keystores keeps them
// and loses only its stored histories, which belonged to the earlier test
// network. `make run` uses both.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp.h"
#include "common/loopback_http.h"
#include "database/app_support_dir.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "testnet/demo/demo_wallets.h"
#include "testnet/local_test_network.h"
#include "testnet/partner_service.h"
#include "testnet/test_certificate_authority.h"

namespace {

struct Arguments {
  zw::testnet::LocalTestNetwork::Options options;
  std::filesystem::path dir = "testnet";
  bool demo = false;
  std::filesystem::path demoWallets;
  bool partner = false;
};

[[noreturn]] void usage(int code) {
  std::cerr << "usage: zw_testnet [--port N] [--nodes N] [--no-ethereum] [--dir PATH]\n"
               "                  [--demo] [--demo-wallets DATA] [--partner]\n"
               "  --port N       port on 127.0.0.1 (default 0: chosen by the system)\n"
               "  --nodes N      zorvane nodes behind the gateway (default 3)\n"
               "  --no-ethereum  do not start the Ethereum node behind /eth\n"
               "  --dir PATH     the wallet's configuration goes to PATH/xdg/zorwallet\n"
               "                 (default ./testnet)\n"
               "  --demo         serve the data of two demo wallets\n"
               "  --demo-wallets DATA\n"
               "                 store the demo keystores in the wallet's data folder DATA\n"
               "                 (once; implies --demo)\n"
               "  --partner      also a partner service of the external interface, with the\n"
               "                 links that ask the wallet to sign its transfers\n";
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
    } else if (arg == "--partner") {
      args.partner = true;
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
  } else {
    const int64_t forgotten = DemoData::forgetEarlierHistories();
    std::cout << "kept the wallets in " << data.string() << "; the " << forgotten
              << " history rows of the earlier test network are reread from this one\n";
  }
  for (const auto& wallet : DemoData::wallets()) {
    std::cout << "  " << wallet.name << "  " << wallet.zorAccount << "  " << wallet.ethAddress
              << "  " << wallet.btcAddress << "\n";
  }
  std::cout << "  password of both: " << DemoData::kPassword << "\n";
}

// A partner service beside the network, on HTTPS under an authority of its
// own that the wallet's configuration folder names as the extra one to trust.
struct Partner {
  zw::testnet::TestCertificateAuthority authority;
  zw::testnet::TestNetwork network;
  zw::testnet::PartnerService* service = nullptr;

  Partner(zw::testnet::LocalTestNetwork& local, const std::filesystem::path& configDir)
      : network(authority.issue()) {
    network.setRecording(false);
    zw::testnet::ZorNode& node = local.node(1);
    service = &network.mount<zw::testnet::PartnerService>(node, node.url());
    // The wallet asks whichever node it picked for the partner's record.
    for (int number = 2; number <= local.nodeCount(); ++number) {
      service->registerOn(local.node(number));
    }
    std::filesystem::create_directories(configDir);
    std::filesystem::copy_file(authority.caFile(), configDir / zw::config::kExtraCaFileName,
                               std::filesystem::copy_options::overwrite_existing);
  }
};

// A transfer body as the partner hands it out: recipient, method, amount.
std::vector<uint8_t> transfer(const std::string& recipientHex, const std::string& amountHex) {
  return zw::chain::encodeRlp({zw::chain::hex::decode(recipientHex), zw::chain::Bytes{},
                               zw::chain::hex::decode(amountHex)});
}

// The transfers the partner hands out, each named by its pull id, and the
// links that ask for them. A session ("ma") comes first.
void offerPartnerLinks(Partner& partner) {
  using zw::testnet::PartnerService;
  PartnerService& service = *partner.service;
  const std::string recipient = "0000000000000b0b0001";
  // One base unit; 1,234,567.891234567891234567 ZOR; 0.000000000000000001
  // ZOR less than one ZOR (every one of the 18 decimals).
  service.setPullBody("one-unit", transfer(recipient, "01"));
  service.setPullBody("many", transfer(recipient, "01056e0f3a98d0f470af07"));
  service.setPullBody("all-decimals", transfer(recipient, "0de0b6b3a763ffff"));
  const auto link = [](const std::string& type, const nlohmann::json& request) {
    return "type=" + type + ";" + request.dump();
  };
  const std::string scope = service.url(PartnerService::kAuthPath);
  const std::string callback = service.url(PartnerService::kCallbackPath);
  std::cout << "partner service on " << partner.network.origin()
            << " (its authority is the configuration's " << zw::config::kExtraCaFileName
            << "); give a link to the running wallet as its argument:\n"
            << "  " << std::left << std::setw(14) << "session"
            << link("ma", {{"session", "demo"}, {"scope", scope}, {"callback", callback}}) << "\n";
  for (const char* id : {"one-unit", "many", "all-decimals"}) {
    std::cout << "  " << std::left << std::setw(14) << id
              << link("txDelegate",
                      {{"session", "demo"}, {"pull", service.pullUrl(id)}, {"callback", callback}})
              << "\n";
  }
  // The same transfer handed to the partner's endpoint instead of a node,
  // once for each way the endpoint's answer can name its hash: the wallet
  // must show and call back with its own, and warn of any other.
  std::cout << "  the transfer of one unit to the partner's endpoint, which names the hash as"
               " \"reply\" says:\n";
  for (const auto& [name, kind] : PartnerService::kHashReplyNames) {
    std::cout << "  " << std::left << std::setw(14) << ("reply=" + std::string(name))
              << link("txDelegate",
                      {{"session", "demo"},
                       {"pull", service.pullUrl("one-unit")},
                       {"endpoint", service.url(PartnerService::kEndpointPath) + "?reply=" + name},
                       {"callback", callback}})
              << "\n";
  }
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
    std::unique_ptr<Partner> partner;
    if (args.partner) {
      partner = std::make_unique<Partner>(local, configDir);
      offerPartnerLinks(*partner);
    }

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
    // What the wallet needs to run here and nowhere else: a data folder
    // (where the demo wallets were stored, or one beside the configuration:
    // without it a wallet made on the test network would land in the
    // person's own data folder) and a documents folder of its own for the
    // backups a new wallet writes.
    const std::filesystem::path data =
        args.demoWallets.empty() ? dir / "data" : std::filesystem::absolute(args.demoWallets);
    const std::filesystem::path documents = dir / "documents";
    std::filesystem::create_directories(documents);
    std::cout << "  wallet configuration " << configDir.string()
              << " (origins.json, mainnet_info.json, testnet_info.json)\n"
              << "run the wallet with ZW_LOOPBACK_HTTP=1 XDG_CONFIG_HOME=" << (dir / "xdg").string()
              << " ZW_DATA_DIR=" << data.string() << " XDG_DOCUMENTS_DIR=" << documents.string()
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
