/*
 * Gives the send sheet its data and carries out the send, each call as a lambda that owns its
 * arguments and runs on a worker lane. Account data comes from the two databases on the pool lane;
 * fees, decimals, balance and price ask a node or the oracle on the network lane; the send opens
 * the keystore on the keystore lane. The wallet context is read from the configuration inside each
 * network or send job, so it reflects the settings at the time the job runs. Currency ids choose
 * the chain by their first two characters.
 */
#include "services/send_service.h"

#include <QCoreApplication>
#include <stdexcept>

#include "bridge/gui_executor.h"
#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "common/secure_memory.h"
#include "database/db_config.h"
#include "network/config/origin_table.h"
#include "network/initialize/http.h"
#include "services/keystore_service.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/wallet_context.h"

namespace zw::services {
namespace {

// How long the gas-price oracle may take before the node's price serves.
constexpr std::chrono::seconds kGasStationTimeout{10};

// Stands in for a balance that is not stored, so the account has a row for both currencies even
// for a new wallet.
db::BalanceData zeroBalance(const std::string& pubHash, const std::string& currencyId) {
  return db::BalanceData(pubHash, currencyId, 0.0, 0.0, 0.0, 0.0, "");
}

}  // namespace

std::string gasStationUrl() {
  return config::origin(config::OriginKey::GasPrice).toString() + "/json/ethgasAPI.json";
}

QCoro::Task<SendService::Account> SendService::account(std::string pubHash,
                                                       std::string networkCurrencyId,
                                                       std::string currencyId) {
  auto read = [pubHash = std::move(pubHash), networkId = std::move(networkCurrencyId),
               coinId = std::move(currencyId)] {
    Account account;
    // Another wallet's damaged keystore leaves it out of the list, and
    // this one can still send.
    account.keystores = KeystoreService::readEach().readable;
    for (const keystore::Keystore& k : account.keystores) {
      // Stays empty when no readable keystore has this hash, which includes the case where the
      // asked wallet's own body is damaged.
      if (k.pubHash == pubHash) account.selected = k;
    }
    const auto personal = db::personalizeDb();
    account.networkBalance = personal->findBalanceByPubHashWithCurrencyId(pubHash, networkId)
                                 .getSingleOrNull()
                                 .value_or(zeroBalance(pubHash, networkId));
    // Looked up apart from the chain's coin; when both ids are the same, the two members hold the
    // same balance.
    account.coinBalance = personal->findBalanceByPubHashWithCurrencyId(pubHash, coinId)
                              .getSingleOrNull()
                              .value_or(zeroBalance(pubHash, coinId));
    return account;
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, read);
}

QCoro::Task<wallet::FeeOptions> SendService::fees(data::CoinServiceInfo coin,
                                                  keystore::Keystore keystore) {
  // The address of the oracle is worked out during the capture, on the calling thread, before the
  // job is queued.
  auto fee = [coin = std::move(coin), keystore = std::move(keystore),
              stationUrl = gasStationUrl()] {
    const std::string id = coin.currencyId.value_or("");
    // Ids starting with "00" or "01" go on; an id such as "02..." or a missing one, read as empty
    // text, returns here before the network is asked.
    if (!id.starts_with("00") && !id.starts_with("01")) return wallet::FeeOptions();
    // The oracle only suggests prices, and the node's own price serves when
    // it is silent: a person does not wait the whole request timeout for it.
    const wallet::GasStationFetch fetch = [](const std::string& url) {
      return net::get(url, kGasStationTimeout);
    };
    return wallet::takeRecommendFee(wallet::WalletContext::fromConfiguration(), coin, keystore,
                                    stationUrl, fetch);
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, fee);
}

QCoro::Task<unsigned> SendService::decimals(data::CoinServiceInfo coin) {
  auto read = [coin = std::move(coin)] {
    return wallet::RawTransactionUtil::amountDecimals(wallet::WalletContext::fromConfiguration(),
                                                      coin);
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, read);
}

QCoro::Task<chain::BigInt> SendService::zorBalance(std::string zorId) {
  auto balanceOf = [zorId = std::move(zorId)] {
    const auto reply =
        wallet::WalletContext::fromConfiguration().anyZorWeb3Service()->zor().getBalance(zorId);
    const std::optional<chain::BigInt> units = reply.tryQuantity();
    // A reply without a readable quantity is an error, so that it cannot be taken for a balance of
    // zero.
    if (!units) throw std::runtime_error("can not read the balance.");
    return *units;
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, balanceOf);
}

QCoro::Task<SendService::Priced> SendService::price(data::CoinServiceInfo coin,
                                                    keystore::Keystore keystore,
                                                    std::string recipient,
                                                    AmountUnits amountUnits) {
  auto price = [coin = std::move(coin), keystore = std::move(keystore),
                recipient = std::move(recipient), amountUnits = std::move(amountUnits)] {
    const wallet::WalletContext context = wallet::WalletContext::fromConfiguration();
    // The decimals come first because the typed amount can only be turned into units with them:
    // 1.5 is 1500000 units at 6 decimals, but 15 followed by 17 zeros at 18.
    Priced priced(wallet::RawTransactionUtil::amountDecimals(context, coin));
    priced.units = amountUnits(priced.decimals);
    // An amount finer than the smallest unit, such as 0.0000001 at 6 decimals, ends here with the
    // decimals alone, and no gas is calculated for it.
    if (!priced.units) return priced;
    const std::string id = coin.currencyId.value_or("");
    // Only the "00" prefix selects the zorvane calculation; every other id, a missing one
    // included, goes to the Ethereum one, which also takes the keystore.
    priced.calc =
        id.starts_with("00")
            ? wallet::RawTransactionUtil::calcZorGas(context, coin, recipient, *priced.units)
            : wallet::RawTransactionUtil::calcEthGas(context, coin, keystore, recipient,
                                                     *priced.units);
    return priced;
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, price);
}

QCoro::Task<std::string> SendService::send(wallet::SendRequest request,
                                           keystore::Keystore keystore,
                                           std::shared_ptr<SecretBuffer> password,
                                           std::function<void()> onUnlocked) {
  // Taken before the job starts; the worker later uses it to pass the unlock notice to the GUI
  // thread.
  const db::Executor gui = bridge::guiExecutor(QCoreApplication::instance());
  auto unlocked = [gui, onUnlocked = std::move(onUnlocked)] {
    // Called on the worker during the send. The callback is handed to the GUI executor and not run
    // here, and an empty one is skipped.
    if (onUnlocked) gui(onUnlocked);
  };
  // The password must not be null, as the job dereferences it. The buffer is shared with the
  // caller, so after the send the caller's copy is cleared as well, and another try needs the
  // password again.
  auto send = [request = std::move(request), keystore = std::move(keystore), password,
               unlocked = std::move(unlocked)] {
    // Wiped here however the send ends: after a failure the sheet would
    // otherwise hold it until its own work ends.
    struct ClearOnExit {
      SecretBuffer& secret;
      // Runs when the job's scope ends, after the transaction hash has been produced or while an
      // exception leaves, so the text stays valid for the whole of sendTransaction.
      ~ClearOnExit() { secret.clear(); }
    } clearing{*password};
    return password->withString([&](const std::string& text) {
      return wallet::RawTransactionUtil::sendTransaction(
          wallet::WalletContext::fromConfiguration(), request, keystore, text, unlocked);
    });
  };
  // The closure holds the request, keystore and password pointer, so nothing in the job depends on
  // the caller's objects staying in place.
  co_return co_await bridge::Tasks::run(bridge::Lane::Keystore, send);
}

}  // namespace zw::services
