/*
 * Checks how HistoryRowSummary::describe() sorts a history row into a kind, a failed flag and an
 * optional decoded call. Two wallets with fixed keys supply the own and the foreign addresses, and
 * a table pairs rows of several coins with the summary expected of them. The rows differ in
 * sender, recipient, payload, status and network, so that a case shows what one of these changes
 * for its coin.
 */
#include "wallet/history/history_row_summary.h"

#include <gtest/gtest.h>

#include "chain_client/crypto/ec_key_pair.h"
#include "keystore/bitcoin.h"
#include "keystore/ethereum.h"
#include "keystore/keystore.h"

namespace zw::wallet {
namespace {

using RowKind = HistoryRowSummary::Kind;
using RowCall = HistoryRowSummary::Call;

// A ZTK20 transfer of 1.5 to 0x0001000000000009ffff, as the chain client
// encodes it.
constexpr const char* kRowZtk20Transfer = "0xd71401d48a0001000000000009ffff8814d1120d7b160000";

// The addresses of a wallet: no key file is needed to tell rows apart.
keystore::Keystore addressesOf(int number) {
  chain::Bytes key(32, 0);
  // The first byte is shared and the last one carries the number, so wallets 1 and 2 get different
  // keys, and the same ones in each run.
  key[0] = 0x5a;
  key[31] = static_cast<uint8_t>(number);
  keystore::Keystore wallet;
  wallet.pubHash = chain::hex::encode(chain::ECKeyPair(key).pubKeyHash());
  wallet.ethereum = keystore::Ethereum::fromPrivateKey(key);
  // The wallet's general address repeats the Ethereum one.
  wallet.address = wallet.ethereum->address;
  wallet.bitcoin = keystore::Bitcoin::fromPrivateKey(key);
  // A one-digit number completes a sixteen-digit text: 1 gives "1000000000000001". A larger number
  // would make it longer.
  wallet.zorId = keystore::ZorId{"100000000000000" + std::to_string(number), 1};
  return wallet;
}

data::CoinServiceInfo rowCoinOf(const nlohmann::ordered_json& members) {
  return data::CoinServiceInfo::fromJson(members);
}

db::HistoryData historyRow(const std::string& from, std::optional<std::string> recipient,
                           std::optional<std::string> data, std::optional<int64_t> status) {
  // Amount and body are the same for each row, so no difference between the cases can come from
  // them.
  db::HistoryData history;
  history.txId = "0x1";
  history.address = from;
  history.recipient = std::move(recipient);
  history.data = std::move(data);
  // An empty optional means that the row has no status, which the cases keep apart from status 0.
  history.status = status;
  history.amount = 1.5;
  history.body = "{}";
  return history;
}

TEST(HistoryRowSummaryTest, ClassifiesEachChainsRows) {
  const keystore::Keystore own = addressesOf(1);
  const keystore::Keystore other = addressesOf(2);
  const auto zor = rowCoinOf({{"currencyId", "000000000001"}, {"dapp_symbol", "ZOR"}});
  const auto token = rowCoinOf({{"currencyId", "000000000101"},
                                {"dapp_symbol", "ZUSD"},
                                {"contract", "00000000000000000000000000000000000d3e10"}});
  const auto ether = rowCoinOf({{"currencyId", "010000000002"}, {"dapp_symbol", "ETH"}});
  const auto bitcoin = rowCoinOf({{"currencyId", "020000000003"}, {"dapp_symbol", "BTC"}});
  const auto other_chain = rowCoinOf({{"currencyId", "030000000001"}, {"dapp_symbol", "XYZ"}});
  // Drops the leading "0x", since most of the native rows here name their accounts without it. One
  // case passes the full form to show that both are recognised as our own.
  const std::string ownZor = own.getZorId().substr(2);
  const std::string otherZor = other.getZorId().substr(2);
  // The explorer's checksummed form of our own Ethereum address.
  std::string ownEthMixed = own.getEthereum();
  // Starts after "0x" and raises every second character, which is enough to differ in case without
  // being a real checksum. Digits stay as they are.
  for (size_t i = 2; i < ownEthMixed.size(); i += 2) ownEthMixed[i] = std::toupper(ownEthMixed[i]);
  // If those places held digits alone the text would be unchanged, and the checksummed case would
  // prove nothing.
  ASSERT_NE(ownEthMixed, own.getEthereum());

  // Characters outside ASCII that full Unicode case folding turns into one
  // of the address's letters (the Kelvin sign into "k", the long s into
  // "s") make another address.
  std::string lookAlike = own.getBitcoin(true);
  // The case needs an address with a "k" or an "s" in it, in either case; the fixed key makes the
  // outcome the same in each run.
  const size_t letter = lookAlike.find_first_of("kKsS");
  ASSERT_NE(letter, std::string::npos);
  // Replaces one byte with the several UTF-8 bytes of the look-alike. A comparison that folds
  // ASCII letters alone still sees two different addresses, so the row is expected as Received.
  lookAlike.replace(letter, 1, std::tolower(lookAlike[letter]) == 'k' ? "\u212A" : "\u017F");

  // What the shared payload decodes to, expected in the rows of the native coin that carry it.
  const RowCall transfer{20, "TRANSFER"};
  struct Case {
    const char* name;
    data::CoinServiceInfo coin;
    db::HistoryData history;
    bool mainNet;
    // Sent when the sender is our own address, otherwise Received. For the native coin an empty,
    // "null" or absent recipient, or a payload that decodes, turns Sent into ContractCall, and the
    // rewards account as sender gives Rewards; for a token the same account is an ordinary sender.
    RowKind kind;
    // For the native coin status 0 and no status both count as failed, except for rewards. The
    // Ether, Bitcoin and other-chain rows with status 0 are expected not to be failed.
    bool failed;
    // Stays empty when the payload is not hexadecimal or does not decode, and then the row falls
    // back to a plain Sent instead of an error. A failed transaction still shows its call.
    std::optional<RowCall> call;
  };
  // The Bitcoin rows have "x" as recipient, which belongs to neither wallet, so the sender alone
  // decides between Sent and Received.
  const Case cases[] = {
      {"ZOR sent",
       zor,
       historyRow(ownZor, otherZor, std::nullopt, 1),
       true,
       RowKind::Sent,
       false,
       {}},
      {"ZOR sent, from with 0x",
       zor,
       historyRow(own.getZorId(), otherZor, "", 1),
       true,
       RowKind::Sent,
       false,
       {}},
      {"ZOR sent, failed",
       zor,
       historyRow(ownZor, otherZor, std::nullopt, 0),
       true,
       RowKind::Sent,
       true,
       {}},
      {"ZOR sent, no status",
       zor,
       historyRow(ownZor, otherZor, std::nullopt, std::nullopt),
       true,
       RowKind::Sent,
       true,
       {}},
      {"ZOR call without recipient",
       zor,
       historyRow(ownZor, "", std::nullopt, 1),
       true,
       RowKind::ContractCall,
       false,
       {}},
      {"ZOR call to null",
       zor,
       historyRow(ownZor, "null", std::nullopt, 1),
       true,
       RowKind::ContractCall,
       false,
       {}},
      {"ZOR call, no recipient at all",
       zor,
       historyRow(ownZor, std::nullopt, std::nullopt, 1),
       true,
       RowKind::ContractCall,
       false,
       {}},
      {"ZOR call decoded", zor, historyRow(ownZor, "00000000000000000d3e", kRowZtk20Transfer, 1),
       true, RowKind::ContractCall, false, transfer},
      {"ZOR call decoded, failed", zor,
       historyRow(ownZor, "00000000000000000d3e", kRowZtk20Transfer, 0), true,
       RowKind::ContractCall, true, transfer},
      {"ZOR payload that does not decode",
       zor,
       historyRow(ownZor, otherZor, "0xc36301c0", 1),
       true,
       RowKind::Sent,
       false,
       {}},
      {"ZOR payload that is not hexadecimal",
       zor,
       historyRow(ownZor, otherZor, "0xzz", 1),
       true,
       RowKind::Sent,
       false,
       {}},
      {"ZOR rewards, any status",
       zor,
       historyRow(HistoryRowSummary::kRewardsAccount, ownZor, "", 0),
       true,
       RowKind::Rewards,
       false,
       {}},
      {"ZOR received, failed",
       zor,
       historyRow(otherZor, ownZor, std::nullopt, 0),
       true,
       RowKind::Received,
       true,
       {}},
      {"token from the rewards account",
       token,
       historyRow(HistoryRowSummary::kRewardsAccount, ownZor, std::nullopt, 1),
       true,
       RowKind::Received,
       false,
       {}},
      // A token's own rows carry its call: still a plain send.
      {"token sent",
       token,
       historyRow(ownZor, otherZor, kRowZtk20Transfer, 1),
       true,
       RowKind::Sent,
       false,
       {}},
      {"Ether sent, checksummed",
       ether,
       historyRow(ownEthMixed, other.getEthereum(), "", 0),
       true,
       RowKind::Sent,
       false,
       {}},
      {"Ether received",
       ether,
       historyRow(other.getEthereum(), own.getEthereum(), "", 1),
       true,
       RowKind::Received,
       false,
       {}},
      {"Bitcoin sent",
       bitcoin,
       historyRow(own.getBitcoin(true), "x", std::nullopt, 0),
       true,
       RowKind::Sent,
       false,
       {}},
      // The test network's address of the same key is another address.
      {"Bitcoin of the main net on the test net",
       bitcoin,
       historyRow(own.getBitcoin(true), "x", std::nullopt, 1),
       false,
       RowKind::Received,
       false,
       {}},
      {"Bitcoin sent on the test net",
       bitcoin,
       historyRow(own.getBitcoin(false), "x", std::nullopt, 1),
       false,
       RowKind::Sent,
       false,
       {}},
      {"Bitcoin from a look-alike address",
       bitcoin,
       historyRow(lookAlike, "x", std::nullopt, 1),
       true,
       RowKind::Received,
       false,
       {}},
      {"Bitcoin received",
       bitcoin,
       historyRow(other.getBitcoin(true), "x", std::nullopt, 1),
       true,
       RowKind::Received,
       false,
       {}},
      {"another chain",
       other_chain,
       historyRow(ownZor, otherZor, std::nullopt, 0),
       true,
       RowKind::Plain,
       false,
       {}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, as the checks below are shared by the whole table.
    SCOPED_TRACE(c.name);
    // The network flag selects which of our Bitcoin addresses counts as own: with false, a row
    // from the main net's address comes out as Received.
    const HistoryRowSummary row = HistoryRowSummary::describe(own, c.coin, c.history, c.mainNet);
    EXPECT_EQ(row.kind, c.kind);
    EXPECT_EQ(row.failed, c.failed);
    EXPECT_EQ(row.call, c.call);
  }
}

}  // namespace
}  // namespace zw::wallet
