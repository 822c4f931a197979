#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

#include "chain_client/utils/hex.h"
#include "frame/defines/find_scheme.h"

namespace zw::web {

// The custom scheme of the wallet's own links.
inline constexpr auto kWalletScheme = u"zorvane";

// What a partner asks for in an external-interface payload: the rows of the
// dispatcher's table, by the payload's type (exact, letter case counts).
enum class PartnerRequest {
  MutualAuthentication,  // "cc", "ma"
  TxDelegate,            // "txDelegate", "txdelegate"
  MassTxDelegate,        // "massTxDelegate", "masstxdelegate"
  PaymentGateway,        // "bpg"
  Vesk,                  // "vesk"
  MassVesk,              // "massvesk"
  NotSupported,          // every other type, "PUSH_TRANSACTION_DELEGATE", "PIPE_OPERATION", ...
};
PartnerRequest partnerRequestFor(const QString& type);

// What the wallet does with a link, decided from its text alone.
enum class LinkKind {
  Ignored,       // not a link of the wallet: nothing happens
  Invalid,       // not readable as a link: the dispatch fails
  SendSheet,     // share, transaction and contract links: the send sheet opens
  Redirect,      // a link of the deep-link host: its "scheme" parameter is dispatched
  Partner,       // an external-interface payload
  NotSupported,  // the custom scheme with nothing the wallet offers: the "not supported" toast
};

struct LinkAction {
  LinkKind kind = LinkKind::Ignored;
  // What the dispatcher answers once the action has run: true when the
  // wallet took the link (a web view must not load it). Meaningless for
  // Invalid, whose dispatch fails.
  bool taken = false;

  // A bare payload ("type=...") becomes this link of the custom scheme.
  std::optional<QString> rewritten;

  // SendSheet: what the link asks for, read as every share link is
  // (padded currency identifier, the recipient as given, the amount in base
  // units). Without "wid" or "t" (or, on the custom scheme, "walletId" or
  // "to") there is no currency identifier, and the dispatch fails: for want
  // of the coin, or of the recipient when `missingRecipient` says so.
  std::optional<QString> currencyId;
  QString recipient;
  // None when the link names no amount (no "v", or an empty one): the sheet
  // leaves its field empty.
  std::optional<chain::BigInt> amount;
  bool missingRecipient = false;
  // The coin, the recipient or the amount is named more than once (under
  // either name): the dispatch fails rather than choose one.
  bool repeatedField = false;
  // The link names an amount that is no hexadecimal number ("-1", ".5",
  // "0x10"): the dispatch fails rather than open a sheet with an amount the
  // link never gave.
  bool unreadableAmount = false;

  // Redirect: the link it carries, when it carries one.
  std::optional<QString> inner;

  // Partner. A payload that does not match the pattern keeps no type and
  // counts as NotSupported; one that matches keeps its JSON object text
  // (absent: "{}").
  PartnerRequest request = PartnerRequest::NotSupported;
  bool payloadMatched = false;
  QString type;
  QString jsonText;
};

// Decides what the dispatcher does with `text`, without doing anything:
// pure, so that a web view can tell at once whether to cancel a navigation.
// `hosts` are the wallet web host and the deep-link host ("host" or
// "host:port"); a link's host must equal one exactly, port included.
LinkAction classifyLink(const std::optional<QString>& text, const frame::SchemeHosts& hosts);

// A base-16 amount of a link or a page: hexadecimal digits only; anything
// else (a "0x" prefix, a sign, blanks, nothing) is none, never 0.
std::optional<chain::BigInt> parseHexAmount(const QString& digits);

// The query parameters of a link as a form decodes them: "+" is a blank,
// percent escapes are UTF-8, a name without "=" has the empty value, and a
// later value of the same name replaces an earlier one. Not for a payment
// link's fields, where a repeated name is refused (ShareData::readFields).
QMap<QString, QString> queryParameters(const QUrl& url);

// The link of the custom scheme that carries `payload` ("type=...").
QString extInterfaceLink(const QString& payload);

}  // namespace zw::web
