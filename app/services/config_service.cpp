/*
 * Runs the configuration, start-up and network-switch steps on worker lanes and holds the
 * process's one local channel store behind a mutex. The coroutines wrap their blocking work in a
 * lambda that captures by value, then await it: the pool lane for files and databases, the network
 * lane for servers. A network switch travels through the stored preference, which selectNetwork
 * writes and restoreNetwork puts back. The link and token coroutines copy the store's pointer
 * first and return early when there is none.
 */
#include "services/config_service.h"

#include <mutex>

#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "database/local_store_db.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/explorer/percent_encode.h"
#include "network/initialize/api_list.h"
#include "network/initialize/http.h"
#include "network/initialize/init_request.h"
#include "network/initialize/init_response.h"
#include "network/initialize/node_list.h"
#include "network/initialize/user_agent.h"
#include "services/app_updaters.h"

namespace zw::services {
namespace {

using bridge::Lane;
using bridge::Tasks;

std::mutex& localStoreMutex() {
  static std::mutex mutex;
  return mutex;
}

// Returns the slot itself, so that callers can fill or reset it; touch it only with
// localStoreMutex() held.
std::shared_ptr<db::LocalStoreDb>& localStoreSlot() {
  static std::shared_ptr<db::LocalStoreDb> store;
  return store;
}

// Answers the same empty string when there is no store and when no token was kept. It reads the
// database on the calling thread, so it belongs inside a job.
std::string storedPushToken() {
  const auto store = ConfigService::localStore();
  if (!store) return {};
  return store->getPushToken().getSingleOrNull().value_or(std::string());
}

}  // namespace

QCoro::Task<void> ConfigService::loadLinkHosts() {
  auto load = [] {
    config::loadOrigins();
    config::setNetwork(config::networkFromPreference(
        config::SharedPreferences::getInstance()->getString(config::kPrefNetwork)));
  };
  co_await Tasks::run(Lane::Pool, load);
}

QCoro::Task<std::filesystem::path> ConfigService::supportFolder() {
  auto folder = [] { return db::applicationSupportDirectory(); };
  co_return co_await Tasks::run(Lane::Pool, folder);
}

QCoro::Task<void> ConfigService::checkFolders() {
  auto check = [] {
    db::applicationSupportDirectory();
    config::ensureConfigDir();
  };
  co_await Tasks::run(Lane::Pool, check);
}

QCoro::Task<void> ConfigService::resetConfiguration() {
  auto configure = [] {
    config::initConfig();
    net::initUserAgent();
    net::loadApiList();
    // initConfig announced the reset as it made the new databases, before
    // the server lists were read: updaters asked for in between took the
    // old lists' addresses, and are not kept.
    AppUpdaters::reset();
  };
  co_await Tasks::run(Lane::Pool, configure);
}

QCoro::Task<std::vector<data::NodeInfo>> ConfigService::pullNodes() {
  // When the update throws, the second statement is not reached: the caller gets the failure, not
  // an older list.
  auto fetch = [] {
    net::updateNodeList();
    return net::nodeList();
  };
  co_return co_await Tasks::run(Lane::Network, fetch);
}

QCoro::Task<std::optional<std::vector<net::Popup>>> ConfigService::notices(NoticeAsker asker) {
  auto ask = [asker]() -> std::optional<std::vector<net::Popup>> {
    const net::InitRequest request(asker == NoticeAsker::Splash ? storedPushToken() : "");
    const net::HttpResponse reply = net::post(request.url(), request.toJson().dump());
    // The status is tested before the body is parsed, so an error page is not read as JSON. An
    // empty optional therefore means a refused request, while a reply with no notices still gives
    // a list.
    if (reply.status != 200) return std::nullopt;
    const auto response = net::InitResponse::fromJson(json::parse<Json>(reply.body));
    logPrint(LogChannel::Main, "initResponse : " + response.toJson().dump());
    return response.popup();
  };
  co_return co_await Tasks::run(Lane::Network, ask);
}

QCoro::Task<void> ConfigService::selectNetwork(Network target) {
  // Has to run before the configuration is reset: until then memoryDb() is the database of the
  // network being left, afterwards it would be that of the new one.
  auto select = [target] {
    config::getSharedPreferences()->setString(config::kPrefNetwork, toString(target));
    (void)db::memoryDb()->removeAll();
  };
  co_await Tasks::run(Lane::Pool, select);
}

QCoro::Task<void> ConfigService::restoreNetwork(std::optional<std::string> previous) {
  auto restore = [previous] {
    const auto preferences = config::getSharedPreferences();
    // A missing preference is a state of its own. Removing the key brings it back and leaves the
    // choice to networkFromPreference again, which writing some network's name would not.
    if (previous) {
      preferences->setString(config::kPrefNetwork, *previous);
    } else {
      preferences->remove(config::kPrefNetwork);
    }
  };
  co_await Tasks::run(Lane::Pool, restore);
}

QCoro::Task<void> ConfigService::probeDatabases() {
  // The rows are dropped; running the queries is the point. The first one to throw ends the probe
  // and reaches the awaiting caller, with the later databases left unread.
  auto probe = [] {
    (void)db::serviceDb()->allKeystoreList().get();
    (void)db::personalizeDb()->allBalance().get();
    (void)db::memoryDb()->allNodes().get();
  };
  co_await Tasks::run(Lane::Pool, probe);
}

QCoro::Task<void> ConfigService::clearStoredData() {
  auto clear = [] {
    const auto prefs = config::getSharedPreferences();
    // Read before clear() wipes it and written back right after. Since the value passes through
    // networkFromPreference, a network name is stored afterwards even if none was before.
    const Network network = config::networkFromPreference(prefs->getString(config::kPrefNetwork));
    prefs->clear();
    prefs->setString(config::kPrefNetwork, toString(network));
    // The tables are emptied one after another. A throw ends the job and leaves the coroutine at
    // once, so the node refresh below does not start.
    const auto services = db::serviceDb();
    services->keystore().deleteAll();
    services->coinInfo().deleteAll();
    services->exchangeRatio().deleteAll();
    const auto personal = db::personalizeDb();
    personal->balance().deleteAll();
    personal->history().deleteAll();
    personal->session().deleteAll();
    personal->addressBook().deleteAll();
  };
  co_await Tasks::run(Lane::Pool, clear);
  // A job of its own because it waits for a server, which belongs on the network lane. It starts
  // only once the clearing is done, and its failure does not make the clearing look failed.
  auto refreshNodes = [] { (void)net::updateNodeList(); };
  try {
    co_await Tasks::run(Lane::Network, refreshNodes);
  } catch (const std::exception&) {
    // The splash screen loads the node list again.
    logCaughtFailure(LogChannel::Main, "[Config] refreshing the node list : ");
  }
}

// Only `value` is encoded; `path` is appended as it stands and must already be fit for a URL. With
// the path "/tx/" and the value "a/b", the slash in the value is encoded and does not start a new
// segment.
std::string ConfigService::originPage(config::OriginKey key, Network network,
                                      std::string_view path, std::string_view value) {
  return config::origin(key, network).toString() + std::string(path) + net::percentEncode(value);
}

// A second call keeps the store already there, so holders of the pointer go on sharing one object.
void ConfigService::initializeLocalStore() {
  std::lock_guard lock(localStoreMutex());
  if (!localStoreSlot()) localStoreSlot() = std::make_shared<db::LocalStoreDb>();
}

// Drops the slot's reference only. A job that copied the pointer earlier still finishes on the old
// store.
void ConfigService::closeLocalStore() {
  std::lock_guard lock(localStoreMutex());
  localStoreSlot().reset();
}

// Returns a copy made under the lock, which stays usable after closeLocalStore empties the slot.
std::shared_ptr<db::LocalStoreDb> ConfigService::localStore() {
  std::lock_guard lock(localStoreMutex());
  return localStoreSlot();
}

std::filesystem::path ConfigService::localStoreFile() { return db::getLocalStoreFile(); }

// The store is fetched before the job is queued and captured in it, so closing the slot in between
// does not stop the write.
QCoro::Task<int64_t> ConfigService::storePendingLink(std::string link) {
  const auto store = localStore();
  if (!store) co_return 0;
  auto write = [store, link] { return store->setDeliverScheme(link); };
  co_return co_await Tasks::run(Lane::Pool, write);
}

QCoro::Task<std::optional<std::string>> ConfigService::takePendingLink() {
  const auto store = localStore();
  if (!store) co_return std::nullopt;
  auto take = [store] { return store->takeDeliverScheme(); };
  co_return co_await Tasks::run(Lane::Pool, take);
}

// False covers two cases: no store, or a newer link already in its place.
QCoro::Task<bool> ConfigService::restorePendingLink(std::string link) {
  const auto store = localStore();
  if (!store) co_return false;
  auto restore = [store, link] { return store->restoreDeliverScheme(link); };
  co_return co_await Tasks::run(Lane::Pool, restore);
}

// The result of the write is dropped, so the caller learns of a failure only if it is thrown.
QCoro::Task<void> ConfigService::storePushToken(std::string token) {
  const auto store = localStore();
  if (!store) co_return;
  auto write = [store, token] { (void)store->setPushToken(token); };
  co_await Tasks::run(Lane::Pool, write);
}

}  // namespace zw::services
