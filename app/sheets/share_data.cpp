#include "sheets/share_data.h"

#include <QUrlQuery>

#include "common/hex_prefix.h"

namespace zw::sheets {
namespace {

std::string padLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::optional<chain::BigInt> readHex(const std::string& text) {
  if (text.empty()) return std::nullopt;
  chain::BigInt value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

std::string toHex(const chain::BigInt& value) {
  if (value <= 0) return "0";
  std::string digits;
  chain::BigInt rest = value;
  while (rest > 0) {
    const int digit = static_cast<int>(rest % 16);
    digits.insert(digits.begin(), "0123456789abcdef"[digit]);
    rest /= 16;
  }
  return digits;
}

}  // namespace

ShareData ShareData::instance(const std::string& currencyId, const std::string& address,
                              const std::optional<chain::BigInt>& value) {
  std::string wid = padLeft(std::string(stripHexPrefix(currencyId)), 12);
  const size_t width = wid.starts_with("00") ? 20 : 40;
  std::string t(stripHexPrefix(address));
  if (!t.empty()) t = padLeft(std::move(t), width);
  ShareData data(std::move(wid), std::move(t), toHex(value.value_or(0)));
  data.givenT_ = address;
  return data;
}

ShareData ShareData::fromJson(const std::map<std::string, std::string>& query) {
  const auto wid = query.find("wid");
  const auto t = query.find("t");
  if (wid == query.end()) throw ShareDataError("wid is null.");
  if (t == query.end()) throw ShareDataError("t is null.");
  const auto v = query.find("v");
  const std::optional<chain::BigInt> value = v == query.end() ? std::nullopt : readHex(v->second);
  return instance(wid->second, t->second, value);
}

std::map<std::string, std::string> ShareData::toJson() const {
  return {{"wid", wid_}, {"t", t_}, {"v", v_}};
}

chain::BigInt ShareData::value() const { return readHex(v_).value_or(0); }

bool ShareData::isUnreadableAmount(const std::string& v) {
  return !v.empty() && !readHex(v);
}

QUrl ShareData::toUri(const QString& host) const {
  QUrl uri(QStringLiteral("https://") + host + QStringLiteral("/share"));
  QUrlQuery query;
  // In the link's order, each value encoded as one query component.
  const std::map<std::string, std::string> values = toJson();
  for (const char* key : {"wid", "t", "v"}) {
    const std::string& value = values.at(key);
    query.addQueryItem(QString::fromLatin1(key),
                       QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(value))));
  }
  uri.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return uri;
}

bool ShareData::isShareLink(const QString& text, const QString& host) {
  for (const QString& scheme : {QStringLiteral("https://"), QStringLiteral("http://")}) {
    const QString base = scheme + host + QStringLiteral("/share");
    if (!text.startsWith(base)) continue;
    const QStringView rest = QStringView(text).mid(base.size());
    return rest.isEmpty() || rest.front() == u'?' || rest.front() == u'#' || rest.front() == u'/';
  }
  return false;
}

ShareData ShareData::fromUri(const QUrl& uri) {
  std::map<std::string, std::string> query;
  for (const auto& [key, value] : QUrlQuery(uri).queryItems(QUrl::FullyDecoded)) {
    query.emplace(key.toStdString(), value.toStdString());
  }
  return fromJson(query);
}

}  // namespace zw::sheets
