#include "network/initialize/api_list.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "common/app_config.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "network/config/asset_bundle.h"
#include "network/config/atomic_file.h"
#include "network/config/config_dir.h"
#include "network/config/not_initialized_error.h"
#include "network/initialize/api_json.h"

namespace zw::net {
namespace {

std::mutex g_mutex;
std::optional<ZorVaneApi> g_zorVaneApi;
std::optional<EthereumApi> g_ethereumApi;

}  // namespace

std::string_view apiListAsset(Network network) {
  return network == Network::MAIN_NET ? kMainNetInfoAsset : kTestNetInfoAsset;
}

void loadApiList() {
  const Network network = config::network();
  const std::string_view asset = apiListAsset(network);
  const std::filesystem::path configured =
      config::configDir() / std::filesystem::path(asset).filename();
  std::string text;
  std::string source = configured.string();
  if (!config::readWholeFile(configured, text)) {
    text = config::loadAssetString(asset);
    source = asset;
  }
  nlohmann::json doc;
  try {
    doc = json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ApiListError(source + " is not JSON: " + e.what());
  }
  if (!doc.is_object()) throw ApiListError(source + " does not hold a JSON object");

  // Both records are built before either is stored, so a broken asset leaves
  // the pair of the previous reset intact.
  ZorVaneApi zorVane = ZorVaneApi::fromJson(detail::objectAt(doc, "zorvane"));
  EthereumApi ethereum = EthereumApi::fromJson(detail::objectAt(doc, "ethereum"));
  {
    std::lock_guard lock(g_mutex);
    g_zorVaneApi = zorVane;
    g_ethereumApi = ethereum;
  }
  logPrint(LogChannel::Main,
           "load api[ZorVane - " + toString(network) + "] : " + zorVane.toJson().dump());
  logPrint(LogChannel::Main,
           "load api[Ethereum - " + toString(network) + "] : " + ethereum.toJson().dump());
}

ZorVaneApi zorVaneApi() {
  std::lock_guard lock(g_mutex);
  if (!g_zorVaneApi) throw config::NotInitializedError();
  return *g_zorVaneApi;
}

EthereumApi ethereumApi() {
  std::lock_guard lock(g_mutex);
  if (!g_ethereumApi) throw config::NotInitializedError();
  return *g_ethereumApi;
}

}  // namespace zw::net
