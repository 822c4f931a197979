#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/database.h"

namespace zw::db {

// The key-value table of the local channel store. It has no row class: the
// program reads and writes it only through the store's named statements.
class LocalStore : public TableInfo {
 public:
  explicit LocalStore(Database& db);
};

// The local channel store in "local_channel.db": how the background worker
// hands a pending deep link ("deliverScheme") and the push token
// ("pushToken") to the main worker. Each worker holds its own object on the
// one file; the other worker learns of a write only through the file, so
// this store keeps SQLite's rollback journal (a write changes the file
// itself, which the deep-link watch looks for).
class LocalStoreDb final : public Database {
 public:
  LocalStoreDb();
  ~LocalStoreDb() override;

  const LocalStore& localStore() const { return localStore_; }

  // The pending deep link, at most one.
  Selectable<std::string> getDeliverScheme();
  // Replaces the pending link; returns the new row id.
  int64_t setDeliverScheme(const std::string& link);
  // Returns the number of rows deleted (0 when none was pending).
  int64_t deleteDeliverScheme();
  // Removes the pending link and returns it, in one statement: a link stored
  // by the other worker is either taken here or left for the next take,
  // never deleted unseen.
  std::optional<std::string> takeDeliverScheme();
  // Stores a link taken earlier back as pending unless a newer one has been
  // stored meanwhile; true when it was stored.
  bool restoreDeliverScheme(const std::string& link);
  Selectable<std::string> getPushToken();
  int64_t setPushToken(const std::string& token);

 private:
  Selectable<std::string> storeValue(std::string sql);

  LocalStore localStore_;
};

}  // namespace zw::db
