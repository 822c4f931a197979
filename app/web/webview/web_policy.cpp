#include "web/webview/web_policy.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>

#include "network/config/origin_table.h"

namespace zw::web {
namespace {

std::atomic<bool> gLoopbackHttp{false};

bool isLoopback(const QString& host) {
  if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
  static const QRegularExpression v4(QStringLiteral(R"(^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$)"));
  return host == u"::1" || v4.match(host).hasMatch();
}

void addText(std::vector<WebPolicy::Origin>& into, const std::string& address) {
  if (address.empty()) return;
  const auto origin = WebPolicy::originOf(QUrl(QString::fromStdString(address)));
  if (origin && std::find(into.begin(), into.end(), *origin) == into.end()) {
    into.push_back(*origin);
  }
}

}  // namespace

std::optional<WebPolicy::Origin> WebPolicy::originOf(const QUrl& url) {
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if ((scheme != u"https" && scheme != u"http") || url.host().isEmpty()) return std::nullopt;
  return Origin{scheme, url.host().toLower(), url.port(scheme == u"https" ? 443 : 80)};
}

WebPolicy WebPolicy::current() {
  // Only the wallet's own hosts. The explorers, the market data and the
  // chain nodes of the server list serve pages the wallet does not write: a
  // script there must not be able to ask for a keystore or open a send.
  std::vector<Origin> trusted;
  for (const auto key : {config::OriginKey::WalletWeb, config::OriginKey::DeepLink}) {
    addText(trusted, config::origin(key).toString());
  }
  return WebPolicy(std::move(trusted));
}

bool WebPolicy::isTrustedPage(const QUrl& url) const {
  const auto origin = originOf(url);
  if (!origin) return false;
  if (origin->scheme == u"http" && !(loopbackHttpAllowed() && isLoopback(origin->host))) {
    return false;
  }
  return std::find(trusted_.begin(), trusted_.end(), *origin) != trusted_.end();
}

void WebPolicy::setLoopbackHttpAllowed(bool allowed) { gLoopbackHttp = allowed; }
bool WebPolicy::loopbackHttpAllowed() { return gLoopbackHttp; }

}  // namespace zw::web
