// The balance updater over 20 wallets in 10 coins (ZOR, four chain tokens,
// Ether, three ERC-20 tokens of which one answers through the receipt
// contract, Bitcoin) against the local test network, each reply held back
// 20 ms as a distant server would: with the queries running as built (and
// the same with one wallet, and with nothing held, to show the machine's own
// share), then one request at a time.
//
// The verdicts are ratios taken within the run, so a loaded machine does not
// change them: the concurrent refresh against its floor (the longest chain
// of replies one pair waits for, times the reply delay; goal 1.3 at most),
// and against the sequential run (goal 0.1 at most). What the concurrent
// refresh takes above its floor is then set beside two of its parts timed
// alone: writing its rows, and one reply on an open connection (what the
// test server and the loopback add to each reply held).
//
// ganache runs every call on one JavaScript thread, so under eight concurrent
// callers it, not the updater, would set the pace (a real Ethereum node
// answers calls in parallel). The chain does not change while the benchmark
// runs: ganache's answers are recorded on a first run and replayed after it,
// each still held back 20 ms by the network.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chain_client/eth/abi/address.h"
#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/utf8_string.h"
#include "chain_client/http/http_client.h"
#include "database/batch.h"
#include "network/updater/balance_updater.h"
#include "testnet/contract_deployer.h"
#include "testnet/eth_node_proxy.h"
#include "testnet/ganache_node.h"
#include "updater_test_bed.h"

namespace {

using namespace zw;
using net::testing::coinRow;
using net::testing::makeWallet;
using net::testing::UpdaterTestBed;
using testnet::ContractDeployer;

constexpr int kWallets = 20;
constexpr auto kReplyDelay = std::chrono::milliseconds(20);

// The Ethereum node's answers to balance and contract calls, by method and
// parameters.
class ReplayedAnswers {
 public:
  explicit ReplayedAnswers(testnet::EthNodeProxy& eth) : eth_(eth) {}

  void install() {
    for (const char* method : {"eth_call", "eth_getBalance"}) {
      eth_.override(
          method, testnet::RpcOverride{[this](const nlohmann::json& request) {
            nlohmann::json answer = answerTo(request);
            answer["id"] = request.value("id", nlohmann::json(nullptr));
            return testnet::Fault{testnet::Fault::Kind::Answer, testnet::Reply::json(answer)};
          }});
    }
  }

 private:
  nlohmann::json answerTo(const nlohmann::json& request) {
    const std::string key =
        request.value("method", "") + request.value("params", nlohmann::json()).dump();
    {
      std::lock_guard lock(mutex_);
      if (const auto it = answers_.find(key); it != answers_.end()) return it->second;
    }
    nlohmann::json answer = eth_.forward(request);
    std::lock_guard lock(mutex_);
    return answers_.emplace(key, std::move(answer)).first->second;
  }

  testnet::EthNodeProxy& eth_;
  std::mutex mutex_;
  std::map<std::string, nlohmann::json> answers_;
};

// The chain, the network and the lists, set up once for both runs.
struct Scene {
  testnet::GanacheNode ganache;
  std::unique_ptr<UpdaterTestBed> bed;
  std::vector<db::KeystoreData> wallets;
  std::vector<db::CoinInfoData> coins;

