#pragma once

#include "network/explorer_records/text_fields.h"

namespace zw::net {

// Version information of the start-up reply; kept and logged, not acted on.
class Version {
 public:
  enum Key : std::size_t { kMsg, kDate, kCountry, kVer, kCode, kUpdate, kCheckToken, kUserZorid, kKeyCount };
  using Fields = TextFields<kKeyCount>;
  static const Fields::Keys kKeys;

  Version() = default;
  explicit Version(Fields fields) : fields_(std::move(fields)) {}

  // Throws JsonTypeError for a non-object or a value that is not a text.
  static Version fromJson(const Json& json);
  Json toJson() const { return fields_.write(kKeys); }

  const Fields& raw() const { return fields_; }

 private:
  Fields fields_;
};

}  // namespace zw::net
