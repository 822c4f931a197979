#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "testnet/test_network.h"

namespace zw::testnet {

// The citizen registration service, POST <base>/ca/v1/citizenInfo, where
// <base> is the path of the service's address in the server list. Each public-key
// hash registers once: the first request gets {"message": "success",
// "result": {...}} with a new citizen whose zorId is the one set for that
// hash (by default "0x" and the hash's last 40 hexadecimal digits); a repeat
// gets {"message": "already registered"} without a result. A body without
// the seven texts of a registration gets 400. Failures on demand go through
// the network's injectFault(path()).
class CitizenRegistration : public RouteModule {
 public:
  static constexpr const char* kPath = "/ca/v1/citizenInfo";

  explicit CitizenRegistration(TestNetwork& network, std::string base = "");

  const std::string& path() const { return path_; }

  void setZorId(const std::string& publicKeyHash, const std::string& zorId);
  // Called with each new citizen's zorId and "result" record, outside the
  // service's lock, so the chain can learn of it.
  void onRegistered(
      std::function<void(const std::string& zorId, const nlohmann::json& citizen)> listener);
  // The citizens registered so far, by public-key hash, as "result" records.
  std::map<std::string, nlohmann::json> citizens() const;

 private:
  Reply registerCitizen(const nlohmann::json& body);

  std::string path_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> zorIds_;
  std::map<std::string, nlohmann::json> citizens_;
  int64_t nextId_ = 1;
  std::function<void(const std::string&, const nlohmann::json&)> onRegistered_;
};

}  // namespace zw::testnet
