#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/network_type.h"
#include "data/node_info.h"
#include "network/config/origin_table.h"
#include "network/initialize/popup.h"

namespace zw::db {
class LocalStoreDb;
}

namespace zw::services {

// The configuration and the network as the screens reach them: the node
// list, the notices of the start-up request, the steps of a network switch
// and of clearing the stored data, and this process's local channel store.
// What reads or writes a file runs on the pool lane, what asks the network
// (the node list, the notices, the nodes after a clearing) on the network
// lane; each resumes on the thread that awaited it, where failures are
// rethrown.
class ConfigService {
 public:
  // The hosts of the selected network, read from the configuration folder,
  // and the network the preferences select: what links are recognised by
  // before anything else runs.
  static QCoro::Task<void> loadLinkHosts();
  // The application-support folder (made when missing).
  static QCoro::Task<std::filesystem::path> supportFolder();
  // The data and the configuration folders made the person's own, or
  // refused (zw::ensurePrivateFolder): the first step of a start, so that
  // nothing is read from or written into a folder someone else controls.
  static QCoro::Task<void> checkFolders();
  // The configuration reset's work: the preferences and the databases of
  // the selected network, the User-Agent and the server list.
  static QCoro::Task<void> resetConfiguration();

  // Fetches the node list of the selected network and keeps it as the
  // registry's; the nodes. Throws when no server answers.
  static QCoro::Task<std::vector<data::NodeInfo>> pullNodes();

  // Who asks for the notices: the splash hands in the push token it has
  // stored, the wallet list none.
  enum class NoticeAsker { Splash, WalletList };
  // The notices of the start-up request: nothing when the service answers
  // other than 200. A failed transport or an unreadable reply is thrown.
  static QCoro::Task<std::optional<std::vector<net::Popup>>> notices(NoticeAsker asker);

  // A network switch, step by step (the caller resets the configuration in
  // between): selects `target` in the preferences and empties the memory
  // database of the network left.
  static QCoro::Task<void> selectNetwork(Network target);
  // Selects `previous` again (none: the preference is removed).
  static QCoro::Task<void> restoreNetwork(std::optional<std::string> previous);
  // Opens and reads each of the network's databases, so that a file that
  // cannot be opened fails here and not on a screen.
  static QCoro::Task<void> probeDatabases();
  // Forgets everything stored but the selected network: the preferences,
  // the keystores, the coin list, the prices, and the balances, histories,
  // sessions and address book; then fetches the node list again (a failure
  // of that is logged: the splash loads it again).
  static QCoro::Task<void> clearStoredData();

  // The page of an explorer or web host: the origin of `key` on `network`,
  // `path`, and `value` percent-encoded so that it stays one segment or one
  // query value whatever it holds. No lane: nothing is read.
  static std::string originPage(config::OriginKey key, Network network, std::string_view path,
                                std::string_view value);

  // This process's local channel store (pending links, the push token):
  // made once, its file opened on first use; none before that.
  static void initializeLocalStore();
  // Closes the store once its holders let go; the next initializeLocalStore
  // opens it in the application-support folder of that moment, as a new
  // process would (a window started again on a fresh folder).
  static void closeLocalStore();
  static std::shared_ptr<db::LocalStoreDb> localStore();
  // The store's file, which another process may write.
  static std::filesystem::path localStoreFile();
  // The pending link of the store, which a later one replaces: stored (the
  // row id, 0 without a store), taken (removed in the statement that reads
  // it) and put back unless a newer one is there (true when put back).
  static QCoro::Task<int64_t> storePendingLink(std::string link);
  static QCoro::Task<std::optional<std::string>> takePendingLink();
  static QCoro::Task<bool> restorePendingLink(std::string link);
  // Keeps the push token the host handed over for the next start-up
  // request; nothing happens while there is no local channel store.
  static QCoro::Task<void> storePushToken(std::string token);
};

}  // namespace zw::services
