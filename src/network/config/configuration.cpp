/*
 * Brings the process-wide configuration up and tells subscribers when a new run has replaced the
 * database objects. initConfig fills the slots in a fixed order, and a guard object sends the
 * notice as it leaves. The store and the subscriber list have a mutex each, and neither is held
 * while a listener runs.
 */
#include "network/config/configuration.h"

#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <vector>

#include "chain_client/http/http_client_options.h"
#include "network/config/config_dir.h"
#include "network/config/origin_table.h"

namespace zw::config {
namespace {

std::mutex g_configurationMutex;
std::shared_ptr<SharedPreferences> g_preferences;

// The subscribers of subscribeConfigReset, by subscription number.
struct ResetListener {
  std::function<void()> run;
  std::shared_ptr<db::DeliveryGate> gate = std::make_shared<db::DeliveryGate>();
};
std::mutex g_listenersMutex;
std::map<uint64_t, std::shared_ptr<ResetListener>> g_listeners;
uint64_t g_nextListener = 0;

void notifyConfigReset() noexcept {
  std::vector<std::shared_ptr<ResetListener>> listeners;
  {
    // The list is copied so that listeners run without the lock: a listener that ends its own
    // subscription takes this same mutex.
    std::lock_guard lock(g_listenersMutex);
    for (const auto& [number, listener] : g_listeners) listeners.push_back(listener);
  }
  for (const auto& listener : listeners) {
    try {
      listener->gate->run(listener->run);
    } catch (...) {
      logCaughtFailure(LogChannel::Main, "[initConfig] reset listener failed: ");
    }
  }
}

// Tells the subscribers when it goes out of scope, if the database objects
// were replaced by then: a step failing after that still leaves the old
// objects behind.
struct ResetNotice {
  bool replaced = false;
  // This may run while an exception leaves initConfig, so notifyConfigReset has to be noexcept.
  ~ResetNotice() {
    if (replaced) notifyConfigReset();
  }
};

// Trusts the configuration folder's extra CA file in every HTTP client made
// from now on, or stops trusting one that has gone.
void loadExtraCaFile() {
  const std::filesystem::path file = configDir() / kExtraCaFileName;
  std::error_code ec;
  const bool present = std::filesystem::is_regular_file(file, ec);
  // Starting from the current defaults keeps the other options; only the CA file is replaced, or
  // cleared by an empty path.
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
    std::lock_guard lock(g_configurationMutex);
    // Published first, so getSharedPreferences works even when a later step throws.
    g_preferences = preferences;
  }
  loadOrigins();
  loadExtraCaFile();
  setNetwork(networkFromPreference(preferences->getString(kPrefNetwork)));
  ResetNotice notice;
  db::setMemoryDb(std::make_shared<db::MemoryDb>());
  // Set right after the first slot changes, because from then on a failure in the next two lines
  // still leaves watches on an old object.
  notice.replaced = true;
  db::setServiceDb(std::make_shared<db::ServicesDb>());
  db::setPersonalizeDb(std::make_shared<db::PersonalizeDb>());
  for (const LogSwitchPreference& s : kLogSwitchPreferences) {
    if (preferences->getBool(s.key).value_or(false)) setLogEnabled(s.channel, true);
  }
}

std::shared_ptr<SharedPreferences> getSharedPreferences() {
  std::lock_guard lock(g_configurationMutex);
  if (!g_preferences) throw NotInitializedError();
  return g_preferences;
}

db::Subscription subscribeConfigReset(std::function<void()> listener) {
  auto entry = std::make_shared<ResetListener>();
  entry->run = std::move(listener);
  uint64_t number = 0;
  {
    std::lock_guard lock(g_listenersMutex);
    // Numbers only grow and the map is sorted by them, which gives the order of subscription.
    number = g_nextListener++;
    g_listeners.emplace(number, entry);
  }
  // Erasing the entry keeps it out of later rounds; closing the gate deals with a round that has
  // already copied it. The gate is closed outside the lock because closing may wait for a running
  // listener.
  return db::Subscription([number, gate = entry->gate] {
    {
      std::lock_guard lock(g_listenersMutex);
      g_listeners.erase(number);
    }
    gate->close();
  });
}

bool isDebugMode() { return getSharedPreferences()->getBool(kPrefDebugMode).value_or(false); }

}  // namespace zw::config
