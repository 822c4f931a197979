/*
 * Builds the exception from two fixed texts, which go both into the combined what() text and into
 * separate fields for callers that need just one.
 */
#include "network/explorer/not_support_exception.h"

namespace zw::net {

namespace {
constexpr const char* kReason = "not support operation.";
constexpr const char* kMessage = "지원하지 않는 요청입니다.";
}  // namespace

NotSupportException::NotSupportException()
    : std::runtime_error(std::string("NotSupportException => reason : ") + kReason +
                         ", message : " + kMessage),
      reason_(kReason),
      message_(kMessage) {}

}  // namespace zw::net
