#pragma once

#include <stdexcept>
#include <string>

namespace zw::net {

// A ClientRequest whose type and token contract do not go together. Raised
// before any request is sent.
class ParameterException : public std::runtime_error {
 public:
  ParameterException(std::string reason, std::string message);

  // "ZOR" with a token contract.
  static ParameterException zorWithZtkAddress();
  // "ZTK" without one.
  static ParameterException ztkWithoutZtkAddress();

  const std::string& reason() const { return reason_; }
  const std::string& message() const { return message_; }
  // "ParameterException => reason : <reason>, message : <message>"
  std::string toString() const { return what(); }

 private:
  std::string reason_;
  std::string message_;
};

}  // namespace zw::net
