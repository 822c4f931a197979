#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zw::net {

// The zorvane side of a network's server list.
struct ZorVaneApi {
  // Citizen registration service (asset key "service").
  struct CA {
    std::string service;
    // The operator's address sent as the contact of every registration
    // (asset key "registrationEmail"): the wallet collects none of its own.
    std::string registrationEmail;
  };
  // Application service (asset key "api").
  struct Service {
    std::string api;
    std::string coinListUrl() const { return api + "/coinlist"; }
  };
  // Explorer addresses.
  struct Scan {
    std::string scan;
    std::string ztkScan;
  };
  // Gateway addresses.
  struct BGW {
    std::string bgwApi;
    std::string bgwJsonRpc;
  };

  CA ca;
  Service service;
  Scan scan;
  BGW bgw;

  // From the "zorvane" object of the asset; a missing or null entry is the
  // empty text. Throws ApiListError for a value that is not an object or an
  // entry that is not a text.
  static ZorVaneApi fromJson(const nlohmann::json& object);
  // Flat, for the log line: "ca", "service", "scan", "ztkScan", "bgwApi", "bgwJsonRpc".
  nlohmann::ordered_json toJson() const;
};

}  // namespace zw::net
