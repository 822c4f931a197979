#include "common/log.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "common/log_redaction.h"

namespace zw {
namespace {

std::array<std::atomic<bool>, 5> g_switches{};
std::mutex g_sinkMutex;
LogSink g_sink;

const char* channelName(LogChannel c) {
  switch (c) {
    case LogChannel::Main:
      return "main";
    case LogChannel::ZorKey:
      return "zor_key";
    case LogChannel::Web3Zor:
      return "web3_zor";
    case LogChannel::Web3Eth:
      return "web3_eth";
    case LogChannel::Btc:
      return "btc";
  }
  return "?";
}

// The code point of the UTF-8 sequence at `at` and its length; length 0
// for a byte that starts no well-formed sequence.
std::pair<uint32_t, size_t> decodeUtf8(std::string_view text, size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  const size_t length = (c & 0xE0) == 0xC0   ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
  if (length == 0 || at + length > text.size()) return {0, 0};
  uint32_t codePoint = c & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return {0, 0};
  }
  return {codePoint, length};
}

// Characters that change how the text around them shows: C1 controls (a
// terminal takes U+009B as the start of an escape sequence), the marks that
// reorder text, and the separators some viewers break lines at.
bool isInvisibleControl(uint32_t codePoint) {
  return (codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x061C || codePoint == 0x200E ||
         codePoint == 0x200F || (codePoint >= 0x2028 && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069);
}

void appendHex(std::string& out, uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out.push_back(kDigits[(value >> shift) & 0xf]);
}

std::string escapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      // Doubled: a backslash and an "n" in the text must not read as a line end.
      out += "\\\\";
      ++i;
      continue;
    }
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (c < 0x80) {
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += "\\x";
          appendHex(out, c, 2);
      }
      ++i;
      continue;
    }
    const auto [codePoint, length] = decodeUtf8(text, i);
    if (length == 0) {
      out += "\\x";
      appendHex(out, c, 2);
      ++i;
    } else if (isInvisibleControl(codePoint)) {
      out += "\\u";
      appendHex(out, codePoint, 4);
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

// At most kLongestFailureLine bytes, cut between characters.
std::string clipped(std::string line) {
  if (line.size() <= kLongestFailureLine) return line;
  const size_t whole = line.size();
  size_t cut = kLongestFailureLine;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  line.resize(cut);
  line += "... (" + std::to_string(whole) + " characters)";
  return line;
}

// Writes a finished, escaped line.
void writeLine(LogChannel channel, std::string_view line) {
  try {
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
      g_sink(channel, line);
    } else {
      std::fprintf(stderr, "[%s] %.*s\n", channelName(channel), static_cast<int>(line.size()),
                   line.data());
    }
  } catch (...) {
    // Logging never fails its caller.
  }
}

}  // namespace

void setLogEnabled(LogChannel channel, bool enabled) {
  g_switches[static_cast<size_t>(channel)].store(enabled);
}

bool isLogEnabled(LogChannel channel) { return g_switches[static_cast<size_t>(channel)].load(); }

void logPrint(LogChannel channel, std::string_view text) {
  if (!isLogEnabled(channel)) return;
  logAlways(channel, text);
}

void logAlways(LogChannel channel, std::string_view text) {
  try {
    writeLine(channel, escapeText(text));
  } catch (...) {
    // Logging never fails its caller.
  }
}

std::string failureMessage(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "an error that is not a std::exception";
  }
  return {};
}

namespace {

void logFailureLine(LogChannel channel, std::string_view lead, std::string_view message,
                    LogWhen when) {
  if (when == LogWhen::SwitchOn && !isLogEnabled(channel)) return;
  std::string line(lead);
  line += message;
  // Redacted whole, before clipping: a key cut in two would no longer look
  // like one.
  logAlways(channel, clipped(redactForLog(line)));
}

}  // namespace

void logCaughtFailure(LogChannel channel, std::string_view lead, const std::exception_ptr& error,
                      LogWhen when) noexcept {
  if (!error) return;
  try {
    logFailureLine(channel, lead, failureMessage(error), when);
  } catch (...) {
    // Logging never fails its caller.
  }
}

void logCaughtFailure(LogChannel channel, std::string_view lead, const std::exception& failure,
                      LogWhen when) noexcept {
  try {
    logFailureLine(channel, lead, failure.what(), when);
  } catch (...) {
    // Logging never fails its caller.
  }
}

void logCaughtFailure(LogChannel channel, std::string_view lead, std::string_view message,
                      LogWhen when) noexcept {
  try {
    logFailureLine(channel, lead, message, when);
  } catch (...) {
    // Logging never fails its caller.
  }
}

void setLogSink(LogSink sink) {
  std::lock_guard lock(g_sinkMutex);
  g_sink = std::move(sink);
}

struct ScopedLogCapture::State {
  mutable std::mutex mutex;
  std::string lines;
  LogSink previous;
};

ScopedLogCapture::ScopedLogCapture(LogChannel channel)
    : channel_(channel), wasEnabled_(isLogEnabled(channel)), state_(new State) {
  {
    std::lock_guard lock(g_sinkMutex);
    state_->previous = g_sink;
    State* state = state_;
    LogSink previous = g_sink;
    g_sink = [state, channel, previous](LogChannel c, std::string_view text) {
      if (c == channel) {
        std::lock_guard l(state->mutex);
        state->lines.append(text);
        state->lines.push_back('\n');
      } else if (previous) {
        previous(c, text);
      }
    };
  }
  setLogEnabled(channel, true);
}

ScopedLogCapture::~ScopedLogCapture() {
  setLogEnabled(channel_, wasEnabled_);
  {
    std::lock_guard lock(g_sinkMutex);
    g_sink = state_->previous;
  }
  delete state_;
}

std::string ScopedLogCapture::text() const {
  std::lock_guard l(state_->mutex);
  return state_->lines;
}

bool ScopedLogCapture::contains(std::string_view needle) const {
  return text().find(needle) != std::string::npos;
}

}  // namespace zw
