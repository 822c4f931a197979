#include "network/explorer/zor_scan_client.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "chain_client/http/http_client.h"
#include "common/log.h"
#include "network/explorer/main_tx_request.h"
#include "network/explorer/main_txs_request.h"
#include "network/explorer/not_support_exception.h"
#include "network/explorer/parameter_exception.h"
#include "network/explorer/zor_scan_api_bridge_response.h"
#include "network/explorer/ztk2x_txs_request.h"
#include "network/explorer_records/main_tx_content.h"
#include "network/explorer_records/main_txs_response.h"
#include "network/explorer_records/ztk2x_txs_response.h"
#include "network/initialize/user_agent.h"

namespace zw::net {

namespace {

constexpr long kOk = 200;
constexpr long kNotFound = 404;

NetworkChannel channelOf(bool isTestNet) {
  return isTestNet ? NetworkChannel::testNet : NetworkChannel::mainNet;
}

// The pages a request covers: its size in pages of 100, rounded up.
int pageCount(const ClientRequest& request) {
  return (request.size() + 99) / 100;
}

// One handler call: its own HTTP client (closed however the call ends), the
// headers of every request, the request count and the collected list.
class Walk {
 public:
  explicit Walk(const Clock& clock)
      : clock_(clock),
        start_(clock()),
        http_(chain::HttpClient::create()),
        headers_{{"Content-type", "application/json"}, {"User-Agent", getUserAgent()}} {}
  ~Walk() { http_->close(); }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  chain::HttpResponse get(const std::string& url) {
    ++requestCount_;
    return http_->get(url, headers_);
  }

  void collect(MainTxContent tx) { txs_.push_back(std::move(tx)); }
  // A list page answered with an error status: read as empty, as the
  // explorer's callers expect, and named in the result (below) so that the
  // history is not taken for a whole one. A transfer whose transaction the
  // explorer failed to give counts the same.
  void skipPage() { ++skippedPages_; }

  Json result() const {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto end = clock_();
    const auto startMs = duration_cast<milliseconds>(start_.time_since_epoch()).count();
    const auto endMs = duration_cast<milliseconds>(end.time_since_epoch()).count();
    Json result = Json::object();
    result["count"] = txs_.size();
    result["working_time"] = std::to_string(endMs - startMs) + " ms";
    result["request_count"] = requestCount_;
    Json txs = Json::array();
    for (const MainTxContent& tx : txs_) txs.push_back(tx.toJson(clock_));
    result["txs"] = std::move(txs);
    if (skippedPages_ > 0) result[ZorScanApiBridgeResponse::kSkippedPages] = skippedPages_;
    return result;
  }

 private:
  const Clock& clock_;
  std::chrono::system_clock::time_point start_;
  std::shared_ptr<chain::HttpClient> http_;
  chain::HttpHeaders headers_;
  int requestCount_ = 0;
  int skippedPages_ = 0;
  std::vector<MainTxContent> txs_;
};

bool isLatest(const std::string& id, const ClientRequest& request) {
  return request.latestHash() && id == *request.latestHash();
}

}  // namespace

Json ZorScanClient::apiHandle(const ClientRequest& request, bool isTestNet) const {
  try {
    const bool hasZtkAddress = request.ztkAddress() && !request.ztkAddress()->empty();
    if (request.type() == "ZOR") {
      if (hasZtkAddress) throw ParameterException::zorWithZtkAddress();
      return mainTxHandle(isTestNet, request);
    }
    if (request.type() == "ZTK") {
      if (!hasZtkAddress) throw ParameterException::ztkWithoutZtkAddress();
      return ztk2xTxHandle(request, isTestNet);
    }
    throw NotSupportException();
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "");
    throw;
  }
}

Json ZorScanClient::mainTxHandle(bool isTestNet, const ClientRequest& request) const {
  Walk walk(clock_);
  const NetworkChannel channel = channelOf(isTestNet);
  bool found = false;
  for (int page = 1; page <= pageCount(request) && !found; ++page) {
    chain::HttpResponse response = walk.get(MainTxsRequest(request.zorId(), page).toRequestUrl(channel));
    if (response.status != kOk) {
      walk.skipPage();
      continue;
    }
    MainTxsResponse txs = MainTxsResponse::fromJson(json::parse<Json>(response.body));
    for (const MainTxContent& tx : txs.content()) {
      if (isLatest(tx.hash(), request)) {
        found = true;
        break;
      }
      walk.collect(tx);
    }
  }
  return walk.result();
}

Json ZorScanClient::ztk2xTxHandle(const ClientRequest& request, bool isTestNet) const {
  Walk walk(clock_);
  const NetworkChannel channel = channelOf(isTestNet);
  const std::string ztkAddress = request.ztkAddress().value_or("");
  bool found = false;
  for (int page = 1; page <= pageCount(request) && !found; ++page) {
    chain::HttpResponse response =
        walk.get(Ztk2xTxsRequest(page, ztkAddress, request.zorId()).toRequestUrl(channel));
    if (response.status != kOk) {
      walk.skipPage();
      continue;
    }
    Ztk2xTxsResponse transfers = Ztk2xTxsResponse::fromJson(json::parse<Json>(response.body));
    for (const Ztk2xTxContent& transfer : transfers.content()) {
      const std::string txId = transfer.txHash();
      if (isLatest(txId, request)) {
        found = true;
        break;
      }
      chain::HttpResponse tx = walk.get(MainTxRequest(txId).toRequestUrl(channel));
      if (tx.status == kNotFound) continue;  // a transaction the explorer does not know
      if (tx.status != kOk) {
        // One it failed to give may come next time. Left out of a history
        // taken as whole, it would sit below the newer rows stored now, and
        // the next call, which stops at the newest stored row, would never
        // ask for it again: the walk is no answer, as for a list page, and
        // asks for nothing more.
        walk.skipPage();
        return walk.result();
      }
      walk.collect(MainTxContent::fromJson(json::parse<Json>(tx.body)));
    }
  }
  return walk.result();
}

Json apiHandle(const ClientRequest& request, bool isTestNet) {
  return ZorScanClient().apiHandle(request, isTestNet);
}

}  // namespace zw::net
