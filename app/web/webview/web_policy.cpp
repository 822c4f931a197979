#include "web/webview/web_policy.h"

#include <algorithm>

#include "common/loopback_http.h"
#include "network/config/origin_table.h"

namespace zw::web {
namespace {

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
  if (!isAllowedWebScheme(origin->scheme.toStdString(), origin->host.toStdString())) return false;
  return std::find(trusted_.begin(), trusted_.end(), *origin) != trusted_.end();
}

}  // namespace zw::web
