#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zw {

// The order is persisted through the index in a few places: never reorder.
enum class Network { MAIN_NET = 0, TEST_NET = 1, DEV_NET = 2 };

inline constexpr std::array<Network, 3> kAllNetworks{Network::MAIN_NET, Network::TEST_NET,
                                                     Network::DEV_NET};

// "Network.MAIN_NET" etc. Stored in preferences and in database file names, so it
// must stay stable across versions.
std::string toString(Network network);

// Exact, case-sensitive match of the text form; nothing for anything else.
std::optional<Network> findNetwork(std::string_view text);

}  // namespace zw
