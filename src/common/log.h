#pragma once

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
void logPrint(LogChannel channel, std::string_view text);

// Writes one line whatever the channel's switch says: for the few events a
// user must be able to find afterwards even with debug logging off (a server
// certificate that failed verification). Never throws.
void logAlways(LogChannel channel, std::string_view text);

// The message of a failure: its what(), or a fixed line for one that is no
// std::exception; empty for a null error. For the log, never for the screen.
std::string failureMessage(const std::exception_ptr& error);

// Logs, on `channel`, that `what` failed with the exception being handled and
// its message. Call only inside a catch block; never throws.
void logCaughtFailure(LogChannel channel, std::string_view what) noexcept;

// The same for a failure carried out of the block that caught it (a finished
// task's error, a handler's argument); a null error logs nothing.
void logCaughtFailure(LogChannel channel, std::string_view what,
                      const std::exception_ptr& error) noexcept;

// Where enabled lines go; standard error by default. Tests install a capture.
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
