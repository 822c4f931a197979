#include "frame/defines/web_page_launch.h"

#include <QDesktopServices>

#include "bridge/port.h"
#include "common/app_config.h"
#include "frame/defines/log_redaction.h"
#include "network/config/log_print.h"
#include "network/config/origin_table.h"
#include "services/config_service.h"

namespace zw::frame {
namespace {

class DesktopUrlOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

bridge::Port<UrlOpener>& urlOpenerPort() {
  static bridge::Port<UrlOpener> port(
      []() -> std::shared_ptr<UrlOpener> { return std::make_shared<DesktopUrlOpener>(); });
  return port;
}

InAppPageOpener& inAppOpener() {
  static InAppPageOpener opener;
  return opener;
}

QString explorerUrl(config::OriginKey key, Network network, std::string_view path,
                    std::string_view value) {
  return QString::fromStdString(services::ConfigService::originPage(key, network, path, value));
}

}  // namespace

void setUrlOpener(std::shared_ptr<UrlOpener> fake) { urlOpenerPort().set(std::move(fake)); }

void setInAppPageOpener(InAppPageOpener opener) { inAppOpener() = std::move(opener); }

bool webPageLaunch(const std::optional<QString>& url) {
  if (!url) return false;
  const QUrl parsed(*url, QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty()) {
    config::logPrint("webPageLaunch refused : " + redactForLog(*url).toStdString());
    return false;
  }
  if (const InAppPageOpener& inApp = inAppOpener(); inApp && inApp(parsed)) return true;
  return urlOpenerPort().get()->open(parsed);
}

QString zorScanTxUrl(std::string_view txHash, Network network) {
  return explorerUrl(config::OriginKey::ZorExplorerWeb, network, "/v2/main_tx_detail/", txHash);
}
QString zorScanBlockUrl(std::string_view block, Network network) {
  return explorerUrl(config::OriginKey::ZorExplorerWeb, network, "/v2/main_detail/", block);
}
QString zorScanZtkUrl(std::string_view contract, Network network) {
  return explorerUrl(config::OriginKey::ZorExplorerWeb, network, "/v2/ztk_token/ZTK21/", contract);
}
QString ethScanTxUrl(std::string_view txHash, Network network) {
  return explorerUrl(config::OriginKey::EthExplorerWeb, network, "/tx/", txHash);
}
QString ethScanBlockUrl(std::string_view block, Network network) {
  return explorerUrl(config::OriginKey::EthExplorerWeb, network, "/block/", block);
}
QString ethScanTokenUrl(std::string_view contract, Network network) {
  return explorerUrl(config::OriginKey::EthExplorerWeb, network, "/token/", contract);
}

bool launchZorScanWithTxHash(std::string_view txHash) {
  return webPageLaunch(zorScanTxUrl(txHash, config::network()));
}
bool launchZorScanWithBlock(std::string_view block) {
  return webPageLaunch(zorScanBlockUrl(block, config::network()));
}
bool launchZorScanWithZtk(std::string_view contract) {
  return webPageLaunch(zorScanZtkUrl(contract, config::network()));
}
bool launchEthScanWithTxHash(std::string_view txHash) {
  return webPageLaunch(ethScanTxUrl(txHash, config::network()));
}
bool launchEthScanWithBlock(std::string_view block) {
  return webPageLaunch(ethScanBlockUrl(block, config::network()));
}
bool launchEthScanWithToken(std::string_view contract) {
  return webPageLaunch(ethScanTokenUrl(contract, config::network()));
}

}  // namespace zw::frame
