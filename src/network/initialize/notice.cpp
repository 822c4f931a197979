/*
 * Pairs each wire key with the Key enum entry at the same position.
 */
#include "network/initialize/notice.h"

namespace zw::net {

const Notice::Fields::Keys Notice::kKeys{"contents", "linkpath", "linktype", "title", "seq"};

Notice Notice::fromJson(const Json& json) { return Notice(Fields::read(kKeys, json, "Notice")); }

}  // namespace zw::net
