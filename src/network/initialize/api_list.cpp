#include "network/initialize/api_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>

#include "common/app_config.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "common/loopback_http.h"
#include "network/config/asset_bundle.h"
#include "network/config/atomic_file.h"
#include "network/config/config_dir.h"
#include "network/config/not_initialized_error.h"
#include "network/config/origin.h"
#include "network/initialize/api_json.h"

namespace zw::net {
namespace {

std::mutex g_mutex;
std::optional<ZorVaneApi> g_zorVaneApi;
std::optional<EthereumApi> g_ethereumApi;

// A deployment's file could otherwise send balances and transactions in
// clear text: plain http only for the local test network, as in
// "origins.json". Read without the HTTP client's URL parser, which would
// load libcurl before the window shows; a plain http address whose host
// does not read as a host is refused with the rest.
void refusePlainHttp(const nlohmann::json& doc, const std::string& source) {
  constexpr std::string_view kHttp = "http://";
  constexpr std::string_view kHttpScheme = "http:";
  for (const char* section : {"zorvane", "ethereum"}) {
    const auto found = doc.find(section);
    if (found == doc.end() || !found->is_object()) continue;
    for (const auto& [key, value] : found->items()) {
      if (!value.is_string()) continue;
      const std::string& text = value.get_ref<const std::string&>();
      std::string scheme = text.substr(0, kHttpScheme.size());
      std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (scheme != kHttpScheme) continue;
      // Empty for a text that ends before "http://" does ("http:", "http:/").
      const std::string authority =
          text.size() < kHttp.size()
              ? std::string()
              : text.substr(kHttp.size(), text.find_first_of("/?#", kHttp.size()) - kHttp.size());
      bool allowed = false;
      if (text.compare(kHttpScheme.size(), 2, "//") != 0) {
        // The HTTP client reads "http:/host" (and "http:///host") as
        // http://host: only the written-out form can be checked.
      } else if (authority.starts_with('[')) {
        // An IPv6 literal, "[::1]" or "[::1]:port". Anything else after it
        // ("[::1]:8600@host") makes the literal a user name and the host
        // another.
        const size_t close = authority.find(']');
        const std::string_view rest = close == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(authority).substr(close + 1);
        const bool portOnly =
            close != std::string::npos &&
            (rest.empty() || (rest.size() > 1 && rest[0] == ':' &&
                              std::all_of(rest.begin() + 1, rest.end(),
                                          [](unsigned char c) { return std::isdigit(c); })));
        allowed = portOnly && isAllowedWebScheme("http", authority.substr(0, close + 1));
      } else {
        try {
          allowed = isAllowedWebScheme("http", config::Origin::parse("http://" + authority).host);
        } catch (const config::OriginError&) {
        }
      }
      if (!allowed) {
        throw ApiListError(source + ": \"" + section + "." + key +
                           "\" is plain http outside the loopback host or without " +
                           "ZW_LOOPBACK_HTTP=1: " + text);
      }
    }
  }
}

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
  refusePlainHttp(doc, source);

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
