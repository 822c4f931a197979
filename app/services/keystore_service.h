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

  // A stored row whose body does not read as a keystore (cut short, or
  // changed outside the wallet).
  struct Unreadable {
    std::string pubHash;
    // The wallet's name when the body still gives it; empty otherwise.
    std::string name;
  };
  // The stored list read row by row: one wallet's damaged body costs only
  // that wallet, never the others.
  struct Listing {
    std::vector<keystore::Keystore> readable;
    std::vector<Unreadable> unreadable;
  };
  // Every stored row in list order, each unreadable one logged once per
  // reading.
  static QCoro::Task<Listing> listEach();
  // The same read on the calling thread, for a service already on a worker.
  static Listing readEach();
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
