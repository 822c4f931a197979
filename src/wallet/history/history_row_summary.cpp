/*
 * Works out what one history row shows: its direction or kind, the token-contract call it carries
 * and whether it failed. describe picks the wallet's own address for the coin's chain, compares it
 * with the row's address, and lets the result choose the kind; decodeCall is consulted only for
 * the wallet's own rows of a zorvane coin without a contract.
 */
#include "wallet/history/history_row_summary.h"

#include <algorithm>
#include <memory>

#include "chain_client/ztk/ztk_struct.h"
#include "common/log.h"
#include "keystore/string_to_big_int.h"

namespace zw::wallet {
namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameAddress(std::string_view a, std::string_view b) {
  // The four-iterator form also compares lengths, so an address that is a mere prefix of the other
  // does not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::optional<HistoryRowSummary::Call> decodeCall(const std::optional<std::string>& data) {
  const std::string hex = keystore::safeHexStringRemoveHexHeading(data);
  if (hex.empty()) return std::nullopt;
  try {
    const auto payload = chain::ZtkStruct::fromRawData(chain::hex::decode(hex));
    const chain::ZtkMethodInfo& info = payload->method().info();
    // The name is copied into a string of its own, as payload ends with this block.
    return HistoryRowSummary::Call{static_cast<unsigned>(info.standard), std::string(info.name)};
  } catch (const std::exception&) {
    // Not hexadecimal, or not a call we know: the row is a plain send.
    logCaughtFailure(LogChannel::Web3Zor, "ztk payload does not decode: ");
  }
  return std::nullopt;
}

}  // namespace

HistoryRowSummary HistoryRowSummary::describe(const keystore::KeystoreAddresses& wallet,
                                              const data::CoinServiceInfo& coin,
                                              const db::HistoryData& history, bool mainNet) {
  HistoryRowSummary row;
  // An absent identifier sets none of the three flags below, and the row keeps its default kind.
  const std::string id = coin.currencyId.value_or("");
  const bool zorvane = id.starts_with("00");
  const bool ethereum = id.starts_with("01");
  const bool bitcoin = id.starts_with("02");

  std::string own;
  std::string from;
  if (zorvane || ethereum) {
    own =
        keystore::safeHexStringRemoveHexHeading(zorvane ? wallet.getZorId() : wallet.getEthereum());
    from = keystore::safeHexStringRemoveHexHeading(history.address);
  } else if (bitcoin) {
    own = wallet.getBitcoin(mainNet);
    from = history.address;
  }
  const bool mine = sameAddress(own, from);

  if (zorvane && !coin.hasContract()) {
    if (mine) {
      row.call = decodeCall(history.data);
      std::string recipient = keystore::safeHexStringRemoveHexHeading(history.recipient);
      // A recipient of "null" is reduced to an empty text, so the next line counts it as a
      // contract call.
      if (const auto at = recipient.find("null"); at != std::string::npos) recipient.erase(at, 4);
      row.kind = recipient.empty() || row.call ? Kind::ContractCall : Kind::Sent;
    } else if (from == kRewardsAccount) {
      row.kind = Kind::Rewards;
    } else {
      row.kind = Kind::Received;
    }
  } else if (zorvane || ethereum || bitcoin) {
    row.kind = mine ? Kind::Sent : Kind::Received;
  }
  // A missing status counts as 0 and therefore as failed; ethereum and bitcoin rows are never
  // marked as failed.
  row.failed = zorvane && row.kind != Kind::Rewards && history.status.value_or(0) != 1;
  return row;
}

}  // namespace zw::wallet
