#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/json_reader.h"

// The registered citizen in the citizen registration reply.
namespace zw::net::join {

class Result {
 public:
  struct Fields {
    std::optional<std::int64_t> id;
    std::optional<std::string> zorId;  // the citizen's account identity on the chain
    std::optional<std::string> citizenId;
    std::optional<std::int64_t> caOrgId;
    std::optional<std::string> userNm;
    std::optional<std::string> email;
    std::optional<std::string> mobileNum;
    std::optional<std::string> birthday;
  };

  Result() = default;
  explicit Result(Fields fields) : fields_(std::move(fields)) {}

  // Throws JsonTypeError for a non-object, a non-integer "id" or "caOrgId",
  // or a non-text under any other key.
  static Result fromJson(const Json& json);
  Json toJson() const;

  const std::optional<std::int64_t>& id() const { return fields_.id; }
  const std::optional<std::string>& zorId() const { return fields_.zorId; }
  const Fields& raw() const { return fields_; }

 private:
  Fields fields_;
};

}  // namespace zw::net::join
