#pragma once

#include <optional>
#include <string>

#include "network/explorer_records/text_fields.h"

namespace zw::net {

// Device information of the start-up reply.
class APIDevice {
 public:
  enum Key : std::size_t { kDate, kType, kKeyCount };
  using Fields = TextFields<kKeyCount>;
  static const Fields::Keys kKeys;

  APIDevice() = default;
  explicit APIDevice(Fields fields) : fields_(std::move(fields)) {}

  // Throws JsonTypeError for a non-object or a value that is not a text.
  static APIDevice fromJson(const Json& json);
  Json toJson() const { return fields_.write(kKeys); }

  const std::optional<std::string>& type() const { return fields_.at(kType); }
  const Fields& raw() const { return fields_; }

 private:
  Fields fields_;
};

}  // namespace zw::net
