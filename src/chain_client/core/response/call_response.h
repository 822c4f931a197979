#pragma once

#include <string_view>

#include "chain_client/core/response/text_response.h"

namespace zw::chain {

// Reply of "zor_call"; callers read result().
class CallResponse : public TextResponse {
 public:
  static CallResponse fromJsonString(std::string_view text) {
    CallResponse reply;
    reply.parse(text);
    return reply;
  }
};

}  // namespace zw::chain