  Scene() {
    const ContractDeployer deployer(ganache.url(), ganache.accounts().at(0).address);
    const std::string tokenA = deployer.deploy("TestToken", ContractDeployer::word("12"));
    const std::string tokenB = deployer.deploy("TestToken", ContractDeployer::word("8"));
    const std::string receiptToken = deployer.deploy("TestToken", ContractDeployer::word("6"));
    const std::string receipt = deployer.deploy("ReceiptAccount");

    bed = std::make_unique<UpdaterTestBed>(&ganache);
    bed->context->receiptTokenContract = ContractDeployer::checksumAddress(receiptToken);
    bed->context->receiptAccountContract = receipt;

    const std::vector<std::string> ztk = {"000000000000000000000000000000000000c001",
                                          "000000000000000000000000000000000000c002",
                                          "000000000000000000000000000000000000c003",
                                          "000000000000000000000000000000000000c004"};
    for (int i = 1; i <= kWallets; ++i) {
      const auto wallet = makeWallet(i, i);
      wallets.push_back(wallet.row);
      bed->zor.setDeposit(wallet.zorId, {{"account", wallet.zorId},
                                         {"balance", "0xde0b6b3a7640000"},
                                         {"deposit", "0x0"}});
      for (const auto& contract : ztk) {
        bed->zor.setContractAccount("0x" + contract, wallet.zorId,
                                    {{"balance", "0x14d1120d7b160000"},
                                     {"index", nlohmann::json::array()},
                                     {"lockBalance", "0x0"},
                                     {"state", nullptr},
                                     {"stateCode", "0x0"}});
      }
      bed->bitcoin.setBalance(wallet.btcAddress, 1000 * i);
      if (i % 2 == 0) {
        const chain::eth::ErcFunction setter(
            "setReceipt",
            {std::make_shared<chain::eth::Address>(wallet.ethAddress),
             std::make_shared<chain::eth::Utf8String>(
                 R"({"availableBalance":"1000000","chargeAmount":"0","unlockAmount":"0"})")},
            {});
        deployer.transact(receipt, "0x" + chain::hex::encode(chain::eth::ErcFunctionCoder::encode(setter)));
      }
    }
    for (const auto& contract : ztk) bed->zor.setContract("0x" + contract, {{"name", "token"}});

    coins = {coinRow("000000000001", "ZOR"),
             coinRow("000000000101", "ZA", ztk[0]),
             coinRow("000000000102", "ZB", ztk[1]),
             coinRow("000000000103", "ZC", ztk[2]),
             coinRow("000000000104", "ZD", ztk[3]),
             coinRow("010000000002", "ETH"),
             coinRow("010000000201", "TA", tokenA.substr(2)),
             coinRow("010000000202", "TB", tokenB.substr(2)),
             coinRow("010000000203", "TR", bed->context->receiptTokenContract.substr(2)),
             coinRow("020000000003", "BTC")};
    replayed = std::make_unique<ReplayedAnswers>(*bed->eth);
    replayed->install();
    net::runBalanceUpdate(*bed->context, wallets, coins);  // records the answers
    bed->network.setReplyDelay(kReplyDelay);
    // Nothing reads the requests: keeping them would be the server's work
    // on every reply, not the refresh's.
    bed->network.setRecording(false);
  }

  std::unique_ptr<ReplayedAnswers> replayed;
};

Scene& scene() {
  static Scene instance;
  return instance;
}

// The longest chain of replies one pair of the scene waits for: an ERC-20
// token whose receipt does not answer asks its decimals and its receipt
// together, then its balance; every other coin asks once.
int longestChain(const Scene& s) {
  int longest = 0;
  for (const auto& coin : s.coins) {
    const bool token = coin.currencyId.rfind("01", 0) == 0 && !coin.contract.value_or("").empty();
    longest = std::max(longest, token ? 2 : 1);
  }
  return longest;
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// The CPU time of the whole process (the updater, the HTTP clients and the
// test network's server threads), in milliseconds.
double processCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() ? 0 : samples[samples.size() / 2];
}

template <class Work>
double medianMs(int times, Work&& work) {
  std::vector<double> samples;
  for (int i = 0; i < times; ++i) {
    const auto started = std::chrono::steady_clock::now();
    work(i);
    samples.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count());
  }
  return median(samples);
}

// One reply alone, held as the runs hold them, on a connection already open:
// the floor's reply latency as this machine and test server deliver it.
double oneReplyMs(Scene& s) {
  const auto http = chain::HttpClient::create();
  const std::string url = s.bed->network.origin() + "/eth";
  const std::string body =
      R"({"jsonrpc":"2.0","id":1,"method":"eth_getBalance","params":["0x0000000000000000000000000000000000000001","latest"]})";
  const chain::HttpHeaders headers{{"Content-Type", "application/json"}};
  http->post(url, body, headers);  // opens the connection; ganache answers once
  return medianMs(5, [&](int) { http->post(url, body, headers); });
}

// The refresh's last step on its own: every row it wrote, each with a body
// that differs from the stored one, in one transaction.
double balanceWriteMs(Scene& s) {
  const std::vector<db::BalanceData> stored = s.bed->balances();
  const auto& personalizeDb = s.bed->context->personalizeDb;
  return medianMs(5, [&](int round) {
    std::vector<db::BalanceData> rows = stored;
    for (auto& row : rows) row.body += std::string(static_cast<std::size_t>(round) + 1, ' ');
    personalizeDb->batch([&](db::Batch& batch) {
      batch.insertOrUpdateAll(personalizeDb->balance(), rows);
    });
  });
}

// Median refresh time of each run, by its name, for the ratios the later
// runs report.
std::map<std::string, double>& medians() {
  static std::map<std::string, double> byName;
  return byName;
}

std::map<std::string, double>& cpuMedians() {
  static std::map<std::string, double> byName;
  return byName;
}

