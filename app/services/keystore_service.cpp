/*
 * Reads and writes the wallet rows of the services database, where each row holds a public-key
 * hash, a priority that places it in the list, and the keystore as JSON text. The coroutines wrap
 * their blocking database work in a lambda that holds its own copy of the arguments and run it on
 * the pool lane; readEach does its work directly on the caller's thread. A body is turned back
 * into a keystore in one helper that throws, and the callers differ in what they do then: list and
 * read let the exception through, while readEach catches it row by row.
 */
#include "services/keystore_service.h"

#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "database/db_config.h"

namespace zw::services {
namespace {

using bridge::Lane;
using bridge::Tasks;

// Throws on a body that does not read as a keystore, so each caller decides whether one such row
// ends its work.
keystore::Keystore keystoreOfRow(const db::KeystoreData& row) {
  return keystore::Keystore::fromJson(json::parse<Json>(row.body));
}

// The name a damaged body still gives: its "name" when the text still
// parses as an object holding one.
std::string nameOfDamaged(const std::string& body) noexcept {
  try {
    const Json parsed = json::parse<Json>(body);
    // The order of the tests matters: indexing a const JSON object by a key it lacks is undefined,
    // so contains has to come first.
    if (parsed.is_object() && parsed.contains("name") && parsed["name"].is_string()) {
      return parsed["name"].get<std::string>();
    }
  } catch (const std::exception&) {
    // Nothing more to learn from it: the row is named by its hash.
  }
  return {};
}

}  // namespace

QCoro::Task<std::vector<keystore::Keystore>> KeystoreService::list() {
  auto read = [] {
    std::vector<keystore::Keystore> keystores;
    for (const db::KeystoreData& row : db::serviceDb()->allKeystoreList().get()) {
      keystores.push_back(keystoreOfRow(row));
    }
    return keystores;
  };
  co_return co_await Tasks::run(Lane::Pool, read);
}

KeystoreService::Listing KeystoreService::readEach() {
  Listing listing;
  for (const db::KeystoreData& row : db::serviceDb()->allKeystoreList().get()) {
    try {
      listing.readable.push_back(keystoreOfRow(row));
    } catch (const std::exception&) {
      logCaughtFailure(LogChannel::Main,
                       "[Keystore] the keystore of " + row.pubHash + " cannot be read: ");
      // The hash comes from its own column, so the row can be identified even when its body gives
      // nothing.
      listing.unreadable.push_back(Unreadable{row.pubHash, nameOfDamaged(row.body)});
    }
  }
  return listing;
}

QCoro::Task<KeystoreService::Listing> KeystoreService::listEach() {
  auto read = [] { return readEach(); };
  co_return co_await Tasks::run(Lane::Pool, read);
}

QCoro::Task<std::size_t> KeystoreService::count() {
  auto count = [] { return db::serviceDb()->allKeystoreList().get().size(); };
  co_return co_await Tasks::run(Lane::Pool, count);
}

QCoro::Task<std::optional<keystore::Keystore>> KeystoreService::read(std::string pubHash) {
  auto find = [pubHash]() -> std::optional<keystore::Keystore> {
    const std::optional<db::KeystoreData> row =
        db::serviceDb()->findKeystore(pubHash).getSingleOrNull();
    // Empty means only that no row exists; a row with a damaged body throws instead.
    if (!row) return std::nullopt;
    return keystoreOfRow(*row);
  };
  co_return co_await Tasks::run(Lane::Pool, find);
}

QCoro::Task<void> KeystoreService::storeLast(keystore::Keystore keystore) {
  auto store = [keystore] {
    const auto services = db::serviceDb();
    // The query gives an optional inside an optional: no row at all, or a row whose value is NULL.
    // Both are flattened into one empty value here.
    const std::optional<int64_t> latest =
        services->latestKeystorePriority().getSingleOrNull().value_or(std::nullopt);
    // With nothing stored, -1 + 1 gives priority 0; after a highest priority of 4 the new one is
    // 5. A keystore that is already stored gets a new priority too, so it moves to the end of the
    // list.
    const int64_t priority = latest.value_or(-1) + 1;
    services->keystore().insertOrUpdate(
        db::KeystoreData(keystore.pubHash, priority, keystore.toJson().dump()));
  };
  co_await Tasks::run(Lane::Pool, store);
}

QCoro::Task<bool> KeystoreService::remove(std::string pubHash) {
  auto erase = [pubHash] {
    const auto services = db::serviceDb();
    // deleteRow takes a whole row, hence the lookup first; a hash that is not stored gives false
    // and no error.
    const std::optional<db::KeystoreData> row = services->findKeystore(pubHash).getSingleOrNull();
    if (!row) return false;
    return services->keystore().deleteRow(*row) > 0;
  };
  co_return co_await Tasks::run(Lane::Pool, erase);
}

}  // namespace zw::services
