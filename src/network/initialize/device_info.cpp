/*
 * Describes the machine for the User-Agent from small system files below a given root. Each value
 * read takes the same path: up to 4096 bytes are loaded, the wanted text is cut out and cleaned,
 * and a fixed fallback replaces it when nothing is left. An unreadable file is treated like an
 * empty one.
 */
#include "network/initialize/device_info.h"

#include <fstream>
#include <optional>

namespace zw::net {
namespace {

// DMI and os-release files are tiny; anything longer is not what we expect.
constexpr std::streamsize kMaxRead = 4096;

std::optional<std::string> readSmallFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(kMaxRead, '\0');
  in.read(text.data(), kMaxRead);
  // A file shorter than the buffer sets the end and fail flags on a normal read, so only bad()
  // marks a real error; gcount then gives the true length.
  if (in.bad()) return std::nullopt;
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string orFallback(std::string value, const char* fallback) {
  // Cleaning comes before the empty test, so a name made only of blanks also gives the fallback.
  value = sanitizeHeaderField(value);
  return value.empty() ? fallback : value;
}

// The value of KEY=value in os-release syntax: optionally quoted in double or
// single quotes, with backslash escapes inside double quotes.
std::optional<std::string> osReleaseValue(const std::string& text, std::string_view key) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // On a last line without a line break this passes the end of the text, which stops the loop.
    start = end + 1;
    // The "=" must follow the key directly: looking for "NAME" skips "NAME_X=1". The size test
    // keeps the index in range.
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=') continue;
    std::string_view raw = line.substr(key.size() + 1);
    std::string value;
    if (!raw.empty() && (raw.front() == '"' || raw.front() == '\'')) {
      const char quote = raw.front();
      for (size_t i = 1; i < raw.size() && raw[i] != quote; ++i) {
        // Inside double quotes the backslash is dropped and the next character taken as it stands,
        // so "A \"B\"" gives A "B" and an escaped quote does not end the value.
        if (quote == '"' && raw[i] == '\\' && i + 1 < raw.size()) ++i;
        value.push_back(raw[i]);
      }
    } else {
      value = std::string(raw);
    }
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::string sanitizeHeaderField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // The comparison needs the unsigned value: where char is signed, UTF-8 bytes from 0x80 up
    // would be negative and be dropped too.
    if (u < 0x20 || u == 0x7f) continue;
    out.push_back(c);
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

DeviceInfo readLinuxDeviceInfo(const std::filesystem::path& root) {
  DeviceInfo info;
  info.os = "Linux";
  const std::filesystem::path dmi = root / "sys/class/dmi/id";
  info.model =
      orFallback(firstLine(readSmallFile(dmi / "product_name").value_or("")), "Unknown Model");
  info.company =
      orFallback(firstLine(readSmallFile(dmi / "sys_vendor").value_or("")), "Unknown Manufacturer");

  std::optional<std::string> osRelease = readSmallFile(root / "etc/os-release");
  // Tried only when the first file cannot be read, not when it lacks the key.
  if (!osRelease) osRelease = readSmallFile(root / "usr/lib/os-release");
  std::string pretty;
  if (osRelease) pretty = osReleaseValue(*osRelease, "PRETTY_NAME").value_or("");
  info.name = orFallback(pretty, "Unknown Name");
  return info;
}

}  // namespace zw::net
