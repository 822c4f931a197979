#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// Whether a node's answer is a transaction hash as both chains write one:
// "0x" and 64 hexadecimal digits (either case).
bool isTransactionHash(std::string_view text);

// The node's answer to a send when it is a transaction hash; nothing
// otherwise. A node that accepted a transaction but answers anything else
// gives no hash to store, show or hand to a partner: text from a node is not
// trusted to be what it claims.
std::optional<std::string> transactionHashOf(const std::optional<std::string>& answer);

// The hash a zorvane transaction is known by: SHA3-256 of its signed bytes,
// as "0x" and 64 lowercase hexadecimal digits. What the wallet itself
// reports for a transaction it signed, whatever another party answers.
std::string zorTransactionHash(const Bytes& signedTransaction);
// The hash an Ethereum transaction is known by: Keccak-256 of its signed
// bytes, written the same way.
std::string ethTransactionHash(const Bytes& signedTransaction);

// The 32 bytes of a hash written as a partner writes one, "0x" optional and
// digits of either case; nothing for any other text (a digit short or over,
// a character that is no hexadecimal digit, an upper-case "0X").
std::optional<Bytes> transactionHashBytes(std::string_view text);

}  // namespace zw::chain
