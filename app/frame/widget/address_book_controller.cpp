/*
 * Holds the three lists of the recipient picker and emits changed whenever one of them is
 * replaced. The own addresses arrive once from a detached coroutine, the favourite and recent rows
 * through subscriptions that each configuration reset renews. Marking and renaming are static and
 * only write to the address book service; they leave the lists alone, which get new rows through
 * the subscriptions.
 */
#include "frame/widget/address_book_controller.h"

#include <QPointer>
#include <chrono>

#include "bridge/session.h"
#include "common/log.h"
#include "frame/widget/detach.h"

namespace zw::frame {
namespace {

using services::AddressBookService;

// There is no default label, so a compiler can warn when a new type is left out.
services::AddressBookChain chainOf(AddressBookType type) {
  switch (type) {
    case AddressBookType::ZOR:
      return services::AddressBookChain::Zor;
    case AddressBookType::ETH:
      return services::AddressBookChain::Eth;
    case AddressBookType::BTC:
      return services::AddressBookChain::Btc;
    case AddressBookType::ALL:
      break;
  }
  return services::AddressBookChain::All;
}

}  // namespace

AddressBookController::AddressBookController(AddressBookType type, QObject* parent)
    : QObject(parent), type_(type) {
  // Connected from construction on, so a reset starts the watching even before start is called.
  connect(&bridge::Session::instance(), &bridge::Session::configurationReset, this,
          &AddressBookController::watch);
}

AddressBookController::~AddressBookController() = default;

void AddressBookController::start() {
  // Not waited for: the own addresses may arrive before or after the first watched rows.
  frame::detach(loadOwn(), "address_book_controller: loadOwn");
  watch();
}

QString AddressBookController::selectText(const db::AddressBookData& row) {
  const QString recipient = QString::fromStdString(row.recipient);
  // Tests the first two characters: an id beginning "01" with recipient "ab12" gives "0xab12",
  // while an id beginning otherwise, or an empty one, gives "ab12".
  const bool hexChain = row.netCcyId.rfind("00", 0) == 0 || row.netCcyId.rfind("01", 0) == 0;
  return hexChain ? QStringLiteral("0x") + recipient : recipient;
}

QCoro::Task<void> AddressBookController::loadOwn() {
  // The picker may be closed while the addresses are being read, so the pointer is checked before
  // any member is touched again.
  QPointer<AddressBookController> self(this);
  try {
    auto rows = co_await AddressBookService::ownAddresses(chainOf(type_));
    if (!self) co_return;
    own_ = std::move(rows);
    emit changed();
  } catch (const std::exception&) {
    // A keystore that cannot be read leaves the section empty.
    logCaughtFailure(LogChannel::Main, "");
  }
}

void AddressBookController::watch() {
  // Both old subscriptions are let go before new ones start. The rows already held stay, so the
  // picker keeps showing them until the new queries answer.
  favoriteStream_ = {};
  recentStream_ = {};
  favoriteStream_ = AddressBookService::watchFavorites(
      this, chainOf(type_), [this](const std::vector<db::AddressBookData>& rows) {
        favorites_ = rows;
        emit changed();
      });
  // The recent list also redraws the picker: a row marked favourite there
  // changes its star at once.
  recentStream_ = AddressBookService::watchRecent(
      this, chainOf(type_), [this](const std::vector<db::AddressBookData>& rows) {
        recent_ = rows;
        emit changed();
      });
}

QCoro::Task<bool> AddressBookController::toggleFavorite(db::AddressBookData row) {
  // Only a stored 1 counts as marked: 1 becomes 0, while 0 or no value becomes 1.
  const int64_t favorite = row.favorite == std::optional<int64_t>(1) ? 0 : 1;
  db::AddressBookChanges changes;
  changes.updateDt = std::chrono::system_clock::now();
  changes.favorite = favorite;
  db::AddressBookData changed = row.copyWith(changes);
  co_await AddressBookService::replace(std::move(changed));
  co_return favorite == 1;
}

// The row and name are taken by value, so they stay valid while the coroutine is suspended,
// whatever the caller does with its own.
QCoro::Task<bool> AddressBookController::rename(db::AddressBookData row, QString name) {
  if (name.isEmpty()) co_return false;
  db::AddressBookChanges changes;
  changes.updateDt = std::chrono::system_clock::now();
  changes.name = name.toStdString();
  db::AddressBookData changed = row.copyWith(changes);
  try {
    co_await AddressBookService::store(std::move(changed));
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "");
    co_return false;
  }
  co_return true;
}

}  // namespace zw::frame
