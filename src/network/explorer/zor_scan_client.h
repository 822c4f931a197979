#pragma once

#include "common/json_reader.h"
#include "network/explorer/client_request.h"
#include "network/explorer/network_channel.h"
#include "network/explorer_records/local_time.h"

namespace zw::net {

// Client of the zorvane explorer's REST interface: collects a wallet's
// transactions, or the transactions carrying its transfers on one token
// contract, newest first, up to the newest one the wallet already holds.
//
// Each call owns its HTTP client, counters and list; calls share nothing and
// may run on several threads at once. Requests within a call are sequential.
class ZorScanClient {
 public:
  // `clock` times the handlers and dates transactions that carry no
  // timestamp of their own.
  explicit ZorScanClient(Clock clock = systemClock()) : clock_(std::move(clock)) {}

  // Checks the request and hands it to the handler of its type; `isTestNet`
  // selects the test network's explorer. The result is the map that
  // ZorScanApiBridgeResponse reads, with its kSkippedPages when a list page,
  // or a token transfer's own transaction, came with an error status. Throws ParameterException or
  // NotSupportException before any request, or whatever a handler throws;
  // every failure is written to the application log first.
  Json apiHandle(const ClientRequest& request, bool isTestNet) const;

  // The wallet's own transactions. A page answered with another status than
  // 200 is skipped (and counted under kSkippedPages); a transport failure
  // or a page that does not read ends the call with that failure.
  Json mainTxHandle(bool isTestNet, const ClientRequest& request) const;
  // The wallet's transfers on the request's token contract, each fetched as
  // the main-chain transaction that carries it.
  Json ztk2xTxHandle(const ClientRequest& request, bool isTestNet) const;

 private:
  Clock clock_;
};

// With the wall clock.
Json apiHandle(const ClientRequest& request, bool isTestNet);

}  // namespace zw::net
