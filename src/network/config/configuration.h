#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/app_config.h"
#include "common/log.h"
#include "database/db_config.h"
#include "database/watch.h"
#include "network/config/not_initialized_error.h"
#include "network/config/shared_preferences.h"

namespace zw::config {

// Preference keys read by the configuration.
inline constexpr std::string_view kPrefNetwork = "network";
inline constexpr std::string_view kPrefDebugMode = "debug_mode";

// The preference that turns each log switch on, in the order they are read.
struct LogSwitchPreference {
  std::string_view key;
  LogChannel channel;
};
inline constexpr LogSwitchPreference kLogSwitchPreferences[] = {
    {"log_print_main", LogChannel::Main},        {"log_print_zor_key", LogChannel::ZorKey},
    {"log_print_web3_zor", LogChannel::Web3Zor}, {"log_print_web3_eth", LogChannel::Web3Eth},
    {"log_print_btc", LogChannel::Btc},
};

// Fills the process-wide configuration, each step finished before the next:
// the preferences store; the origin table and the extra trusted CA of the
// configuration folder; the selected network (a stored "network" text that
// names none counts as MAIN_NET); new database objects in the slots of
// database/db_config.h (memory, services, personal; the files open on first
// use, for the network selected here); and the log switches whose
// preference is true. A switch is only ever turned on here; a false or
// missing preference leaves it as it is. Catches nothing: a failing step
// ends it and later steps do not run. Once it has put new database objects
// in the slots it tells the subscribers of subscribeConfigReset, also when a
// later step fails.
void initConfig();

// Tells `listener` of every later initConfig that replaces the database
// objects: a watch on a replaced object delivers nothing more, so a screen
// subscribes again (its model reads the slots afresh). The listener runs on
// the thread that runs initConfig, inside that call, after the new objects
// are in the slots and before initConfig returns; listeners run one after
// the other in the order they subscribed. A listener should only hand the
// news to its own executor (the GUI posts it to its thread); it must not
// run initConfig itself. What it throws is logged and dropped, and the
// other listeners still run. The returned subscription ends it when
// destroyed; destroying it waits for a run of the listener on another
// thread to finish, and a listener may end its own subscription.
[[nodiscard]] db::Subscription subscribeConfigReset(std::function<void()> listener);

// The store the last initConfig obtained. Throws NotInitializedError before.
std::shared_ptr<SharedPreferences> getSharedPreferences();

// The preference "debug_mode", read from the store on every call; false when
// missing. Throws NotInitializedError before the first initConfig.
bool isDebugMode();

// A PEM file of CA certificates that HTTPS requests trust besides the
// system's, for a private network whose servers carry their own CA. Read
// from the configuration folder by initConfig when present.
inline constexpr const char* kExtraCaFileName = "extra_ca.pem";

// The network a "network" preference selects.
Network networkFromPreference(const std::optional<std::string>& stored);

}  // namespace zw::config
