/*
 * Sets up the process-wide state a web test runs on, and seeds coins and keystores into a
 * database. The constructor writes the origin table to disk, loads the configuration, empties the
 * coin and keystore tables and switches to the embedded web mode. The destructor removes the file
 * and puts default origins back. The mode and the loopback switch are global too, so two
 * environments should not overlap.
 */
#include "web_test_env.h"

#include <fstream>

#include "common/app_config.h"
#include "common/loopback_http.h"
#include "database/db_config.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/ports.h"
#include "keystore/bitcoin.h"
#include "keystore/ethereum.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/origin_table.h"
#include "support/app_test_support.h"
#include "web/webview/web_mode.h"
#include "web/webview/web_policy.h"

namespace zw::web::test {

struct WebTestEnvironment::Opener : frame::UrlOpener {
  // Reports success without opening anything, so callers go on as if a browser had taken the
  // address.
  bool open(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<QUrl> opened;
};

nlohmann::json WebTestEnvironment::defaultOrigins() {
  return {{"walletWeb", kWalletOrigin}, {"deepLink", kLinkOrigin}};
}

WebTestEnvironment::WebTestEnvironment(const nlohmann::json& origins)
    : opener_(std::make_shared<Opener>()), loopbackBefore_(loopbackHttpAllowed()) {
  // The origins may name the loopback host over http.
  setLoopbackHttpAllowed(true);
  const auto dir = config::ensureConfigDir();
  // The temporary stream closes at the end of this statement, so the file is complete before
  // initConfig runs.
  std::ofstream(dir / config::OriginTable::kFileName) << origins.dump();
  config::setNetwork(Network::MAIN_NET);
  config::initConfig();
  auto services = db::serviceDb();
  services->coinInfo().deleteAll();
  services->keystore().deleteAll();
  frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
  setWebMode(WebMode::Embedded);
  // Off whatever it was before; the destructor restores the value saved in loopbackBefore_.
  setLoopbackHttpAllowed(false);
}

WebTestEnvironment::~WebTestEnvironment() {
  // A fixed mode, not the one found at construction. The database rows stay until the next
  // environment empties them.
  setWebMode(WebMode::SystemBrowser);
  std::filesystem::remove(config::configDir() / config::OriginTable::kFileName);
  config::installOrigins(config::OriginTable::defaults());
  setLoopbackHttpAllowed(loopbackBefore_);
}

const std::vector<QUrl>& WebTestEnvironment::opened() const { return opener_->opened; }

// The host inside ports has the port fakes from its own constructor, but gets the opener only if
// passed here.
void WebTestEnvironment::provideOn(QWidget& host) {
  frame::provide<frame::UrlOpener>(host, opener_);
  ports.provideOn(host);
}

void WebTestEnvironment::addCoin(const std::string& currencyId, const std::string& name) {
  addCoinTo(*db::serviceDb(), currencyId, name);
}

keystore::Keystore WebTestEnvironment::addKeystore(const std::string& name, int64_t priority) {
  return addKeystoreTo(*db::serviceDb(), name, priority);
}

void WebTestEnvironment::addCoinTo(db::ServicesDb& db, const std::string& currencyId,
                                   const std::string& name) {
  data::CoinServiceInfo info;
  info.currencyId = currencyId;
  info.name = name;
  db.coinInfo().insertOrUpdate(
      db::CoinInfoData(currencyId, name, name, std::nullopt, 1, info.toJson().dump()));
}

keystore::Keystore WebTestEnvironment::addKeystoreTo(db::ServicesDb& db, const std::string& name,
                                                     int64_t priority) {
  // A key of its own per name, so each keystore has its own addresses.
  chain::Bytes privateKey(32, 0);
  for (size_t i = 0; i < name.size() && i < privateKey.size(); ++i) {
    privateKey[i] = static_cast<uint8_t>(name[i]);
  }
  // Keeps the key nonzero even for an empty name. "ab" gives bytes 0x61, 0x62, 29 zeros and 1;
  // names must differ within their first 31 bytes to get different keys.
  privateKey[31] = 1;
  keystore::Keystore keystore;
  keystore.name = name;
  // Always 40 characters for a priority of zero or more: 0 ends in "10", 89 in "99", and 90 in
  // "10" again, so priorities 90 apart share a hash.
  keystore.pubHash = std::string(38, 'a') + std::to_string(10 + priority % 90);
  keystore.zorId = keystore::ZorId{"1234", priority};
  keystore.ethereum = keystore::Ethereum::fromPrivateKey(privateKey);
  keystore.bitcoin = keystore::Bitcoin::fromPrivateKey(privateKey);
  keystore.address = keystore.ethereum->address;
  db.keystore().insertOrUpdate(
      db::KeystoreData(keystore.pubHash, priority, keystore.toJson().dump()));
  return keystore;
}

}  // namespace zw::web::test
