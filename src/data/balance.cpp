/*
 * Turns one address's entry of the reply into three optional integers and back. toJson writes all
 * four keys even when a member is empty, so the record's shape never depends on what was read.
 */
#include "data/balance.h"

namespace zw::data {

Balance Balance::fromJson(const Json& json) {
  json::requireObject(json, "balance entry");
  Balance b;
  b.finalBalance = json::readInteger(json, "final_balance");
  b.nTx = json::readInteger(json, "n_tx");
  b.totalReceived = json::readInteger(json, "total_received");
  return b;
}

Json Balance::toJson() const {
  Json out = Json::object();
  out["_provider"] = kBitcoinBalanceProvider;
  out["final_balance"] = json::orNull(finalBalance);
  out["n_tx"] = json::orNull(nTx);
  out["total_received"] = json::orNull(totalReceived);
  return out;
}

}  // namespace zw::data
