#pragma once

#include <QString>
#include <exception>

namespace zw::frame {

// What a person reads when an operation fails: the translated message of the
// error's kind (bridge::errorKey), followed by the words of an outside party
// when the failure carries them (bridge::errorDetail), or naming the library
// the machine lacks (bridge::missingLibrary). Never the error's own
// message: that goes to the log (logCaughtFailure). Never throws.
QString errorText(const std::exception_ptr& error) noexcept;

}  // namespace zw::frame
