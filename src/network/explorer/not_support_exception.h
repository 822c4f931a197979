#pragma once

#include <stdexcept>
#include <string>

namespace zw::net {

// A ClientRequest of a type the explorer client does not know.
class NotSupportException : public std::runtime_error {
 public:
  NotSupportException();

  const std::string& reason() const { return reason_; }
  const std::string& message() const { return message_; }
  // "NotSupportException => reason : <reason>, message : <message>"
  std::string toString() const { return what(); }

 private:
  std::string reason_;
  std::string message_;
};

}  // namespace zw::net