// One refresh setting: how many pairs go out at once, over how many of the
// scene's wallets, with replies held how long.
struct Run {
  const char* name;
  std::size_t concurrency;
  int wallets;
  std::chrono::milliseconds delay;
};

const Run kConcurrent{"concurrent", net::UpdaterContext{}.balanceConcurrency, kWallets,
                      kReplyDelay};
// The machine's own share of a refresh: the same pairs with nothing held, so
// what the concurrent run takes above its floor can be split into waiting
// and work.
const Run kUnheld{"concurrent_unheld", net::UpdaterContext{}.balanceConcurrency, kWallets,
                  std::chrono::milliseconds(0)};
const Run kOneWallet{"concurrent_one_wallet", net::UpdaterContext{}.balanceConcurrency, 1,
                     kReplyDelay};
const Run kSequential{"sequential", 1, kWallets, kReplyDelay};

void BM_UpdateBalances(benchmark::State& state, const Run& run) {
  Scene& s = scene();
  s.bed->context->balanceConcurrency = run.concurrency;
  s.bed->network.setReplyDelay(run.delay);
  const std::vector<db::KeystoreData> wallets(s.wallets.begin(), s.wallets.begin() + run.wallets);
  std::size_t rows = 0;
  std::vector<double> samples;
  std::vector<double> cpu;
  for (auto _ : state) {
    const double cpuBefore = processCpuMs();
    const auto started = std::chrono::steady_clock::now();
    const net::BalanceMap map = net::runBalanceUpdate(*s.bed->context, wallets, s.coins);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1000);
    cpu.push_back(processCpuMs() - cpuBefore);
    rows = map.size();
    benchmark::DoNotOptimize(rows);
  }
  if (rows != run.wallets * s.coins.size()) state.SkipWithError("not every pair answered");
  const double floorMs = longestChain(s) * static_cast<double>(run.delay.count());
  const double ms = median(samples);
  medians()[run.name] = ms;
  cpuMedians()[run.name] = median(cpu);
  state.counters["pairs"] = static_cast<double>(rows);
  state.counters["median_ms"] = ms;
  state.counters["process_cpu_ms"] = median(cpu);
  if (floorMs > 0) {
    state.counters["floor_ms"] = floorMs;
    state.counters["over_floor"] = ms / floorMs;
  }
  // The last run reports the comparison.
  if (std::string(run.name) != kSequential.name) return;
  const double concurrent = medians()[kConcurrent.name];
  const double concurrentCpu = cpuMedians()[kConcurrent.name];
  const double unheld = medians()[kUnheld.name];
  const double oneWallet = medians()[kOneWallet.name];
  const double write = balanceWriteMs(s);
  const double reply = oneReplyMs(s);
  state.counters["concurrent_share"] = concurrent / ms;
  std::printf(
      "refresh of %d wallets x %zu coins, replies held %lld ms (load average %s):\n"
      "  concurrent %.1f ms = %.2f x its floor of %.0f ms (goal <= 1.3), "
      "using %.1f ms of CPU in the whole process\n"
      "  sequential %.1f ms; concurrent / sequential = %.3f (goal <= 0.1)\n"
      "  the same pairs, nothing held: %.1f ms (floor + this = %.2f x the floor)\n"
      "  of the %.1f ms above the floor: writing the rows alone takes %.1f ms; one reply\n"
      "  alone takes %.1f ms, so the floor's %d replies take %.1f ms here, and the\n"
      "  concurrent refresh is %.2f x that\n"
      "refresh of 1 wallet x %zu coins, replies held %lld ms: %.1f ms = %.2f x the floor\n",
      kWallets, s.coins.size(), static_cast<long long>(kReplyDelay.count()),
      loadAverage().c_str(), concurrent, concurrent / floorMs, floorMs, concurrentCpu, ms, concurrent / ms,
      unheld, (floorMs + unheld) / floorMs, concurrent - floorMs, write, reply, longestChain(s),
      longestChain(s) * reply, concurrent / (longestChain(s) * reply), s.coins.size(),
      static_cast<long long>(kReplyDelay.count()), oneWallet, oneWallet / floorMs);
  std::fflush(stdout);
}

// As the program runs it: every pair in flight at once.
BENCHMARK_CAPTURE(BM_UpdateBalances, concurrent, kConcurrent)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_UpdateBalances, concurrent_unheld, kUnheld)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_UpdateBalances, concurrent_one_wallet, kOneWallet)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_UpdateBalances, sequential, kSequential)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

}  // namespace
