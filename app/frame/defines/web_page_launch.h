#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "common/network_type.h"

namespace zw::frame {

// The person-facing port that hands a page to the system's browser; tests
// put a fake in its place.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the page was handed to a browser.
  virtual bool open(const QUrl& url) = 0;
};

// The system browser (QDesktopServices), unless another opener is set; an
// empty pointer restores it.
void setUrlOpener(std::shared_ptr<UrlOpener> opener);

// Where a build that shows the wallet's own pages inside the wallet takes
// them: given each page webPageLaunch opens, true when it showed the page
// itself, false to leave it to the system browser. None by default (every
// page goes to the system browser); the web layer installs one. GUI thread.
using InAppPageOpener = std::function<bool(const QUrl& url)>;
void setInAppPageOpener(InAppPageOpener opener);

// Opens a web page for the person: inside the wallet when the in-app opener
// takes it, else in the system browser. Only absolute http and https
// addresses with a host are opened: anything else (an absent text, another
// scheme such as file: or javascript:, a malformed address) gives false and
// opens nothing.
bool webPageLaunch(const std::optional<QString>& url);

// Explorer pages of the given network. The value becomes one percent-encoded
// path segment, so it can never add a segment, a query or a fragment.
QString zorScanTxUrl(std::string_view txHash, Network network);
QString zorScanBlockUrl(std::string_view block, Network network);
QString zorScanZtkUrl(std::string_view contract, Network network);
QString ethScanTxUrl(std::string_view txHash, Network network);
QString ethScanBlockUrl(std::string_view block, Network network);
QString ethScanTokenUrl(std::string_view contract, Network network);

// The same pages of the selected network, opened with webPageLaunch.
bool launchZorScanWithTxHash(std::string_view txHash);
bool launchZorScanWithBlock(std::string_view block);
bool launchZorScanWithZtk(std::string_view contract);
bool launchEthScanWithTxHash(std::string_view txHash);
bool launchEthScanWithBlock(std::string_view block);
bool launchEthScanWithToken(std::string_view contract);

}  // namespace zw::frame
