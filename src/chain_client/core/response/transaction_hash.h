#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zw::chain {

// Whether a node's answer is a transaction hash as both chains write one:
// "0x" and 64 hexadecimal digits (either case).
bool isTransactionHash(std::string_view text);

// The node's answer to a send when it is a transaction hash; nothing
// otherwise. A node that accepted a transaction but answers anything else
// gives no hash to store, show or hand to a partner: text from a node is not
// trusted to be what it claims.
std::optional<std::string> transactionHashOf(const std::optional<std::string>& answer);

}  // namespace zw::chain
