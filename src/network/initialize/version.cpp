/*
 * Reads the version record by position, so the keys below must stay in the Key enum's order.
 */
#include "network/initialize/version.h"

namespace zw::net {

const Version::Fields::Keys Version::kKeys{"msg",    "date",        "country",   "ver",
                                           "code",   "update",      "check_token", "user_zorid"};

Version Version::fromJson(const Json& json) {
  return Version(Fields::read(kKeys, json, "Version"));
}

}  // namespace zw::net
