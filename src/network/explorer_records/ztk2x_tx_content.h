#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/json_reader.h"
#include "network/explorer_records/local_time.h"

namespace zw::net {

// One ZTK20 transfer as the zorvane explorer lists it for a token contract.
class Ztk2xTxContent {
 public:
  struct Fields {
    std::optional<std::string> ztkType;
    std::optional<std::int64_t> ztkMethod;
    std::optional<std::string> txHash;
    std::optional<std::string> blockNumber;
    std::optional<std::string> contract;
    std::optional<std::string> from;
    std::optional<std::int64_t> status;
    std::optional<std::string> timestamp;
    std::optional<std::string> amount;
    std::optional<std::string> to;
    std::optional<std::string> ztkFrom;
  };

  Ztk2xTxContent() = default;
  explicit Ztk2xTxContent(Fields fields) : fields_(std::move(fields)) {}

  // Throws JsonTypeError when `json` is not an object or a value has the
  // wrong type.
  static Ztk2xTxContent fromJson(const Json& json);
  Json toJson(const Clock& clock = systemClock()) const;

  const Fields& raw() const { return fields_; }

  std::string ztkType() const { return fields_.ztkType.value_or(""); }
  std::int64_t ztkMethod() const { return fields_.ztkMethod.value_or(0); }
  std::string txHash() const { return fields_.txHash.value_or("0x"); }
  std::string blockNumber() const { return fields_.blockNumber.value_or("0"); }
  std::string contract() const { return fields_.contract.value_or("0x"); }
  std::string from() const { return fields_.from.value_or("0x"); }
  std::int64_t status() const { return fields_.status.value_or(0); }
  // The stored text, or the current local time when there is none.
  std::string timestamp(const Clock& clock = systemClock()) const;
  std::string amount() const { return fields_.amount.value_or("0"); }
  std::string to() const { return fields_.to.value_or("0x"); }
  std::string ztkFrom() const { return fields_.ztkFrom.value_or("0x"); }

 private:
  Fields fields_;
};

}  // namespace zw::net
