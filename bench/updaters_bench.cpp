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
// refresh takes above its floor is then set beside three things timed
// alone: writing its rows, one reply on an open connection (what the test
// server and the loopback add to each reply held), and the refresh's own
// requests sent again by libcurl alone in the same chains (what the test
// network, the loopback and libcurl add to the whole refresh, before any
// work of the wallet's).
//
// ganache runs every call on one JavaScript thread, so under eight concurrent
// callers it, not the updater, would set the pace (a real Ethereum node
// answers calls in parallel). The chain does not change while the benchmark
// runs: ganache's answers are recorded on a first run and replayed after it,
// each still held back 20 ms by the network.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "chain_client/eth/abi/address.h"
#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/utf8_string.h"
#include "chain_client/http/curl_library.h"
#include "chain_client/http/http_client.h"
#include "database/batch.h"
#include "network/updater/balance_updater.h"
#include "network/updater/updater_support.h"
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

// The requests of one refresh, sent again by libcurl alone in the same
// chains (a token's balanceOf when its receipt is answered, everything else
// at once), on as many connections as they need: no updater, no reply read,
// no row written. Each node path has a thread and a multi handle of its own,
// as the wallet has a client of its own for each. What this takes is what
// the test network, the loopback and libcurl take to answer the refresh.
class BareRequests {
 public:
  struct Request {
    std::string url;
    std::string body;  // empty: a GET
    // A request of the same path sent when this one is answered.
    std::optional<std::size_t> then;
  };

  explicit BareRequests(const std::vector<std::vector<Request>>& paths) {
    for (const auto& requests : paths) lanes_.push_back(std::make_unique<Lane>(requests));
  }

  std::size_t size() const {
    std::size_t total = 0;
    for (const auto& lane : lanes_) total += lane->size();
    return total;
  }

  // Every request answered with status 200, or why not.
  void run() {
    std::vector<std::exception_ptr> failures(lanes_.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
      threads.emplace_back([&, i] {
        try {
          lanes_[i]->run();
        } catch (...) {
          failures[i] = std::current_exception();
        }
      });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
  }

 private:
  class Lane {
   public:
    explicit Lane(std::vector<Request> requests)
        : requests_(std::move(requests)), curl_(chain::curlLibrary()), multi_(curl_.multi_init()) {
      if (multi_ == nullptr) throw std::bad_alloc();
      headers_ = curl_.slist_append(nullptr, "Content-Type: application/json");
      curl_.multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 0L);
      curl_.multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(2 * requests_.size()));
      followers_.assign(requests_.size(), false);
      for (std::size_t i = 0; i < requests_.size(); ++i) indexes_.push_back(i);
      for (const Request& request : requests_) {
        if (request.then) followers_.at(*request.then) = true;
      }
    }
    ~Lane() {
      for (CURL* easy : idle_) curl_.easy_cleanup(easy);
      curl_.multi_cleanup(multi_);
      curl_.slist_free_all(headers_);
    }
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    std::size_t size() const { return requests_.size(); }

    void run() {
      std::size_t left = requests_.size();
      for (std::size_t i = 0; i < requests_.size(); ++i) {
        if (!followers_[i]) send(i);
      }
      while (left > 0) {
        int running = 0;
        curl_.multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_.multi_info_read(multi_, &queued)) {
          if (message->msg != CURLMSG_DONE) continue;
          CURL* easy = message->easy_handle;
          long status = 0;
          curl_.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
          std::size_t* slot = nullptr;
          curl_.easy_getinfo(easy, CURLINFO_PRIVATE, &slot);
          const std::size_t answered = *slot;
          curl_.multi_remove_handle(multi_, easy);
          curl_.easy_reset(easy);
          idle_.push_back(easy);
          if (message->data.result != CURLE_OK || status != 200) {
            throw std::runtime_error("bare request to " + requests_[answered].url + " failed");
          }
          --left;
          if (requests_[answered].then) send(*requests_[answered].then);
        }
        if (left > 0) curl_.multi_poll(multi_, nullptr, 0, 1000, nullptr);
      }
    }

   private:
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

    void send(std::size_t index) {
      CURL* easy = nullptr;
      if (idle_.empty()) {
        easy = curl_.easy_init();
        if (easy == nullptr) throw std::bad_alloc();
      } else {
        easy = idle_.back();
        idle_.pop_back();
      }
      const Request& request = requests_[index];
      curl_.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
      if (!request.body.empty()) {
        curl_.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_.easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
      }
      curl_.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Lane::discard);
      // No signal handling around each transfer, as the wallet's clients.
      curl_.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_.easy_setopt(easy, CURLOPT_PRIVATE, &indexes_[index]);
      curl_.multi_add_handle(multi_, easy);
    }

    std::vector<Request> requests_;
    std::vector<bool> followers_;
    const chain::CurlLibrary& curl_;
    CURLM* multi_;
    curl_slist* headers_ = nullptr;
    std::vector<CURL*> idle_;
    // Each request's own index, for the handle that carries it to point at.
    std::vector<std::size_t> indexes_;
  };

  std::vector<std::unique_ptr<Lane>> lanes_;
};

std::string selectorOf(const chain::eth::ErcFunction& function) {
  return "0x" + chain::hex::encode(chain::eth::ErcFunctionCoder::encode(function)).substr(0, 8);
}

