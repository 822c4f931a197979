/*
 * Reads device records through a key table that must follow the Key enum's order.
 */
#include "network/initialize/api_device.h"

namespace zw::net {

const APIDevice::Fields::Keys APIDevice::kKeys{"date", "type"};

APIDevice APIDevice::fromJson(const Json& json) {
  return APIDevice(Fields::read(kKeys, json, "APIDevice"));
}

}  // namespace zw::net
