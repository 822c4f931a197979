/*
 * Sorts coins into chain families, rewrites request URLs and builds keys from database rows, with
 * free functions that keep no state between calls. readCoinRow parses a row's JSON body and passes
 * its currency identifier through coinFamily. withQuery takes a URL apart, decodes its parameters,
 * merges the settings into them and encodes the result again, so a value that was already encoded
 * is not encoded twice.
 */
#include "network/updater/updater_support.h"

#include "data/coin_service_info.h"

namespace zw::net::updater {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  // substr clamps the length, so a text shorter than the prefix compares unequal: "0" against "00"
  // is false.
  return text.substr(0, prefix.size()) == prefix;
}

// "^(0x)?<digits>"
bool matchesFamily(std::string_view currencyId, std::string_view digits) {
  if (startsWith(currencyId, digits)) return true;
  // substr(2) runs only once "0x" has matched, so two characters are certain to be there; "0x0100"
  // matches "01" here and not on the line above.
  return startsWith(currencyId, "0x") && startsWith(currencyId.substr(2), digits);
}

}  // namespace

CoinFamily coinFamily(std::string_view currencyId) {
  if (matchesFamily(currencyId, "00")) return CoinFamily::Zorvane;
  if (matchesFamily(currencyId, "01")) return CoinFamily::Ethereum;
  if (matchesFamily(currencyId, "02")) return CoinFamily::Bitcoin;
  return CoinFamily::Other;
}

CoinRef readCoinRow(const db::CoinInfoData& row) {
  const data::CoinServiceInfo info = data::CoinServiceInfo::fromJson(json::parse<Json>(row.body));
  CoinRef coin;
  // A missing identifier becomes the text "null", which matches no digit prefix, so such a coin
  // falls to CoinFamily::Other.
  coin.currencyId = info.currencyId.value_or("null");
  coin.family = coinFamily(coin.currencyId);
  if (info.hasContract()) coin.contract = "0x" + *info.contract;
  return coin;
}

std::string encodeQueryValue(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // char may be signed; the unsigned byte keeps both digit indexes below within 0 to 15. Byte
    // 0xE9 gives 14 and 9, hence "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0x0f];
    }
  }
  return out;
}

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding of one query component: "+" is a blank, "%XX" a byte; a
// "%" without two hexadecimal digits stays as it is.
std::string decodeQueryComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string withQuery(std::string_view url,
                      const std::vector<std::pair<std::string, std::string>>& settings) {
  // The fragment comes off first, since a "?" behind "#" belongs to it and must not start the
  // query. With b=3 and c=4 set, "p?a=1&b=2#x" becomes "p?a=1&b=3&c=4#x".
  std::string_view fragment;
  if (const auto hash = url.find('#'); hash != std::string_view::npos) {
    fragment = url.substr(hash);
    url = url.substr(0, hash);
  }
  std::string_view query;
  std::string_view base = url;
  if (const auto mark = url.find('?'); mark != std::string_view::npos) {
    base = url.substr(0, mark);
    query = url.substr(mark + 1);
  }

  std::vector<std::pair<std::string, std::string>> params;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (part.empty()) continue;
    const auto eq = part.find('=');
    // Without "=", eq is npos and substr takes the whole part as the key; the value is empty, so
    // "flag" is written back as "flag=".
    params.emplace_back(decodeQueryComponent(part.substr(0, eq)),
                        eq == std::string_view::npos ? std::string()
                                                     : decodeQueryComponent(part.substr(eq + 1)));
  }
  for (const auto& [key, value] : settings) {
    bool replaced = false;
    for (auto& param : params) {
      if (param.first == key) {
        param.second = value;
        replaced = true;
        break;
      }
    }
    if (!replaced) params.emplace_back(key, value);
  }

  std::string out(base);
  for (std::size_t i = 0; i < params.size(); ++i) {
    out += i == 0 ? '?' : '&';
    out += encodeQueryValue(params[i].first);
    out += '=';
    out += encodeQueryValue(params[i].second);
  }
  out += fragment;
  return out;
}

std::string argumentKey(const std::vector<db::KeystoreData>& wallets,
                        const std::vector<db::CoinInfoData>& coins) {
  db::Json key = db::Json::array();
  db::Json walletList = db::Json::array();
  for (const auto& wallet : wallets) walletList.push_back(wallet.toJson());
  db::Json coinList = db::Json::array();
  for (const auto& coin : coins) coinList.push_back(coin.toJson());
  // Two nested arrays keep wallets apart from coins. Row order counts: the same rows in another
  // order give another key.
  key.push_back(std::move(walletList));
  key.push_back(std::move(coinList));
  return key.dump();
}

}  // namespace zw::net::updater
