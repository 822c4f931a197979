#pragma once

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "database/services_records.h"

namespace zw::services {

// What the wallet's own web pages need of the core: where the page engine
// keeps its data, whether a server's certificate is trusted beyond the
// system's, and the rows a page's send request opens the send sheet with.
class WebPageService {
 public:
  // The page engine's own folder, "web" in the application-support folder.
  // Throws when no folder can be had.
  static std::filesystem::path storageFolder();

  // Whether the certificate chain (DER, leaf first) of `host` verifies
  // against the extra trusted CA of this process's HTTP clients; false when
  // none is configured.
  static bool trustsCertificate(const std::vector<std::string>& derChain,
                                const std::string& host);

  // What a page's send request needs: the chain's network coin (when one
  // was asked for), the coin and the first wallet of the list; each absent
  // when the databases do not hold it. Read on the pool lane.
  struct SendRows {
    SendRows() = default;
    std::optional<db::CoinInfoData> networkCoin;
    std::optional<db::CoinInfoData> coin;
    std::optional<db::KeystoreData> keystore;
  };
  static QCoro::Task<SendRows> sendRows(std::optional<std::string> networkCoinId,
                                        std::string currencyId);
};

}  // namespace zw::services
