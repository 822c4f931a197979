#include "network/config/configuration.h"

#include <mutex>

#include "network/config/origin_table.h"

namespace zw::config {
namespace {

std::mutex g_mutex;
std::shared_ptr<SharedPreferences> g_preferences;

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
  setNetwork(networkFromPreference(preferences->getString(kPrefNetwork)));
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
