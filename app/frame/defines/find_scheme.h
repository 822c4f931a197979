#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zw::frame {

// The web hosts whose links the wallet takes as deep links: the wallet web
// host (share links) and the deep-link host (redirects), each "host" or
// "host:port".
struct SchemeHosts {
  QString walletWeb;
  QString deepLink;

  // The hosts of the selected network in the installed origin table.
  static SchemeHosts current();
};

// The first text of `args` when it is a link the wallet takes: one that
// begins with the custom scheme word "zorvane", with "type=", or with
// "http://" or "https://" followed by exactly one of the two hosts (the host
// ends there: a port, path, query, fragment or the end follows). Only the
// first text is ever looked at; nothing for an empty list or an empty first
// text. A link holding a control character (a line break, a tab, an escape)
// is refused and logged, redacted: handed to a running wallet, its second
// line would be read as another link.
std::optional<QString> findScheme(const QStringList& args, const SchemeHosts& hosts);
std::optional<QString> findScheme(const QStringList& args);

// Whether `text` holds a control character (C0, DEL or C1).
bool hasControlCharacter(const QString& text);

// The same test for one text, without the log line and the refusal of
// control characters: for texts that must not reach the log, such as what a
// QR code held (it may be a private key).
bool isSchemeLink(const QString& text, const SchemeHosts& hosts);
bool isSchemeLink(const QString& text);

}  // namespace zw::frame
