#pragma once

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "keystore/keystore.h"

namespace zw::services {

// The wallets of the selected network: the keystores the services database
// holds, in the order the person put them. Every call reads or writes on the
// pool lane and resumes on the thread that awaited it; a database failure is
// rethrown there.
class KeystoreService {
 public:
  // Every stored keystore, in list order. A body that does not read as a
  // keystore is thrown.
  static QCoro::Task<std::vector<keystore::Keystore>> list();
  // The same list read on the calling thread, for a service already on a worker.
  static std::vector<keystore::Keystore> readAll();
  // How many wallets there are, without reading their bodies.
  static QCoro::Task<std::size_t> count();
  // The keystore stored under `pubHash`; nothing when there is none.
  static QCoro::Task<std::optional<keystore::Keystore>> read(std::string pubHash);
  // Stores `keystore` as the last of the list (the same public-key hash is
  // replaced in place of a new row).
  static QCoro::Task<void> storeLast(keystore::Keystore keystore);
  // Deletes the keystore stored under `pubHash`; true when there was one.
  static QCoro::Task<bool> remove(std::string pubHash);
};

}  // namespace zw::services
