/*
 * Carries log lines from callers to a replaceable sink or standard error. Ordinary lines pass the
 * channel's switch, are escaped and then written under one mutex; failure lines are first redacted
 * and clipped. Switches are atomics read without that mutex, while the sink is read and replaced
 * under it. Exceptions raised while writing are swallowed, so that logging cannot break its
 * caller.
 */
#include "common/log.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "common/log_redaction.h"
#include "common/utf8_text.h"

namespace zw {
namespace {

// Indexed by the LogChannel value, so the size must grow with the enum.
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

// At most kLongestFailureLine bytes, cut between characters.
std::string clipped(std::string line) {
  if (line.size() <= kLongestFailureLine) return line;
  const size_t whole = line.size();
  // Steps back while the first dropped byte is a UTF-8 continuation byte. If a three-byte
  // character starts at byte 899, byte 900 is a continuation, so the cut moves to 899 and the
  // character goes whole. The suffix is added beyond the limit.
  size_t cut = kLongestFailureLine;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  line.resize(cut);
  line += "... (" + std::to_string(whole) + " characters)";
  return line;
}

// Writes a finished, escaped line.
void writeLine(LogChannel channel, std::string_view line) {
  try {
    // Held while the sink runs, so lines do not interleave. A sink must not log or call setLogSink
    // itself: the mutex is not recursive.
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
    writeLine(channel, Utf8Text::escaped(text));
  } catch (...) {
    // Logging never fails its caller.
  }
}

// Rethrowing is how the type behind an exception_ptr is found; a null one skips the throw and
// gives an empty text.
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
  // Checked before the line is built, which spares the redaction when nothing will be written. The
  // switch is settled here, hence logAlways below.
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
  // Building the message can itself throw, and an exception leaving a noexcept function would end
  // the process.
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

// Shared between the capture and the sink it installs. The sink locks mutex while already holding
// g_sinkMutex, so code holding mutex must not log.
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
    // Lines of other channels go to the earlier sink, or are dropped if there was none.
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

// The sink is replaced before state_ is deleted. Sinks run under g_sinkMutex, so once it is
// released no call can still be using the state. Nested captures must end in reverse order, as
// each puts back the sink it found.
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
