#pragma once

#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "common/network_type.h"
#include "frame/defines/desktop_opener.h"

class QWidget;

namespace zw::frame {

// The person-facing port that hands a page to the system's browser,
// provided on the window (see Ports); tests provide a fake.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when the page was handed on to be opened; false when no browser
  // took it.
  virtual bool open(const QUrl& url) = 0;
};

// The system browser, through the desktop's opener (openWithDesktop):
// starting it counts as handing the page on, and when it cannot be started
// or finds no browser within `verdict`, the notice webPageLaunch shows for a
// page no browser took follows. GUI thread.
std::shared_ptr<UrlOpener> systemUrlOpener(std::chrono::milliseconds verdict = kOpenerVerdict);

// Where a build that shows the wallet's own pages inside the wallet takes
// them, a port of the window the web layer provides: given each page
// webPageLaunch opens, true when it showed the page itself, false to leave
// it to the system browser. Where none is provided every page goes to the
// system browser. GUI thread.
struct InAppPageOpener {
  std::function<bool(const QUrl& url)> open;
};

// Opens a web page for the person, through the ports of the window `from`
// shows in: inside the wallet when the in-app opener takes it, else in the
// system browser. Only absolute http and https addresses with a host are
// opened: anything else (an absent text, another scheme such as file: or
// javascript:, a malformed address) gives false and opens nothing. A window
// given no UrlOpener gives false and shows the failure (slots call this); a
// browser that cannot be started gives false and leaves a notice with the
// page's address, until the person dismisses it.
bool webPageLaunch(const QWidget* from, const std::optional<QString>& url);
// The same, always in the system browser: for a page the wallet could not
// show inside itself.
bool systemBrowserLaunch(const QWidget* from, const std::optional<QString>& url);

// Explorer pages of the given network. The value becomes one percent-encoded
// path segment, so it can never add a segment, a query or a fragment.
QString zorScanTxUrl(std::string_view txHash, Network network);
QString zorScanBlockUrl(std::string_view block, Network network);
QString zorScanZtkUrl(std::string_view contract, Network network);
QString ethScanTxUrl(std::string_view txHash, Network network);
QString ethScanBlockUrl(std::string_view block, Network network);
QString ethScanTokenUrl(std::string_view contract, Network network);

// The same pages of the selected network, opened with webPageLaunch.
bool launchZorScanWithTxHash(const QWidget* from, std::string_view txHash);
bool launchZorScanWithBlock(const QWidget* from, std::string_view block);
bool launchZorScanWithZtk(const QWidget* from, std::string_view contract);
bool launchEthScanWithTxHash(const QWidget* from, std::string_view txHash);
bool launchEthScanWithBlock(const QWidget* from, std::string_view block);
bool launchEthScanWithToken(const QWidget* from, std::string_view contract);

}  // namespace zw::frame
