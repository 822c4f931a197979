#pragma once

#include "chain_client/utils/hex.h"
#include "common/json_reader.h"

namespace zw::chain {

// A reply body that is not JSON at all, or JSON no reply is: nested deeper
// than json::kMaxDepth, or a number past a double. The message carries the
// decoder's position where it has one. (JSON of the wrong shape is a
// zw::JsonTypeError.)
class JsonFormatError : public FormatError {
 public:
  using FormatError::FormatError;
};

}  // namespace zw::chain
