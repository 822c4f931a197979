#include "network/initialize/popup.h"

namespace zw::net {

// "link_Path" and "link_Type" are spelled so on the wire.
const Popup::Fields::Keys Popup::kKeys{"link_Path", "contents", "image_url", "create_dt",
                                       "title",     "seq",      "link_Type"};

Popup Popup::fromJson(const Json& json) { return Popup(Fields::read(kKeys, json, "Popup")); }

}  // namespace zw::net
