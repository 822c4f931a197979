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
class DemoData {
 public:
  // Meets the strength rule of new passwords.
  static constexpr const char* kPassword = "Demo-Wallet-1";
  // A ZTK20 token of the zorvane chain in the coin list.
  static constexpr const char* kTokenCurrencyId = "000000000101";
  static constexpr const char* kTokenContract = "0x00000000000000000000000000000000000d3e10";

  static const std::vector<DemoWallet>& wallets();

  // The coin list (ZOR, its ZTK20 token, Ether, Bitcoin), prices in USD and
  // KRW, the balances of both wallets on every chain (Ether sent from the
  // node's funded account when the network runs Ethereum) and a few
  // transactions of each in the explorers.
  static void seed(LocalTestNetwork& network);

  // The wallet's keystore as key creation makes it, encrypted under
  // `password` with the scrypt cost new keystores get (slow at the
  // program's cost: about a second each).
  static keystore::Keystore keystoreOf(const DemoWallet& wallet, const std::string& password);

  // Writes both keystores and the demo coins (shown, in order) into the
  // databases of the configuration's selected network, unless a keystore
  // is there already. True when it wrote them.
  static bool storeWallets(const std::string& password);
};

}  // namespace zw::testnet
