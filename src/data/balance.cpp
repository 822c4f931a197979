#include "data/balance.h"

namespace zw::data {

Balance Balance::fromJson(const Json& json) {
  requireObject(json, "balance entry");
  Balance b;
  b.finalBalance = readInteger(json, "final_balance");
  b.nTx = readInteger(json, "n_tx");
  b.totalReceived = readInteger(json, "total_received");
  return b;
}

Json Balance::toJson() const {
  Json out = Json::object();
  out["_provider"] = kBitcoinBalanceProvider;
  out["final_balance"] = orNull(finalBalance);
  out["n_tx"] = orNull(nTx);
  out["total_received"] = orNull(totalReceived);
  return out;
}

}  // namespace zw::data
