#include "common/log_redaction.h"

#include <algorithm>
#include <array>

namespace zw {
namespace {

constexpr std::string_view kMask = "***";
// Links nest (a redirect carries a link that may carry a payload); deeper
// than this only the text rules apply.
constexpr int kMaxLinkDepth = 4;
constexpr size_t kLongestHex = 64;

constexpr std::array<std::string_view, 20> kSecretNames = {
    "session",       "session_id", "sessionid",  "token",         "access_token",
    "refresh_token", "auth_key",   "authkey",    "authorization", "private_key",
    "privatekey",    "password",   "passphrase", "pin",           "secret",
    "client_secret", "mnemonic",   "seed",       "push_token",    "v_push_token"};

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWord(char c) { return isAsciiAlpha(c) || isDigit(c) || c == '_'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool isSecretName(std::string_view name) {
  for (const std::string_view secret : kSecretNames) {
    if (equalsIgnoringCase(name, secret)) return true;
  }
  return false;
}

size_t wordEnd(std::string_view text, size_t from) {
  while (from < text.size() && isWord(text[from])) ++from;
  return from;
}

// ---- text rules -------------------------------------------------------

// Where the value that starts at `at` ends, or npos for no value.
size_t valueEnd(std::string_view text, size_t at) {
  if (at >= text.size()) return std::string_view::npos;
  if (text.substr(at, 2) == "\\\"") {
    // A quoted value inside a quoted text (JSON within JSON).
    const size_t close = text.find("\\\"", at + 2);
    return close == std::string_view::npos ? text.size() : close + 2;
  }
  if (text[at] == '"') {
    for (size_t i = at + 1; i < text.size(); ++i) {
      if (text[i] == '\\') {
        ++i;
      } else if (text[i] == '"') {
        return i + 1;
      }
    }
    return text.size();  // never closed: clipped, or not JSON at all
  }
  if (text[at] == '\'') {
    const size_t close = text.find('\'', at + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  if (text[at] == '{' || text[at] == '[') {
    // An object or a list ({"session":{"id":…}}, "seed":[…]) is masked
    // whole, to its matching bracket: its first quote is no end of it.
    int depth = 0;
    bool quoted = false;
    for (size_t i = at; i < text.size(); ++i) {
      const char c = text[i];
      if (quoted) {
        if (c == '\\') {
          ++i;
        } else if (c == '"') {
          quoted = false;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && --depth == 0) {
        return i + 1;
      }
    }
    return text.size();  // never closed: clipped, or not JSON at all
  }
  const auto plainEnd = [&](size_t i) {
    while (i < text.size() && !isBlank(text[i]) && text[i] != ',' && text[i] != ';' &&
           text[i] != '&' && text[i] != '}' && text[i] != ']' && text[i] != '"' &&
           text[i] != '\'') {
      ++i;
    }
    return i;
  };
  size_t end = plainEnd(at);
  if (end == at) return std::string_view::npos;
  // "Authorization: Bearer <token>": the scheme's word and the token after it.
  const std::string_view word = text.substr(at, end - at);
  if (equalsIgnoringCase(word, "bearer") || equalsIgnoringCase(word, "basic")) {
    size_t next = end;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
    const size_t tokenEnd = plainEnd(next);
    if (tokenEnd > next) end = tokenEnd;
  }
  return end;
}

// The range of the value that follows a secret's name ending at `end`: an
// optional closing quote, ":" or "=", blanks allowed around it.
bool secretValueAfter(std::string_view text, size_t end, size_t& valueStart, size_t& valueStop) {
  size_t i = end;
  // The name's closing quote, escaped or not.
  if (i < text.size() && text[i] == '\\' && i + 1 < text.size() &&
      (text[i + 1] == '"' || text[i + 1] == '\'')) {
    i += 2;
  } else if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
    ++i;
  }
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i >= text.size() || (text[i] != ':' && text[i] != '=')) return false;
  ++i;
  while (i < text.size() && isBlank(text[i])) ++i;
  const size_t stop = valueEnd(text, i);
  if (stop == std::string_view::npos) return false;
  valueStart = i;
  valueStop = stop;
  return true;
}

bool isBase58(char c) {
  return (c >= '1' && c <= '9') || (isAsciiAlpha(c) && c != 'I' && c != 'O' && c != 'l');
}

// A word that is key material by its form alone.
bool looksLikeKey(std::string_view word) {
  std::string_view digits = word;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
  }
  bool allHex = digits.size() >= kLongestHex;
  for (const char c : digits) allHex = allHex && isHexDigit(c);
  if (allHex) return true;
  // Wallet import format: 51 (uncompressed) or 52 (compressed) letters.
  if (word.size() != 51 && word.size() != 52) return false;
  const char first = word.front();
  if (first != '5' && first != 'K' && first != 'L' && first != '9' && first != 'c') return false;
  for (const char c : word) {
    if (!isBase58(c)) return false;
  }
  return true;
}

std::string redactText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!isWord(text[i]) || (i > 0 && isWord(text[i - 1]))) {
      out.push_back(text[i++]);
      continue;
    }
    const size_t end = wordEnd(text, i);
    const std::string_view word = text.substr(i, end - i);
    size_t valueStart = 0;
    size_t valueStop = 0;
    if (isSecretName(word) && secretValueAfter(text, end, valueStart, valueStop)) {
      out.append(text.substr(i, valueStart - i));
      out.append(kMask);
      i = valueStop;
    } else if (looksLikeKey(word)) {
      out.append(kMask);
      i = end;
    } else {
      out.append(word);
      i = end;
    }
  }
  return out;
}

