/*
 * Connects GUI code to the wallet's databases in two ways. The watch functions fetch the
 * configured database, build a query and subscribe to it through an executor made from the
 * caller's context, and the returned Subscription controls how long deliveries go on. The
 * coroutines move their arguments into a lambda, run it on a worker lane through
 * bridge::Tasks::run and resume with its result. Database jobs take the Pool lane, while the
 * question to a node takes the Network lane. Nothing is cached here: each call asks for the
 * database anew.
 */
#include "services/wallet_data_service.h"

#include "bridge/gui_executor.h"
#include "bridge/tasks.h"
#include "chain_client/protocol/web3_provider.h"
#include "chain_client/protocol/web3_service.h"
#include "database/db_config.h"
#include "database/memory_db.h"
#include "database/personalize_db.h"
#include "database/services_db.h"

namespace zw::services {

Subscription WalletDataService::watchKeystores(QObject* context,
                                               OnRows<db::KeystoreData> onRows) {
  auto services = db::serviceDb();
  // The executor carries each delivery to the context's thread, so the callback may touch widgets
  // there. Dropping the returned Subscription ends the watch at once.
  return services->allKeystoreList().watch(bridge::guiExecutor(context), std::move(onRows));
}

Subscription WalletDataService::watchShownCoins(QObject* context,
                                                OnRows<db::CoinInfoData> onRows) {
  auto services = db::serviceDb();
  return services->selectedCoinInfoList().watch(bridge::guiExecutor(context), std::move(onRows));
}

Subscription WalletDataService::watchBalances(QObject* context, OnRows<db::BalanceData> onRows) {
  auto personal = db::personalizeDb();
  return personal->allBalance().watch(bridge::guiExecutor(context), std::move(onRows));
}

Subscription WalletDataService::watchExchangeRatios(QObject* context,
                                                    OnRows<db::ExchangeRatioData> onRows) {
  auto services = db::serviceDb();
  return services->allExchangeRatio().watch(bridge::guiExecutor(context), std::move(onRows));
}

Subscription WalletDataService::watchBalance(QObject* context, const std::string& pubHash,
                                             const std::string& currencyId,
                                             OnRow<db::BalanceData> onRow) {
  auto personal = db::personalizeDb();
  // The two ids together are expected to pick a single row, so the callback gets an optional
  // instead of a list and has to handle the case of no balance stored yet.
  return personal->findBalanceByPubHashWithCurrencyId(pubHash, currencyId)
      .watchSingleOrNull(bridge::guiExecutor(context), std::move(onRow));
}

Subscription WalletDataService::watchExchangeRatio(QObject* context,
                                                   const std::string& marketCapId,
                                                   const std::string& toCurrency,
                                                   OnRow<db::ExchangeRatioData> onRow) {
  auto services = db::serviceDb();
  return services->findExchangeRatioIn(marketCapId, toCurrency)
      .watchSingleOrNull(bridge::guiExecutor(context), std::move(onRow));
}

Subscription WalletDataService::watchHistories(QObject* context, const std::string& pubHash,
                                               const std::string& currencyId, int64_t limit,
                                               OnRows<db::HistoryData> onRows) {
  auto personal = db::personalizeDb();
  // The limit is part of the query itself, so it holds for later deliveries too, not just the
  // first; showing more rows takes a new watch with a larger limit.
  return personal->findHistories(pubHash, currencyId, limit)
      .watch(bridge::guiExecutor(context), std::move(onRows));
}

Subscription WalletDataService::watchInstantValue(QObject* context, const std::string& key,
                                                  OnRow<std::string> onValue) {
  auto memory = db::memoryDb();
  // Turns the row callback into a value callback. A missing row and a row whose value is null both
  // arrive as nullopt, so the receiver cannot tell them apart and need not try.
  auto onRow = [onValue = std::move(onValue)](const std::optional<db::InstantValueData>& row) {
    onValue(row ? row->instValue : std::nullopt);
  };
  return memory->getInstantValue(key).watchSingleOrNull(bridge::guiExecutor(context),
                                                        std::move(onRow));
}

QCoro::Task<void> WalletDataService::setInstantValue(std::string key,
                                                     std::optional<std::string> value) {
  auto memory = db::memoryDb();
  // The database is fetched before the job is queued and captured by value, so the write goes to
  // the one configured at the time of the call. Key and value are owned by the lambda, because the
  // caller's strings may be gone when the lane gets to it.
  auto write = [memory, key = std::move(key), value = std::move(value)] {
    // With a null value this row serves only to name the key for deleteRow.
    const db::InstantValueData row(key, value);
    if (value) {
      memory->instantValue().insertOrUpdate(row);
    } else {
      memory->instantValue().deleteRow(row);
    }
  };
  co_await bridge::Tasks::run(bridge::Lane::Pool, write);
}

QCoro::Task<WalletDataService::CoinLists> WalletDataService::coinLists() {
  // Here the database is looked up inside the job, so it is the one configured when the lane runs
  // it. Both lists come from one job, and the caller resumes once with the pair.
  auto read = [] {
    auto services = db::serviceDb();
    CoinLists lists;
    lists.shown = services->selectedCoinInfoList().get();
    lists.others = services->unselectedCoinInfoList().get();
    return lists;
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, read);
}

QCoro::Task<void> WalletDataService::storeCoins(std::vector<db::CoinInfoData> rows) {
  auto write = [rows = std::move(rows)] {
    auto services = db::serviceDb();
    // A reordering changes several priorities at once, and the batch keeps a half-written order
    // from being stored. Coins already present are overwritten. The inner lambda borrows the rows
    // and the database by reference, which relies on batch calling it before returning.
    services->batch([&](db::Batch& batch) { batch.insertOrUpdateAll(services->coinInfo(), rows); });
  };
  co_await bridge::Tasks::run(bridge::Lane::Pool, write);
}

QCoro::Task<std::optional<db::CoinInfoData>> WalletDataService::findCoin(std::string currencyId) {
  auto read = [currencyId = std::move(currencyId)] {
    auto services = db::serviceDb();
    // An unknown id gives nullopt rather than an error.
    return services->findCoinInfo(currencyId).getSingleOrNull();
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, read);
}

QCoro::Task<std::vector<db::HistoryData>> WalletDataService::histories(std::string pubHash,
                                                                       std::string currencyId,
                                                                       int64_t limit) {
  auto read = [pubHash = std::move(pubHash), currencyId = std::move(currencyId), limit] {
    // Uses the same query as watchHistories, ended with get() instead of watch(), so both agree on
    // filter, order and limit.
    return db::personalizeDb()->findHistories(pubHash, currencyId, limit).get();
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, read);
}

QCoro::Task<bool> WalletDataService::ownsTokenContract(std::string contract, std::string zorId) {
  auto ask = [contract = std::move(contract), zorId = std::move(zorId)] {
    // The prefix is added here, so "ab12" is asked for as "0xab12"; a contract passed with its own
    // "0x" would end up with two.
    const auto reply = chain::Web3Provider::anyZorWeb3Service()->ztk().getContract("0x" + contract);
    // An error reply gives the same false as an unknown contract, so false means "not confirmed"
    // rather than "belongs to someone else".
    if (reply.hasError() || !reply.result()) return false;
    const auto& record = *reply.result();
    // Plain string comparison: zorId has to be written exactly as the node writes its accounts.
    return record.creator() == zorId || record.owner() == zorId;
  };
  // Waiting for a node goes on the Network lane, so it does not occupy the lane of the database
  // jobs.
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, ask);
}

}  // namespace zw::services
