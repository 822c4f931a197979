#pragma once

namespace zw::net {

// Which explorer host a request goes to.
enum class NetworkChannel { mainNet, testNet };

}  // namespace zw::net
