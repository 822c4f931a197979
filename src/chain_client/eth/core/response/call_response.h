#pragma once

#include <string_view>

#include "chain_client/core/response/text_response.h"

namespace zw::chain::eth {

// Reply of "eth_call".
class CallResponse : public TextResponse {
 public:
  static CallResponse fromJsonString(std::string_view text) {
    CallResponse reply;
    reply.parse(text);
    return reply;
  }

  // The returned data as "0x" hexadecimal text, or "0x" for an error reply.
  std::string getData() const { return textOr0x(); }
};

}  // namespace zw::chain::eth
