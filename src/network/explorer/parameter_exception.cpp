/*
 * Composes the exception's text from a reason and a message, and supplies the fixed pair for each
 * of two mismatches between type and token contract.
 */
#include "network/explorer/parameter_exception.h"

namespace zw::net {

// The base class is initialized first, so it copies both texts before the members move them away.
ParameterException::ParameterException(std::string reason, std::string message)
    : std::runtime_error("ParameterException => reason : " + reason + ", message : " + message),
      reason_(std::move(reason)),
      message_(std::move(message)) {}

ParameterException ParameterException::zorWithZtkAddress() {
  return ParameterException("type is ZOR, but not empty 'ztkAddress' parameter.",
                            "type이 ZOR인 경우 ztkAddress가 비어있어야 합니다.");
}

ParameterException ParameterException::ztkWithoutZtkAddress() {
  return ParameterException("type is ZTK, but empty 'ztkAddress' parameter.",
                            "type이 ZTK인 경우 ztkAddress가 비어있으면 안됩니다.");
}

}  // namespace zw::net
