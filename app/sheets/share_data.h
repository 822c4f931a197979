#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "chain_client/utils/hex.h"

namespace zw::sheets {

// A share link that lacks "wid" or "t", or names one of its fields twice.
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
  // From the parameters the writer gives (toJson). ShareDataError without
  // "wid" or "t"; a "v" that is not hexadecimal counts as no amount.
  static ShareData fromJson(const std::map<std::string, std::string>& query);

  // A link's query as a form decodes it, every pair in its order: "+" is a
  // blank, percent escapes are UTF-8, a name without "=" has the empty value.
  static QList<std::pair<QString, QString>> formItems(const QUrl& link);

  // What a payment link's query says, read alike on every road a link takes
  // (opened, scanned, handed over). Each of the three is taken as given,
  // never padded or read as 0; one named more than once, under either of
  // its names, is ambiguous: which value was meant cannot be told, and
  // neither is chosen.
  struct Fields {
    std::optional<std::string> wid;
    std::optional<std::string> t;
    std::optional<std::string> v;
    // "wid" or "t" given more than once.
    bool repeatedRecipient = false;
    // "v" given more than once.
    bool repeatedAmount = false;

    // The amount the link names; none when "v" is absent or empty.
    std::optional<chain::BigInt> amount() const;
    // "v" names something that is no hexadecimal number, or is repeated:
    // the link's amount cannot be read.
    bool unreadableAmount() const;
  };
  // `longNames`: the custom scheme's links, which may also call them
  // "walletId", "to" and "value".
  static Fields readFields(const QUrl& link, bool longNames = false);

  // The parameters in the order wid, t, v.
  std::map<std::string, std::string> toJson() const;

  // "https://" + `host` + "/share?wid=…&t=…&v=…", each value encoded as a
  // query component.
  QUrl toUri(const QString& host) const;
  // Whether `text` is a share link of `host`: "http://" or "https://",
  // exactly that host, then the path "/share".
  static bool isShareLink(const QString& text, const QString& host);
  // The link's data; ShareDataError when it lacks "wid" or "t", or repeats
  // one of the three.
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
  // A link's "v" as a number: hexadecimal digits only, anything else (a
  // "0x" prefix, a sign, blanks, nothing) is none.
  static std::optional<chain::BigInt> readAmount(const std::string& v);

 private:
  std::string wid_;
  std::string t_;
  std::string v_;
  std::string givenT_;
};

}  // namespace zw::sheets