// ---- links ------------------------------------------------------------

bool isSchemeChar(char c) {
  return isAsciiAlpha(c) || isDigit(c) || c == '+' || c == '.' || c == '-';
}

bool endsLink(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`';
}

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decodeComponent(std::string_view part) {
  std::string out;
  out.reserve(part.size());
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '+') {
      out.push_back(' ');
    } else if (part[i] == '%' && i + 2 < part.size() && hexValue(part[i + 1]) >= 0 &&
               hexValue(part[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(part[i + 1]) * 16 + hexValue(part[i + 2])));
      i += 2;
    } else {
      out.push_back(part[i]);
    }
  }
  return out;
}

std::string encodeComponent(std::string_view part) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : part) {
    if (isAsciiAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '*') {
      out.push_back(c);
    } else {
      const auto u = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(kDigits[u >> 4]);
      out.push_back(kDigits[u & 0xf]);
    }
  }
  return out;
}

std::string redact(std::string_view text, int depth);

// A link's part before its query with the name and password in front of its
// host ("https://user:password@host/") replaced.
std::string withoutUserInfo(std::string_view head) {
  std::string out(head);
  const size_t slashes = head.find("://");
  if (slashes == std::string_view::npos) return out;
  const size_t start = slashes + 3;
  const size_t stop = std::min(head.find_first_of("/#", start), head.size());
  const size_t at = head.substr(start, stop - start).rfind('@');
  if (at != std::string_view::npos) out.replace(start, at, kMask);
  return out;
}

// The query of a link, each value redacted on its own.
std::string redactQuery(std::string_view query, int depth) {
  std::string out;
  size_t start = 0;
  while (start <= query.size()) {
    size_t stop = query.find('&', start);
    if (stop == std::string_view::npos) stop = query.size();
    const std::string_view part = query.substr(start, stop - start);
    const size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      out.append(part);
    } else {
      const std::string_view key = part.substr(0, eq);
      const std::string value = decodeComponent(part.substr(eq + 1));
      out.append(key).push_back('=');
      if (isSecretName(decodeComponent(key))) {
        out.append(kMask);
      } else {
        const std::string shown = redact(value, depth + 1);
        // Unchanged values keep their own spelling.
        out.append(shown == value ? part.substr(eq + 1) : std::string_view(encodeComponent(shown)));
      }
    }
    if (stop == query.size()) break;
    out.push_back('&');
    start = stop + 1;
  }
  return out;
}

// Every link's query and user information redacted; the rest of the text as
// it is.
std::string redactLinks(std::string_view text, int depth) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const bool schemeStart = isAsciiAlpha(text[i]) && (i == 0 || !isSchemeChar(text[i - 1]));
    size_t colon = i;
    if (schemeStart) {
      while (colon < text.size() && isSchemeChar(text[colon])) ++colon;
    }
    if (!schemeStart || colon >= text.size() || text[colon] != ':' || colon - i < 2) {
      out.push_back(text[i++]);
      continue;
    }
    size_t end = colon + 1;
    while (end < text.size() && !endsLink(text[end])) ++end;
    const std::string_view link = text.substr(i, end - i);
    const size_t hash = std::min(link.find('#'), link.size());
    const size_t question = std::min(link.substr(0, hash).find('?'), hash);
    out.append(withoutUserInfo(link.substr(0, question)));
    if (question < hash) {
      out.push_back('?');
      out.append(redactQuery(link.substr(question + 1, hash - question - 1), depth));
    }
    if (hash < link.size()) {
      // Pages keep their parameters in the fragment too ("#data=...",
      // "#/sign?payload=..."), spelled with escapes as a query's are.
      out.push_back('#');
      out.append(redactQuery(link.substr(hash + 1), depth));
    }
    i = end;
  }
  return out;
}

std::string redact(std::string_view text, int depth) {
  if (depth >= kMaxLinkDepth) return redactText(text);
  return redactText(redactLinks(text, depth));
}

}  // namespace

std::string redactForLog(std::string_view text) { return redact(text, 0); }

}  // namespace zw
