/*
 * Builds explorer page addresses and opens web pages from a widget. Both public launch functions
 * go through one routine that checks the address, offers it to the in-app opener when asked to,
 * and otherwise hands it to the window's UrlOpener. A browser failure can show at once, as a false
 * result, or later, through the desktop opener's callback; both end in the same notice. The
 * explorer launchers build their address for the selected network and then take the webPageLaunch
 * path.
 */
#include "frame/defines/web_page_launch.h"

#include "common/app_config.h"
#include "common/log.h"
#include "common/log_redaction.h"
#include "frame/defines/desktop_opener.h"
#include "frame/defines/translations.h"
#include "frame/widget/error_feedback.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/ports.h"
#include "network/config/origin_table.h"
#include "services/config_service.h"

namespace zw::frame {
namespace {

// The log line leaves the address out; the notice carries it in encoded form.
void sayNoBrowserTookIt(const QUrl& url) {
  logPrint(LogChannel::Main, "webPageLaunch: no browser took the page");
  PinnedNotice::instance().show(tr_("browser_not_opened"), url.toString(QUrl::FullyEncoded));
}

// The desktop's opener is heard out, where QDesktopServices would only start
// it: xdg-open finding no browser ends in failure a moment later, and the
// click would have done nothing at all.
class DesktopUrlOpener : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::chrono::milliseconds verdict) : verdict_(verdict) {}

  bool open(const QUrl& url) override {
    // The address is captured by value, because the failure callback may run after this call has
    // returned.
    openWithDesktop(
        url.toString(QUrl::FullyEncoded), [url] { sayNoBrowserTookIt(url); }, verdict_);
    // Only says that the page was handed on. Giving false for a failure the callback reports as
    // well would show the notice twice.
    return true;
  }

 private:
  std::chrono::milliseconds verdict_;
};

QString explorerUrl(config::OriginKey key, Network network, std::string_view path,
                    std::string_view value) {
  return QString::fromStdString(services::ConfigService::originPage(key, network, path, value));
}

}  // namespace

std::shared_ptr<UrlOpener> systemUrlOpener(std::chrono::milliseconds verdict) {
  return std::make_shared<DesktopUrlOpener>(verdict);
}

namespace {

bool launch(const QWidget* from, const std::optional<QString>& url, bool inAppFirst) {
  if (!url) return false;
  // Strict parsing makes a malformed address invalid, where the tolerant mode would try to repair
  // it.
  const QUrl parsed(*url, QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty()) {
    logPrint(LogChannel::Main, "webPageLaunch refused : " + redactForLog(url->toStdString()));
    return false;
  }
  // The port, or the function in it, may be absent; then, as when it answers false, the page goes
  // on to the system browser.
  if (const auto inApp = findPort<InAppPageOpener>(from);
      inAppFirst && inApp && inApp->open && inApp->open(parsed)) {
    return true;
  }
  try {
    if (portOf<UrlOpener>(from)->open(parsed)) return true;
    // No browser took it: say so, with the address to copy, rather than
    // leave a click that does nothing.
    sayNoBrowserTookIt(parsed);
    return false;
  } catch (const MissingPortError&) {
    // Has to stay inside the handler, where std::current_exception still holds the failure. Other
    // exceptions from the opener pass on to the caller.
    showFailure("webPageLaunch", std::current_exception(), std::chrono::seconds(2));
    return false;
  }
}

}  // namespace

bool webPageLaunch(const QWidget* from, const std::optional<QString>& url) {
  return launch(from, url, true);
}

bool systemBrowserLaunch(const QWidget* from, const std::optional<QString>& url) {
  return launch(from, url, false);
}

QString zorScanTxUrl(std::string_view txHash, Network network) {
  return explorerUrl(config::OriginKey::ZorExplorerWeb, network, "/v2/main_tx_detail/", txHash);
}
// For block "12" the path is "/v2/main_detail/12"; the origin in front of it depends on the
// network.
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

// The network is read at the moment of the call, so a page already opened does not follow a later
// change of the selection.
bool launchZorScanWithTxHash(const QWidget* from, std::string_view txHash) {
  return webPageLaunch(from, zorScanTxUrl(txHash, config::network()));
}
bool launchZorScanWithBlock(const QWidget* from, std::string_view block) {
  return webPageLaunch(from, zorScanBlockUrl(block, config::network()));
}
bool launchZorScanWithZtk(const QWidget* from, std::string_view contract) {
  return webPageLaunch(from, zorScanZtkUrl(contract, config::network()));
}
bool launchEthScanWithTxHash(const QWidget* from, std::string_view txHash) {
  return webPageLaunch(from, ethScanTxUrl(txHash, config::network()));
}
bool launchEthScanWithBlock(const QWidget* from, std::string_view block) {
  return webPageLaunch(from, ethScanBlockUrl(block, config::network()));
}
// For a contract on a network other than the selected one, build the address with ethScanTokenUrl
// and pass it to webPageLaunch.
bool launchEthScanWithToken(const QWidget* from, std::string_view contract) {
  return webPageLaunch(from, ethScanTokenUrl(contract, config::network()));
}

}  // namespace zw::frame
