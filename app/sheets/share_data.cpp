/*
 * Builds, writes and reads the links that name a coin, a recipient and an amount. Writing goes
 * from instance, which pads the parts and turns the amount to hexadecimal, through toJson to
 * toUri. Reading goes through formItems, which splits and decodes the query, then readFields,
 * which notes repeats; fromUri refuses those and hands the rest to fromJson, which ends in
 * instance again.
 */
#include "sheets/share_data.h"

#include <QUrlQuery>

#include "common/hex_prefix.h"

namespace zw::sheets {
namespace {

std::string padLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// Reads digit by digit, most significant first: "1f" gives 1, then 1 * 16 + 15 = 31. One character
// that is no hexadecimal digit voids the whole text, so "0x1f" stops at its x.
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
  // The loop below would leave zero without a digit; a negative amount is written as "0" too.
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
  std::string t(stripHexPrefix(address));
  // Only the hexadecimal addresses of the two sending chains have a width; a
  // Bitcoin address is Base58, where a leading "0" is no digit at all.
  if (!t.empty() && wid.starts_with("00")) t = padLeft(std::move(t), 20);
  if (!t.empty() && wid.starts_with("01")) t = padLeft(std::move(t), 40);
  ShareData data(std::move(wid), std::move(t), toHex(value.value_or(0)));
  // The constructor copied the padded address into givenT_; the text as it came, prefix included,
  // replaces it.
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

std::optional<chain::BigInt> ShareData::readAmount(const std::string& v) { return readHex(v); }

QList<std::pair<QString, QString>> ShareData::formItems(const QUrl& link) {
  QList<std::pair<QString, QString>> items;
  if (!link.hasQuery()) return items;
  auto decode = [](QString part) {
    // Done before the percent escapes are resolved, so that "%2B" still yields a plus: "1%2B2+3"
    // becomes "1+2 3".
    part.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(part.toUtf8());
  };
  // Split while still encoded: an escaped "&" inside a value is no separator yet.
  for (const QString& part : link.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts)) {
    const qsizetype eq = part.indexOf(u'=');
    if (eq < 0) {
      items.append({decode(part), QString()});
    } else {
      items.append({decode(part.left(eq)), decode(part.mid(eq + 1))});
    }
  }
  return items;
}

ShareData::Fields ShareData::readFields(const QUrl& link, bool longNames) {
  Fields fields;
  // Each name the field goes by, and whether it came more than once.
  auto take = [longNames](const QString& name, const char* shortName, const char* longName,
                          const QString& value, std::optional<std::string>& into) {
    if (name != QLatin1String(shortName) && !(longNames && name == QLatin1String(longName))) {
      return false;
    }
    // The later value overwrites the earlier one, so a caller must look at the repeat flags before
    // using a field.
    const bool again = into.has_value();
    into = value.toStdString();
    return again;
  };
  for (const auto& [name, value] : formItems(link)) {
    if (take(name, "wid", "walletId", value, fields.wid) ||
        take(name, "t", "to", value, fields.t)) {
      fields.repeatedRecipient = true;
    }
    if (take(name, "v", "value", value, fields.v)) fields.repeatedAmount = true;
  }
  return fields;
}

std::optional<chain::BigInt> ShareData::Fields::amount() const {
  if (!v || repeatedAmount) return std::nullopt;
  return readHex(*v);
}

bool ShareData::Fields::unreadableAmount() const {
  // An empty v given once is neither unreadable nor an amount: this gives false and amount() gives
  // none.
  return repeatedAmount || (v && !v->empty() && !readHex(*v));
}

QUrl ShareData::toUri(const QString& host) const {
  QUrl uri(QStringLiteral("https://") + host + QStringLiteral("/share"));
  QUrlQuery query;
  // In the link's order, each value encoded as one query component.
  const std::map<std::string, std::string> values = toJson();
  // Named one by one because the map would iterate by key: t, v, wid.
  for (const char* key : {"wid", "t", "v"}) {
    const std::string& value = values.at(key);
    // Escaped first, so that a "+" in a value survives: formItems would read a bare one as a
    // blank.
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
    // The path must end here or go on with a separator, so "/shared" is refused though it starts
    // with "/share".
    return rest.isEmpty() || rest.front() == u'?' || rest.front() == u'#' || rest.front() == u'/';
  }
  return false;
}

ShareData ShareData::fromUri(const QUrl& uri) {
  const Fields fields = readFields(uri);
  if (fields.repeatedRecipient) throw ShareDataError("wid or t is given more than once.");
  if (fields.repeatedAmount) throw ShareDataError("v is given more than once.");
  std::map<std::string, std::string> query;
  // Only fields that came are passed on, which leaves fromJson to throw for a missing wid or t.
  if (fields.wid) query.emplace("wid", *fields.wid);
  if (fields.t) query.emplace("t", *fields.t);
  if (fields.v) query.emplace("v", *fields.v);
  return fromJson(query);
}

}  // namespace zw::sheets
