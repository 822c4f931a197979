#pragma once

#include <QString>
#include <exception>
#include <string_view>

namespace zw::frame {

// What a person reads when an operation fails: the translated message of the
// error's kind (bridge::errorKey), followed by the words of an outside party
// when the failure carries them (bridge::errorDetail), or naming the library
// the machine lacks (bridge::missingLibrary). Never the error's own
// message: that goes to the log. Never throws.
QString errorText(const std::exception_ptr& error) noexcept;

// Where the error's own message goes instead: one debug-log line, "<where>
// failed: <message>" (the message alone when `where` is empty), redacted as
// texts from outside are (redactForLog). Nothing for a null error.
void logFailure(std::string_view where, const std::exception_ptr& error) noexcept;

}  // namespace zw::frame
