#pragma once

#include <QString>
#include <QUrl>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "chain_client/utils/hex.h"

namespace zw::sheets {

// A share link that lacks "wid" or "t".
class ShareDataError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// What a share link carries: where to send (coin and address) and
// optionally how much. Written by the receive sheet, read by the send sheet's
// scanner and by the deep-link dispatcher.
class ShareData {
 public:
  ShareData(std::string wid, std::string t, std::string v)
      : wid_(std::move(wid)), t_(std::move(t)), v_(std::move(v)), givenT_(t_) {}

  // Normalised: the currency id without "0x", left-padded with "0" to 12;
  // the address without "0x", left-padded to 20 digits on the zorvane chain
  // and 40 elsewhere (an empty address stays empty, so a link never points
  // at the zero address by accident); the amount in lower-case hexadecimal,
  // "0" when absent. Padding never shortens.
  static ShareData instance(const std::string& currencyId, const std::string& address,
                            const std::optional<chain::BigInt>& value = std::nullopt);
  // From a link's query parameters. ShareDataError without "wid" or "t"; a
  // "v" that is not hexadecimal counts as no amount.
  static ShareData fromJson(const std::map<std::string, std::string>& query);

  // The parameters in the order wid, t, v.
  std::map<std::string, std::string> toJson() const;

  // "https://" + `host` + "/share?wid=…&t=…&v=…", each value encoded as a
  // query component.
  QUrl toUri(const QString& host) const;
  // Whether `text` is a share link of `host`: "http://" or "https://",
  // exactly that host, then the path "/share".
  static bool isShareLink(const QString& text, const QString& host);
  // The link's data; ShareDataError when it lacks "wid" or "t".
  static ShareData fromUri(const QUrl& uri);

  const std::string& wid() const { return wid_; }
  const std::string& t() const { return t_; }
  const std::string& v() const { return v_; }
  // The recipient exactly as the link or the writer gave it, before any
  // padding: what a reader checks, since a padded address is another
  // address than the one given.
  const std::string& givenRecipient() const { return givenT_; }
  // `v` read as a number (0 when it is not hexadecimal).
  chain::BigInt value() const;
  // Whether a link's "v" names an amount that is no hexadecimal number (an
  // empty one names none): read as 0, it would be an amount never given.
  static bool isUnreadableAmount(const std::string& v);

 private:
  std::string wid_;
  std::string t_;
  std::string v_;
  std::string givenT_;
};

}  // namespace zw::sheets
