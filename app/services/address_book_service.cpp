/*
 * Supplies the address book with rows from two sources and writes rows back. Favorites and recent
 * entries are watched queries on the personal database, delivered through the GUI executor of the
 * caller's context. The person's own addresses are read once from the stored keystores and turned
 * into rows of the same type. That reading and all writes run on the worker pool, while the
 * database handles are fetched before the switch.
 */
#include "services/address_book_service.h"

#include <chrono>

#include "bridge/gui_executor.h"
#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "database/db_config.h"
#include "keystore/keystore_addresses.h"
#include "network/config/configuration.h"
#include "common/log.h"

namespace zw::services {
namespace {

using bridge::Lane;
using bridge::Tasks;

constexpr int64_t kFavorite = 1;

std::string withoutHexPrefix(std::string text) {
  // Searching backwards from position 0 tests the start alone: "0x12ab" becomes "12ab", while a
  // "0x" further in or a capital "0X" stays.
  if (text.rfind("0x", 0) == 0) text.erase(0, 2);
  return text;
}

std::vector<db::AddressBookData> ownRows(const std::vector<db::KeystoreData>& keystores,
                                         AddressBookChain chain, bool mainNet) {
  std::vector<db::AddressBookData> rows;
  // One time for the whole list, so the rows do not differ by when each keystore was parsed.
  const auto now = std::chrono::system_clock::now();
  for (const db::KeystoreData& stored : keystores) {
    const auto body = json::parse(stored.body);
    const auto addresses = keystore::KeystoreAddresses::fromJson(body);
    const std::string name = json::readText(body, "name", "");
    // `name` and the body are copied into each row, because one keystore may add several.
    auto add = [&](const char* currency, std::string recipient) {
      rows.emplace_back(currency, std::move(recipient), name, std::nullopt, now, std::nullopt,
                        stored.body);
    };
    // The three tests are independent: with All, each keystore gives three rows in this order, so
    // two keystores give six; with a single chain each gives one.
    if (chain == AddressBookChain::All || chain == AddressBookChain::Zor) {
      add("000000000001", withoutHexPrefix(addresses.getZorId()));
    }
    if (chain == AddressBookChain::All || chain == AddressBookChain::Eth) {
      add("010000000002", withoutHexPrefix(addresses.getEthereum()));
    }
    if (chain == AddressBookChain::All || chain == AddressBookChain::Btc) {
      // The Bitcoin address depends on the network, unlike the two above, and is stored as it
      // comes.
      add("020000000003", addresses.getBitcoin(mainNet));
    }
  }
  return rows;
}

Subscription watchRows(QObject* context, db::Selectable<db::AddressBookData> rows,
                       AddressBookService::OnRows onRows) {
  // A failed query is written to the log; `onRows` is not told of it.
  auto onError = [](const std::exception_ptr& error) {
    logCaughtFailure(LogChannel::Main, "[AddressBook] a watched query failed: ", error);
  };
  return rows.watch(bridge::guiExecutor(context), std::move(onRows), onError);
}

}  // namespace

Subscription AddressBookService::watchFavorites(QObject* context, AddressBookChain chain,
                                                OnRows onRows) {
  const auto personal = db::personalizeDb();
  switch (chain) {
    case AddressBookChain::Zor:
      return watchRows(context, personal->findZORAddresses(kFavorite), std::move(onRows));
    case AddressBookChain::Eth:
      return watchRows(context, personal->findETHAddresses(kFavorite), std::move(onRows));
    case AddressBookChain::Btc:
      return watchRows(context, personal->findBTCAddresses(kFavorite), std::move(onRows));
    // All leaves the switch for the query without a chain below. With no default case, the
    // compiler can warn about a chain that has no query.
    case AddressBookChain::All:
      break;
  }
  return watchRows(context, personal->findAddresses(kFavorite), std::move(onRows));
}

// Chooses the query as watchFavorites does, but without the favorite flag, so favorites are not
// singled out.
Subscription AddressBookService::watchRecent(QObject* context, AddressBookChain chain,
                                             OnRows onRows) {
  const auto personal = db::personalizeDb();
  switch (chain) {
    case AddressBookChain::Zor:
      return watchRows(context, personal->allZORAddresses(), std::move(onRows));
    case AddressBookChain::Eth:
      return watchRows(context, personal->allETHAddresses(), std::move(onRows));
    case AddressBookChain::Btc:
      return watchRows(context, personal->allBTCAddresses(), std::move(onRows));
    case AddressBookChain::All:
      break;
  }
  return watchRows(context, personal->allAddresses(), std::move(onRows));
}

QCoro::Task<std::vector<db::AddressBookData>> AddressBookService::ownAddresses(
    AddressBookChain chain) {
  const auto services = db::serviceDb();
  // Read before the work moves to the pool, so the whole list belongs to the network in force at
  // the call.
  const bool mainNet = config::network() == Network::MAIN_NET;
  auto read = [services, chain, mainNet] {
    // Parsing the bodies and deriving the addresses happen here too, on the worker, which keeps
    // the GUI thread free.
    return ownRows(services->allKeystoreList().get(), chain, mainNet);
  };
  co_return co_await Tasks::run(Lane::Pool, read);
}

QCoro::Task<void> AddressBookService::replace(db::AddressBookData row) {
  const auto personal = db::personalizeDb();
  // The row is held by value in the coroutine and again in the lambda, so the write does not
  // depend on the caller's object staying alive.
  auto write = [personal, row] { personal->addressBook().replace(row); };
  co_await Tasks::run(Lane::Pool, write);
}

// Takes the same path as replace and differs in the table call alone, insertOrUpdate.
QCoro::Task<void> AddressBookService::store(db::AddressBookData row) {
  const auto personal = db::personalizeDb();
  auto write = [personal, row] { personal->addressBook().insertOrUpdate(row); };
  co_await Tasks::run(Lane::Pool, write);
}

}  // namespace zw::services
