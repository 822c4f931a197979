#pragma once

#include <string_view>

#include "chain_client/core/response/text_response.h"

namespace zw::chain {

// Reply of "zor_sendRawTransaction".
class SendTransactionResponse : public TextResponse {
 public:
  static SendTransactionResponse fromJsonString(std::string_view text) {
    SendTransactionResponse reply;
    reply.parse(text);
    return reply;
  }

  // The transaction hash, or "0x" for an error reply.
  std::string getTransactionHash() const { return textOr0x(); }
};

}  // namespace zw::chain
