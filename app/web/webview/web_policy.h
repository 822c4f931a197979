#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

namespace zw::web {

// Which pages the wallet shows in its own web view, and whose calls the
// JavaScript bridge answers. The engine this system ships is meant for
// trusted content only, so the view loads the wallet's own web hosts (the
// wallet web host and the deep-link host) over https, and only their pages
// may call the bridge; every other address, the explorers and the other
// services of the server list included, opens in the system browser. Plain
// http is refused, except on the loopback interface while the developer
// test switch is on (zw::isAllowedWebScheme, the rule the service origins
// follow too).
class WebPolicy {
 public:
  struct Origin {
    QString scheme;  // lower case
    QString host;    // lower case
    int port;        // the scheme's default when none is written

    bool operator==(const Origin&) const = default;
  };

  explicit WebPolicy(std::vector<Origin> trusted) : trusted_(std::move(trusted)) {}

  // The wallet web host and the deep-link host of the installed origin
  // table (an entry that is not an http or https address is left out).
  static WebPolicy current();

  // The origin of an http or https address with a host; nothing otherwise.
  static std::optional<Origin> originOf(const QUrl& url);

  // A page the view may load and the bridge may answer.
  bool isTrustedPage(const QUrl& url) const;
  const std::vector<Origin>& trusted() const { return trusted_; }

 private:
  std::vector<Origin> trusted_;
};

}  // namespace zw::web
