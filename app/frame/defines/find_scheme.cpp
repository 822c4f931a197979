/*
 * Decides whether a text is a link the wallet takes, and picks such a link from the first
 * argument. The tests run from cheap prefixes to a strict comparison of the host. The overloads
 * without hosts read both from the origin table on each call, so no earlier answer is reused.
 */
#include "frame/defines/find_scheme.h"

#include <algorithm>

#include "common/log.h"
#include "common/log_redaction.h"
#include "network/config/origin_table.h"

namespace zw::frame {
namespace {

// "http(s)://" and then `host`, ending there.
bool isLinkOf(const QString& text, const QString& host) {
  if (host.isEmpty()) return false;
  qsizetype at = 0;
  if (text.startsWith(u"https://")) {
    at = 8;
  } else if (text.startsWith(u"http://")) {
    at = 7;
  } else {
    return false;
  }
  if (text.size() < at + host.size()) return false;
  if (QStringView(text).mid(at, host.size()).compare(host, Qt::CaseInsensitive) != 0) {
    return false;
  }
  const qsizetype end = at + host.size();
  if (end == text.size()) return true;
  auto endsAuthority = [&](qsizetype i) {
    return i == text.size() || text[i] == u'/' || text[i] == u'?' || text[i] == u'#';
  };
  if (endsAuthority(end)) return true;
  // A bare host name may be followed by a port, and by nothing else: not by
  // more of a longer name, nor by "@" turning it into user information.
  if (text[end] != u':' || host.contains(u':')) return false;
  qsizetype i = end + 1;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
  // At least one digit is needed, so "host:/" is refused.
  return i > end + 1 && endsAuthority(i);
}

}  // namespace

SchemeHosts SchemeHosts::current() {
  return {QString::fromStdString(config::origin(config::OriginKey::WalletWeb).hostPort()),
          QString::fromStdString(config::origin(config::OriginKey::DeepLink).hostPort())};
}

bool isSchemeLink(const QString& text, const SchemeHosts& hosts) {
  if (text.isEmpty()) return false;
  return text.startsWith(u"zorvane") || text.startsWith(u"type=") ||
         isLinkOf(text, hosts.walletWeb) || isLinkOf(text, hosts.deepLink);
}

bool isSchemeLink(const QString& text) { return isSchemeLink(text, SchemeHosts::current()); }

bool hasControlCharacter(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::optional<QString> findScheme(const QStringList& args, const SchemeHosts& hosts) {
  // This test comes first, so a text that is no link returns before either log line.
  if (args.isEmpty() || !isSchemeLink(args.front(), hosts)) return std::nullopt;
  if (hasControlCharacter(args.front())) {
    logCaughtFailure(LogChannel::Main,
                     "link refused, it holds a control character: ", args.front().toStdString(),
                     LogWhen::Always);
    return std::nullopt;
  }
  logPrint(LogChannel::Main, "firstArg : " + redactForLog(args.front().toStdString()));
  return args.front();
}

std::optional<QString> findScheme(const QStringList& args) {
  return findScheme(args, SchemeHosts::current());
}

}  // namespace zw::frame
