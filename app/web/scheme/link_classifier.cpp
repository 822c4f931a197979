#include "web/scheme/link_classifier.h"

#include <QRegularExpression>
#include <map>
#include <string>

#include "common/hex_prefix.h"
#include "sheets/share_data.h"

namespace zw::web {
namespace {

int defaultPort(const QString& scheme) { return scheme == u"https" ? 443 : 80; }

// "host" or "host:port" of the origin table against the link's authority.
// Host names compare without regard to case; an absent port is the scheme's
// default on the link's side and "none given" on the table's side.
bool isHost(const QUrl& url, const QString& hostPort) {
  if (hostPort.isEmpty() || url.host().isEmpty()) return false;
  QString host = hostPort;
  int port = -1;
  const qsizetype colon = hostPort.lastIndexOf(u':');
  if (colon > 0 && !hostPort.contains(u']')) {
    bool ok = false;
    port = hostPort.mid(colon + 1).toInt(&ok);
    if (!ok) return false;
    host = hostPort.left(colon);
  }
  if (url.host().compare(host, Qt::CaseInsensitive) != 0) return false;
  const int linkPort = url.port(defaultPort(url.scheme()));
  return port < 0 ? linkPort == defaultPort(url.scheme()) : linkPort == port;
}

// Every payment link is read by the one reader of share links, so every
// road reads alike: nothing padded, nothing repeated, no amount made up.
LinkAction sendSheet(const QUrl& url, bool longNames) {
  const sheets::ShareData::Fields fields = sheets::ShareData::readFields(url, longNames);
  LinkAction action;
  action.kind = LinkKind::SendSheet;
  action.taken = true;
  // Neither of two coins, recipients or amounts is passed on.
  action.repeatedField = fields.repeatedRecipient || fields.repeatedAmount;
  if (action.repeatedField || !fields.wid) return action;
  if (!fields.t) {
    action.missingRecipient = true;
    return action;
  }
  // The currency identifier padded as every share link's.
  action.currencyId = QString::fromStdString(sheets::ShareData::instance(*fields.wid, "").wid());
  // The link's own recipient, never padded: a recipient padded to an
  // address's length is another address, and the dispatcher refuses one
  // that is not exactly an address.
  action.recipient = QStringLiteral("0x") + QString::fromStdString(withoutHexPrefix(*fields.t));
  action.amount = fields.amount();
  action.unreadableAmount = fields.unreadableAmount();
  return action;
}

LinkAction notSupported(bool taken) {
  LinkAction action;
  action.kind = LinkKind::NotSupported;
  action.taken = taken;
  return action;
}

LinkAction partner(const QString& payload) {
  static const QRegularExpression pattern(QStringLiteral(R"(^type=([^;]+)(;(\{.*\})?)?$)"));
  LinkAction action;
  action.kind = LinkKind::Partner;
  action.taken = true;
  const auto match = pattern.match(payload);
  if (!match.hasMatch()) return action;
  action.payloadMatched = true;
  action.type = match.captured(1);
  action.jsonText = match.hasCaptured(3) ? match.captured(3) : QStringLiteral("{}");
  action.request = partnerRequestFor(action.type);
  return action;
}

}  // namespace

PartnerRequest partnerRequestFor(const QString& type) {
  if (type == u"cc" || type == u"ma") return PartnerRequest::MutualAuthentication;
  if (type == u"txDelegate" || type == u"txdelegate") return PartnerRequest::TxDelegate;
  if (type == u"massTxDelegate" || type == u"masstxdelegate") {
    return PartnerRequest::MassTxDelegate;
  }
  if (type == u"bpg") return PartnerRequest::PaymentGateway;
  if (type == u"vesk") return PartnerRequest::Vesk;
  if (type == u"massvesk") return PartnerRequest::MassVesk;
  return PartnerRequest::NotSupported;
}

std::optional<chain::BigInt> parseHexAmount(const QString& digits) {
  return sheets::ShareData::readAmount(digits.toStdString());
}

QMap<QString, QString> queryParameters(const QUrl& url) {
  QMap<QString, QString> parameters;
  for (const auto& [name, value] : sheets::ShareData::formItems(url)) {
    parameters.insert(name, value);
  }
  return parameters;
}

QString extInterfaceLink(const QString& payload) {
  return QStringLiteral("zorvane://extinterface?payload=") +
         QString::fromLatin1(QUrl::toPercentEncoding(payload));
}

LinkAction classifyLink(const std::optional<QString>& text, const frame::SchemeHosts& hosts) {
  if (!text || text->isEmpty()) return {};
  LinkAction rewrite;
  QString link = *text;
  if (link.startsWith(u"type=")) {
    link = extInterfaceLink(link);
    rewrite.rewritten = link;
  }
  const QUrl url(link, QUrl::TolerantMode);
  LinkAction action;
  if (!url.isValid()) {
    action.kind = LinkKind::Invalid;
  } else if (const QString scheme = url.scheme().toLower();
             scheme == u"http" || scheme == u"https") {
    const auto query = queryParameters(url);
    if (isHost(url, hosts.walletWeb)) {
      // The share page itself, as a scanned share link must name it: not
      // "/shared" or "/shares".
      const QString path = url.path();
      if (path == u"/share" || path.startsWith(u"/share/")) action = sendSheet(url, false);
    } else if (isHost(url, hosts.deepLink)) {
      action.kind = LinkKind::Redirect;
      action.taken = true;
      if (query.contains(QStringLiteral("scheme")))
        action.inner = query.value(QStringLiteral("scheme"));
    }
  } else if (scheme == kWalletScheme) {
    const auto query = queryParameters(url);
    const QString host = url.host().toLower();
    if (host == u"transaction" || host == u"contract") {
      action = sendSheet(url, true);
    } else if (host == u"extinterface" && query.contains(QStringLiteral("payload"))) {
      action = partner(query.value(QStringLiteral("payload")));
    } else {
      action = notSupported(false);
    }
  }
  action.rewritten = rewrite.rewritten;
  return action;
}

}  // namespace zw::web
