/*
 * Answers one GET path with a JSON body held in memory, which a test can replace between requests;
 * one mutex covers the replacement and the read, so a reply is built from one whole body.
 */
#include "testnet/gas_station.h"

namespace zw::testnet {

nlohmann::json GasStation::defaultReply() {
  return {{"fast", 30.0},       {"fastest", 40.0},      {"safeLow", 10.0},   {"average", 20.0},
          {"block_time", 13.5}, {"blockNum", 12000000}, {"speed", 0.9},      {"safeLowWait", 10.0},
          {"avgWait", 2.0},     {"fastWait", 1.0},      {"fastestWait", 0.5}};
}

GasStation::GasStation(TestNetwork& network) : reply_(defaultReply()) {
  network.route("GET", kPath, [this](const RecordedRequest&) {
    std::lock_guard lock(mutex_);
    return Reply::json(reply_);
  });
}

void GasStation::setReply(nlohmann::json body) {
  std::lock_guard lock(mutex_);
  reply_ = std::move(body);
}

}  // namespace zw::testnet
