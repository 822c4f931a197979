#pragma once

#include <optional>
#include <string>

#include "network/explorer_records/text_fields.h"

namespace zw::net {

// One pop-up notice of the start-up reply.
class Popup {
 public:
  enum Key : std::size_t { kLinkPath, kContents, kImageUrl, kCreateDt, kTitle, kSeq, kLinkType, kKeyCount };
  using Fields = TextFields<kKeyCount>;
  static const Fields::Keys kKeys;

  Popup() = default;
  explicit Popup(Fields fields) : fields_(std::move(fields)) {}

  // Throws JsonTypeError for a non-object or a value that is not a text.
  static Popup fromJson(const Json& json);
  Json toJson() const { return fields_.write(kKeys); }

  // "WEB", "IN" or another value.
  const std::optional<std::string>& linkType() const { return fields_.at(kLinkType); }
  const std::optional<std::string>& seq() const { return fields_.at(kSeq); }
  const std::optional<std::string>& title() const { return fields_.at(kTitle); }
  const std::optional<std::string>& imageUrl() const { return fields_.at(kImageUrl); }
  // HTML text.
  const std::optional<std::string>& contents() const { return fields_.at(kContents); }
  // A web address for "WEB", a deep link for "IN".
  const std::optional<std::string>& linkPath() const { return fields_.at(kLinkPath); }
  const std::optional<std::string>& createDt() const { return fields_.at(kCreateDt); }

 private:
  Fields fields_;
};

}  // namespace zw::net
