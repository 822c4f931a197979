#pragma once

#include <string>
#include <vector>

#include "chain_client/utils/hex.h"
#include "keystore/keystore.h"
#include "testnet/local_test_network.h"

namespace zw::testnet {

// One of the two demo wallets: a fixed key and what the chains know of it.
struct DemoWallet {
  std::string name;
  chain::Bytes privateKey;
  keystore::ZorId zorId;
  std::string pubHash;     // 40 hex digits
  std::string zorAccount;  // "0x" + 20 hex digits
  std::string ethAddress;  // "0x" + 40 hex digits
  std::string btcAddress;  // main network
};

// Demo data on the local test network: two wallets with coins, prices,
// balances and histories on every chain, for `make run` and the end-to-end
// tests of the screens. The keys are fixed and public: for the local test
// network only.
// What DemoData::seed set up beyond its fixed data.
struct DemoSeed {
  // The 6-decimal ERC-20 token ganache holds for both wallets ("0x" + 40
  // lower-case hex digits); empty when the network runs no Ethereum.
  std::string stableTokenContract;
};

class DemoData {
 public:
  // Meets the strength rule of new passwords.
  static constexpr const char* kPassword = "Demo-Wallet-1";
  // A ZTK20 token of the zorvane chain in the coin list.
  static constexpr const char* kTokenCurrencyId = "000000000101";
  static constexpr const char* kTokenContract = "0x00000000000000000000000000000000000d3e10";
  // The 6-decimal ERC-20 token on ganache.
  static constexpr const char* kStableTokenCurrencyId = "010000000116";

  static const std::vector<DemoWallet>& wallets();

  // The coin list (ZOR, its ZTK20 token, Ether, Bitcoin, and the 6-decimal
  // ERC-20 token when the network runs Ethereum), prices in USD and KRW, the
  // balances of both wallets on every chain (Ether and the token sent from
  // the node's funded account), and a few transactions of each in the
  // zorvane explorer. The nodes check what the wallets send and keep the
  // books. On Ethereum, the explorer lists what ganache mined. The white
  // paper in every language and the user guide are one-page sample PDFs.
  static DemoSeed seed(LocalTestNetwork& network);

  // The wallet's keystore as key creation makes it, encrypted under
  // `password` with the scrypt cost new keystores get (slow at the
  // program's cost: about a second each).
  static keystore::Keystore keystoreOf(const DemoWallet& wallet, const std::string& password);

  // Writes both keystores and the demo coins (shown, in order) into the
  // databases of the configuration's selected network, unless a keystore
  // is there already; a folder with keystores only gets the demo coins it
  // lacks (a token added since it was made). True when it wrote keystores.
  static bool storeWallets(const std::string& password, const DemoSeed& seeded = {});

  // Empties the stored histories of the configuration's selected network
  // and keeps everything else (keystores, coins, address book, sessions).
  // A kept folder starts on a test network made afresh: the transactions
  // an earlier run sent are not on it, and the wallet would list them
  // beside balances that never moved. Gives the number of rows removed.
  static int64_t forgetEarlierHistories();
};

}  // namespace zw::testnet
