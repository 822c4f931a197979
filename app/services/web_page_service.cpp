/*
 * Gives the web pages a folder path, a certificate check against the extra CA file of the default
 * HTTP client options, and a set of database rows gathered in one pool job.
 */
#include "services/web_page_service.h"

#include "bridge/tasks.h"
#include "chain_client/http/extra_ca_verifier.h"
#include "chain_client/http/http_client_options.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"

namespace zw::services {

std::filesystem::path WebPageService::storageFolder() {
  return db::applicationSupportDirectory() / "web";
}

bool WebPageService::trustsCertificate(const std::vector<std::string>& derChain,
                                       const std::string& host) {
  return chain::verifyWithExtraCa(derChain, host, chain::defaultHttpClientOptions().extraCaFile);
}

QCoro::Task<WebPageService::SendRows> WebPageService::sendRows(
    std::optional<std::string> networkCoinId, std::string currencyId) {
  auto read = [networkCoinId = std::move(networkCoinId), currencyId = std::move(currencyId)] {
    auto db = db::serviceDb();
    SendRows rows;
    // An absent network coin can mean that none was asked for or that the id was not found.
    if (networkCoinId) rows.networkCoin = db->findCoinInfo(*networkCoinId).getSingleOrNull();
    rows.coin = db->findCoinInfo(currencyId).getSingleOrNull();
    const auto keystores = db->allKeystoreList().get();
    // The check matters because front() on an empty vector is undefined; without wallets the
    // keystore stays absent.
    if (!keystores.empty()) rows.keystore = keystores.front();
    return rows;
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, read);
}

}  // namespace zw::services
