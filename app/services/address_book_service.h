#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <functional>
#include <vector>

#include "database/personalize_records.h"
#include "services/subscription.h"

namespace zw::services {

// Which chain's recipients a list holds; All holds every chain at once.
enum class AddressBookChain { All, Zor, Eth, Btc };

// The recipients the send sheet's picker offers: the wallet's own addresses
// (made from the stored keystores, never written) and the address book's
// favourite and recent recipients as watched queries. A watch delivers its
// first result soon and then each committed change on `context`'s thread,
// and follows the personal database of the configuration loaded when it was
// made (subscribe again on `bridge::Session`'s reset); a failed query is
// logged. Reads and writes run on the pool lane.
class AddressBookService {
 public:
  using OnRows = std::function<void(const std::vector<db::AddressBookData>&)>;

  static Subscription watchFavorites(QObject* context, AddressBookChain chain, OnRows onRows);
  static Subscription watchRecent(QObject* context, AddressBookChain chain, OnRows onRows);

  // One row per stored keystore and chain, in keystore order; Bitcoin
  // addresses of the selected network.
  static QCoro::Task<std::vector<db::AddressBookData>> ownAddresses(AddressBookChain chain);

  // Writes `row` over the stored row of its chain and recipient.
  static QCoro::Task<void> replace(db::AddressBookData row);
  // Writes `row`, adding it when it is not stored.
  static QCoro::Task<void> store(db::AddressBookData row);
};

}  // namespace zw::services
