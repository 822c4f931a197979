#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::keystore {

// Hexadecimal amount texts from servers and databases.
namespace StringToBigInt {

// The text with one leading "0x" removed.
std::string removeHexHeading(std::string_view text);
// The text without its "0x", read in base 16. Any character other than a
// hexadecimal digit gives 0; an empty text (or "0x" alone) is no number and
// fails with chain::FormatError.
chain::BigInt toBigInt(std::string_view text);

}  // namespace StringToBigInt

// removeHexHeading of a text that may be absent.
std::optional<std::string> hexStringRemoveHexHeading(const std::optional<std::string>& text);
// The same, "" where there is no text.
std::string safeHexStringRemoveHexHeading(const std::optional<std::string>& text);

}  // namespace zw::keystore
