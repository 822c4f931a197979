#pragma once

#include <string_view>

#include "common/network_type.h"
#include "network/initialize/ethereum_api.h"
#include "network/initialize/zor_vane_api.h"

namespace zw::net {

inline constexpr std::string_view kMainNetInfoAsset = "resources/raws/mainnet_info.json";
inline constexpr std::string_view kTestNetInfoAsset = "resources/raws/testnet_info.json";

// The server-list asset of a network: the test network's serves DEV_NET too.
std::string_view apiListAsset(Network network);

// Reads the server list of the selected network and replaces both records:
// the file of the asset's name in the configuration folder
// ("mainnet_info.json", "testnet_info.json") when it exists, which is how a
// deployment or a test network points an installed program at its servers
// (as "origins.json" does for the origin table), else the asset shipped
// with the program. A plain http address is refused outside the loopback
// host and without the developer test switch, as in "origins.json". Throws
// AssetError, FileError or ApiListError; the records loaded before stay
// then.
void loadApiList();

// The records of the last loadApiList. Throw NotInitializedError before.
ZorVaneApi zorVaneApi();
EthereumApi ethereumApi();

}  // namespace zw::net
