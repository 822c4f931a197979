// Any text as an origin and, when it is JSON, as an origin override file and
// as the two halves of a server list: each is refused with its own error or
// gives values that hold their promises (an origin prints back to itself).

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "common/json_reader.h"
#include "network/config/origin_table.h"
#include "network/initialize/api_list_error.h"
#include "network/initialize/ethereum_api.h"
#include "network/initialize/zor_vane_api.h"

namespace {

using zw::config::Origin;
using zw::config::OriginError;

void checkOrigin(const Origin& origin) {
  if (origin.scheme != "http" && origin.scheme != "https") std::abort();
  if (origin.host.empty()) std::abort();
  for (const char c : origin.hostPort()) {
    if (c == '/' || c == '@' || c == '?' || c == '#' || static_cast<unsigned char>(c) <= ' ')
      std::abort();
  }
  if (!(Origin::parse(origin.toString()) == origin)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    checkOrigin(Origin::parse(text));
  } catch (const OriginError&) {
  }

  // Read as the wallet reads its files: nesting and numbers limited.
  nlohmann::json json;
  try {
    json = zw::json::parse<nlohmann::json>(text);
  } catch (const nlohmann::json::parse_error&) {
    return 0;
  }
  try {
    zw::config::OriginTable table = zw::config::OriginTable::defaults();
    table.applyOverrides(json);
    for (const auto key : zw::config::kAllOriginKeys) {
      for (const auto network : zw::kAllNetworks) checkOrigin(table.get(key, network));
    }
  } catch (const OriginError&) {
  }
  try {
    const auto api = zw::net::ZorVaneApi::fromJson(json);
    if (api.toJson().size() != 6) std::abort();
  } catch (const zw::net::ApiListError&) {
  }
  try {
    const auto api = zw::net::EthereumApi::fromJson(json);
    if (api.toJson().size() != 5) std::abort();
  } catch (const zw::net::ApiListError&) {
  }
  return 0;
}