// The bare plan of the refresh the network recorded, by path: each
// balanceOf follows the receipt call of the same owner and token (the
// receipt contract's, for the token it answers for).
std::vector<std::vector<BareRequests::Request>> barePlan(const std::vector<testnet::RecordedRequest>& recorded,
                                            const std::string& origin,
                                            const std::string& receiptToken,
                                            const std::string& receiptAccount) {
  const std::string zero = "0x0000000000000000000000000000000000000000";
  const std::string balanceOf = selectorOf(chain::eth::ErcFunction::balanceOf(zero));
  const std::string receiptOf = selectorOf(chain::eth::ErcFunction::receiptAccountOf(zero));
  struct Call {
    std::string selector, to, owner;
  };
  std::vector<BareRequests::Request> plan;
  std::vector<Call> calls;
  for (const auto& request : recorded) {
    std::string url = origin + request.path;
    char separator = '?';
    for (const auto& [key, value] : request.query) {
      url += separator + net::updater::encodeQueryValue(key) + "=" +
             net::updater::encodeQueryValue(value);
      separator = '&';
    }
    plan.push_back({url, request.method == "POST" ? request.body : std::string(), std::nullopt});
    Call call;
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_object() && body.value("method", "") == "eth_call") {
      const auto& params = body.at("params").at(0);
      const std::string data = params.value("data", "");
      call = {data.substr(0, 10), testnet::asciiLower(params.value("to", "")),
              data.size() >= 40 ? data.substr(data.size() - 40) : ""};
    }
    calls.push_back(call);
  }
  for (std::size_t b = 0; b < calls.size(); ++b) {
    if (calls[b].selector != balanceOf) continue;
    const std::string askedOf =
        calls[b].to == testnet::asciiLower(receiptToken) ? testnet::asciiLower(receiptAccount) : calls[b].to;
    bool linked = false;
    for (std::size_t r = 0; r < calls.size() && !linked; ++r) {
      if (calls[r].selector == receiptOf && calls[r].to == askedOf && calls[r].owner == calls[b].owner &&
          !plan[r].then) {
        plan[r].then = b;
        linked = true;
      }
    }
    if (!linked) throw std::runtime_error("a balanceOf call follows no receipt call");
  }
  std::map<std::string, std::vector<std::size_t>> byPath;
  for (std::size_t i = 0; i < recorded.size(); ++i) byPath[recorded[i].path].push_back(i);
  std::vector<std::vector<BareRequests::Request>> paths;
  for (const auto& [path, indexes] : byPath) {
    std::vector<BareRequests::Request> requests;
    for (const std::size_t i : indexes) {
      BareRequests::Request request = plan[i];
      if (request.then) {
        const auto found = std::find(indexes.begin(), indexes.end(), *request.then);
        if (found == indexes.end()) throw std::runtime_error("a balanceOf call on another path");
        request.then = static_cast<std::size_t>(found - indexes.begin());
      }
      requests.push_back(std::move(request));
    }
    paths.push_back(std::move(requests));
  }
  return paths;
}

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
    bed->network.clearRequests();
    net::runBalanceUpdate(*bed->context, wallets, coins);  // records the answers
    bare = std::make_unique<BareRequests>(
        barePlan(bed->network.requests(), bed->network.origin(),
                 bed->context->receiptTokenContract, bed->context->receiptAccountContract));
    bed->network.setReplyDelay(kReplyDelay);
    // Nothing reads the requests: keeping them would be the server's work
    // on every reply, not the refresh's.
    bed->network.setRecording(false);
  }

  std::unique_ptr<ReplayedAnswers> replayed;
  std::unique_ptr<BareRequests> bare;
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
constexpr const char* kBare = "bare";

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
  const double bare = medians()[kBare];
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
      "  the same %zu requests sent bare, in the same chains: %.1f ms, and the\n"
      "  concurrent refresh is %.2f x that\n"
      "refresh of 1 wallet x %zu coins, replies held %lld ms: %.1f ms = %.2f x the floor\n",
      kWallets, s.coins.size(), static_cast<long long>(kReplyDelay.count()),
      loadAverage().c_str(), concurrent, concurrent / floorMs, floorMs, concurrentCpu, ms, concurrent / ms,
      unheld, (floorMs + unheld) / floorMs, concurrent - floorMs, write, reply, longestChain(s),
      longestChain(s) * reply, concurrent / (longestChain(s) * reply), s.bare->size(), bare,
      concurrent / bare, s.coins.size(),
      static_cast<long long>(kReplyDelay.count()), oneWallet, oneWallet / floorMs);
  std::fflush(stdout);
}

// The refresh's requests sent bare (see BareRequests), held as the
// concurrent run holds them.
void BM_BareRequests(benchmark::State& state) {
  Scene& s = scene();
  s.bed->network.setReplyDelay(kReplyDelay);
  std::vector<double> samples;
  try {
    s.bare->run();  // opens the connections, as the refreshes before have
    for (auto _ : state) {
      const auto started = std::chrono::steady_clock::now();
      s.bare->run();
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      state.SetIterationTime(seconds);
      samples.push_back(seconds * 1000);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  medians()[kBare] = median(samples);
  state.counters["requests"] = static_cast<double>(s.bare->size());
  state.counters["median_ms"] = median(samples);
}

// As the program runs it: every pair in flight at once.
BENCHMARK_CAPTURE(BM_UpdateBalances, concurrent, kConcurrent)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_BareRequests)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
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
