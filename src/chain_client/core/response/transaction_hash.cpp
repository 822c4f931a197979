#include "chain_client/core/response/transaction_hash.h"

#include <algorithm>
#include <cctype>

namespace zw::chain {

bool isTransactionHash(std::string_view text) {
  constexpr std::size_t kDigits = 64;
  if (text.size() != 2 + kDigits || text.substr(0, 2) != "0x") return false;
  return std::all_of(text.begin() + 2, text.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::optional<std::string> transactionHashOf(const std::optional<std::string>& answer) {
  if (!answer || !isTransactionHash(*answer)) return std::nullopt;
  return answer;
}

}  // namespace zw::chain
