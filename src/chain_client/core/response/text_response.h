#pragma once

#include <string>

#include "chain_client/core/response/g_zor_response.h"

namespace zw::chain {

// A reply whose result is text the caller takes as it is.
class TextResponse : public GZorResponse<std::string> {
 protected:
  // The result, or "0x" for an error reply.
  std::string textOr0x() const { return fallsBack() ? std::string("0x") : *result(); }
};

}  // namespace zw::chain
