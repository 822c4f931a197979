#pragma once

#include <cstdint>
#include <string>

#include "common/json_reader.h"

namespace zw::keystore {

// A wallet's citizen identity on the zorvane chain; together the two form
// the chain account id.
struct ZorId {
  std::string citizenId;
  int64_t accountNum = 0;

  // "citizenId" (default empty) and "accountNum" (default 0).
  static ZorId fromJson(const Json& json);
  Json toJson() const;

  // citizenId left-padded with "0" to 16 characters (longer is kept).
  std::string getCitizenId() const;
  // accountNum in lower-case hexadecimal, left-padded with "0" to 4 digits.
  std::string getAccountNumber() const;
  // "0x" + getCitizenId() + getAccountNumber().
  std::string getZorId() const;
};

}  // namespace zw::keystore
