#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace zw {

// One switch per library. All are off until the configuration turns them on
// from the preferences; nothing is written while a switch is off.
enum class LogChannel {
  Main,     // "log_print_main"
  ZorKey,   // "log_print_zor_key"
  Web3Zor,  // "log_print_web3_zor"
  Web3Eth,  // "log_print_web3_eth"
  Btc,      // "log_print_btc"
};

void setLogEnabled(LogChannel channel, bool enabled);
bool isLogEnabled(LogChannel channel);

// Writes one line when the channel's switch is on. Never throws.
// Callers must never pass private keys, passwords, derived keys or nonces.
//
// Every line is written escaped (Utf8Text::escaped): a control character
// (C0, DEL, C1), a Unicode direction mark or line separator, a character
// that shows as nothing, and a byte that is not UTF-8 are written as "\n",
// "\r", "\t", "\x1b", "\xNN" or "\u202e", so that
// a text from outside (a link given on the command line, a reply) cannot
// end a line early, forge another, colour the console or reorder what it
// shows. A backslash is written doubled ("\\"), so each escape reads back
// one way only: a text holding a backslash and an "n" is not taken for a
// line end.
void logPrint(LogChannel channel, std::string_view text);

// Writes one line whatever the channel's switch says: for the few events a
// user must be able to find afterwards even with debug logging off (a server
// certificate that failed verification). Never throws.
void logAlways(LogChannel channel, std::string_view text);

// The message of a failure: its what(), or a fixed line for one that is no
// std::exception; empty for a null error. For the log, never for the screen.
std::string failureMessage(const std::exception_ptr& error);

// Whether a failure's line waits for the channel's switch.
enum class LogWhen { SwitchOn, Always };

// The one way a failure reaches the log: `lead` as given, then the
// failure's message, the whole line redacted (redactForLog: a failure's
// text may quote a link, a request or a reply) and clipped to
// kLongestFailureLine bytes. `lead` is the line's own words up to the
// message ("[Splash] STEP_1_PULL_NODES failed: ", "reason : "); an empty
// lead logs the message alone. Inside a catch block the failure is the one
// being handled; a null error logs nothing. Never throws.
void logCaughtFailure(LogChannel channel, std::string_view lead,
                      const std::exception_ptr& error = std::current_exception(),
                      LogWhen when = LogWhen::SwitchOn) noexcept;
// The same for a failure held as an object rather than thrown (a decoder's
// result that carries why it failed).
void logCaughtFailure(LogChannel channel, std::string_view lead, const std::exception& failure,
                      LogWhen when = LogWhen::SwitchOn) noexcept;
// The same for a failure known only by its words (a plugin's, a bus's or a
// page load's error text).
void logCaughtFailure(LogChannel channel, std::string_view lead, std::string_view message,
                      LogWhen when = LogWhen::SwitchOn) noexcept;

// Room for a request's address and a reply's opening words; a decoder's
// message that quotes a whole megabyte of input keeps only its start.
inline constexpr size_t kLongestFailureLine = 900;

// Where enabled lines go, escaped; standard error by default. Tests install
// a capture.
using LogSink = std::function<void(LogChannel, std::string_view)>;
void setLogSink(LogSink sink);

// Captures every line written while it lives, switching the channel on and
// restoring the previous switch and sink afterwards. For tests.
class ScopedLogCapture {
 public:
  explicit ScopedLogCapture(LogChannel channel);
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::string text() const;
  bool contains(std::string_view needle) const;

 private:
  struct State;
  LogChannel channel_;
  bool wasEnabled_;
  State* state_;
};

}  // namespace zw
