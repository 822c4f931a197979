#pragma once

#include "network/explorer_records/text_fields.h"

namespace zw::net {

// The notice of the start-up reply (one object). Its link keys are lower
// case, unlike a pop-up's.
class Notice {
 public:
  enum Key : std::size_t { kContents, kLinkpath, kLinktype, kTitle, kSeq, kKeyCount };
  using Fields = TextFields<kKeyCount>;
  static const Fields::Keys kKeys;

  Notice() = default;
  explicit Notice(Fields fields) : fields_(std::move(fields)) {}

  // Throws JsonTypeError for a non-object or a value that is not a text.
  static Notice fromJson(const Json& json);
  Json toJson() const { return fields_.write(kKeys); }

  const Fields& raw() const { return fields_; }

 private:
  Fields fields_;
};

}  // namespace zw::net
