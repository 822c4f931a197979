#pragma once

// What a test of the web layer runs in: the binary's shared folders with an
// origin table that names the wallet web host "https://wallet.example" and
// the deep-link host "https://link.example", the databases of the
// configuration (emptied), English texts, a recording system browser, and
// fresh fakes of the ports.
#include <QUrl>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "database/services_db.h"
#include "keystore/keystore.h"
#include "web_fakes.h"

namespace zw::web::test {

inline constexpr auto kWalletOrigin = "https://wallet.example";
inline constexpr auto kLinkOrigin = "https://link.example";

class WebTestEnvironment {
 public:
  // `origins`: the origin table's overrides, as origins.json holds them.
  explicit WebTestEnvironment(const nlohmann::json& origins = defaultOrigins());
  ~WebTestEnvironment();
  WebTestEnvironment(const WebTestEnvironment&) = delete;
  WebTestEnvironment& operator=(const WebTestEnvironment&) = delete;

  static nlohmann::json defaultOrigins();

  // A coin-list row whose body names the coin.
  void addCoin(const std::string& currencyId, const std::string& name);
  // A stored keystore with its three addresses.
  keystore::Keystore addKeystore(const std::string& name, int64_t priority);
  // The same into a database of one's choosing.
  static void addCoinTo(db::ServicesDb& db, const std::string& currencyId, const std::string& name);
  static keystore::Keystore addKeystoreTo(db::ServicesDb& db, const std::string& name,
                                          int64_t priority);

  // Addresses handed to the system browser by the screens of `host`'s
  // window, once it is provided there. provideOn also provides the fakes of
  // the web ports on `host`.
  const std::vector<QUrl>& opened() const;
  void provideOn(QWidget& host);

  WiredPorts ports;

 private:
  struct Opener;
  std::shared_ptr<Opener> opener_;
  // The developer test switch as it was: off while the environment lives,
  // so that a page on http is refused unless a test turns it on.
  bool loopbackBefore_;
};

}  // namespace zw::web::test
