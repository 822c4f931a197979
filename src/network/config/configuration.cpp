#include "network/config/configuration.h"

#include <mutex>

#include "chain_client/http/http_client_options.h"
#include "network/config/config_dir.h"
#include "network/config/origin_table.h"

namespace zw::config {
namespace {

std::mutex g_mutex;
std::shared_ptr<SharedPreferences> g_preferences;

// Trusts the configuration folder's extra CA file in every HTTP client made
// from now on, or stops trusting one that has gone.
void loadExtraCaFile() {
  const std::filesystem::path file = configDir() / kExtraCaFileName;
  std::error_code ec;
  const bool present = std::filesystem::is_regular_file(file, ec);
  chain::HttpClientOptions options = chain::defaultHttpClientOptions();
  options.extraCaFile = present ? file.string() : std::string();
  chain::setDefaultHttpClientOptions(std::move(options));
}

}  // namespace

Network networkFromPreference(const std::optional<std::string>& stored) {
  if (!stored) return Network::MAIN_NET;
  return findNetwork(*stored).value_or(Network::MAIN_NET);
}

void initConfig() {
  std::shared_ptr<SharedPreferences> preferences = SharedPreferences::getInstance();
  {
    std::lock_guard lock(g_mutex);
    g_preferences = preferences;
  }
  loadOrigins();
  loadExtraCaFile();
  setNetwork(networkFromPreference(preferences->getString(kPrefNetwork)));
  db::setMemoryDb(std::make_shared<db::MemoryDb>());
  db::setServiceDb(std::make_shared<db::ServicesDb>());
  db::setPersonalizeDb(std::make_shared<db::PersonalizeDb>());
  for (const LogSwitchPreference& s : kLogSwitchPreferences) {
    if (preferences->getBool(s.key).value_or(false)) setLogEnabled(s.channel, true);
  }
}

std::shared_ptr<SharedPreferences> getSharedPreferences() {
  std::lock_guard lock(g_mutex);
  if (!g_preferences) throw NotInitializedError();
  return g_preferences;
}

bool isDebugMode() { return getSharedPreferences()->getBool(kPrefDebugMode).value_or(false); }

}  // namespace zw::config
