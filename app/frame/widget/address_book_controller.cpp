#include "frame/widget/address_book_controller.h"

#include <QPointer>
#include <chrono>

#include "bridge/gui_executor.h"
#include "bridge/session.h"
#include "bridge/tasks.h"
#include "common/app_config.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "database/db_config.h"
#include "database/services_db.h"
#include "frame/widget/detach.h"
#include "keystore/keystore_addresses.h"

namespace zw::frame {
namespace {

using bridge::Lane;
using bridge::Tasks;

std::string withoutHexPrefix(std::string text) {
  if (text.rfind("0x", 0) == 0) text.erase(0, 2);
  return text;
}

// The wallet's own addresses as rows, in keystore order; held in memory
// only, never written.
std::vector<db::AddressBookData> ownRows(const std::vector<db::KeystoreData>& keystores,
                                         AddressBookType type, bool mainNet) {
  std::vector<db::AddressBookData> rows;
  const auto now = std::chrono::system_clock::now();
  for (const db::KeystoreData& stored : keystores) {
    const auto body = json::parse(stored.body);
    const auto addresses = keystore::KeystoreAddresses::fromJson(body);
    const std::string name = json::readText(body, "name", "");
    auto add = [&](const char* currency, std::string recipient) {
      rows.emplace_back(currency, std::move(recipient), name, std::nullopt, now, std::nullopt,
                        stored.body);
    };
    if (type == AddressBookType::ALL || type == AddressBookType::ZOR) {
      add("000000000001", withoutHexPrefix(addresses.getZorId()));
    }
    if (type == AddressBookType::ALL || type == AddressBookType::ETH) {
      add("010000000002", withoutHexPrefix(addresses.getEthereum()));
    }
    if (type == AddressBookType::ALL || type == AddressBookType::BTC) {
      add("020000000003", addresses.getBitcoin(mainNet));
    }
  }
  return rows;
}

}  // namespace

AddressBookController::AddressBookController(AddressBookType type, QObject* parent)
    : QObject(parent), type_(type) {
  connect(&bridge::Session::instance(), &bridge::Session::configurationReset, this,
          &AddressBookController::watch);
}

AddressBookController::~AddressBookController() = default;

void AddressBookController::start() {
  frame::detach(loadOwn(), "address_book_controller: loadOwn");
  watch();
}

QString AddressBookController::selectText(const db::AddressBookData& row) {
  const QString recipient = QString::fromStdString(row.recipient);
  const bool hexChain = row.netCcyId.rfind("00", 0) == 0 || row.netCcyId.rfind("01", 0) == 0;
  return hexChain ? QStringLiteral("0x") + recipient : recipient;
}

QCoro::Task<void> AddressBookController::loadOwn() {
  QPointer<AddressBookController> self(this);
  auto services = db::serviceDb();
  if (!services) co_return;
  const AddressBookType type = type_;
  const bool mainNet = config::network() == Network::MAIN_NET;
  auto read = [services, type, mainNet] {
    return ownRows(services->allKeystoreList().get(), type, mainNet);
  };
  try {
    auto rows = co_await Tasks::run(Lane::Pool, read);
    if (!self) co_return;
    own_ = std::move(rows);
    emit changed();
  } catch (const std::exception& e) {
    // A keystore that cannot be read leaves the section empty.
    logPrint(LogChannel::Main, e.what());
  }
}

void AddressBookController::watch() {
  favoriteStream_ = {};
  recentStream_ = {};
  auto personal = db::personalizeDb();
  if (!personal) return;
  constexpr int64_t kFavorite = 1;
  db::Selectable<db::AddressBookData> favorites = [&] {
    switch (type_) {
      case AddressBookType::ZOR:
        return personal->findZORAddresses(kFavorite);
      case AddressBookType::ETH:
        return personal->findETHAddresses(kFavorite);
      case AddressBookType::BTC:
        return personal->findBTCAddresses(kFavorite);
      case AddressBookType::ALL:
        break;
    }
    return personal->findAddresses(kFavorite);
  }();
  db::Selectable<db::AddressBookData> recent = [&] {
    switch (type_) {
      case AddressBookType::ZOR:
        return personal->allZORAddresses();
      case AddressBookType::ETH:
        return personal->allETHAddresses();
      case AddressBookType::BTC:
        return personal->allBTCAddresses();
      case AddressBookType::ALL:
        break;
    }
    return personal->allAddresses();
  }();
  auto onError = [](const std::exception_ptr& error) {
    logCaughtFailure(LogChannel::Main, "[AddressBook] a watched query", error);
  };
  favoriteStream_ = favorites.watch(
      bridge::guiExecutor(this),
      [this](const std::vector<db::AddressBookData>& rows) {
        favorites_ = rows;
        emit changed();
      },
      onError);
  // The recent list also redraws the picker: a row marked favourite there
  // changes its star at once.
  recentStream_ = recent.watch(
      bridge::guiExecutor(this),
      [this](const std::vector<db::AddressBookData>& rows) {
        recent_ = rows;
        emit changed();
      },
      onError);
}

QCoro::Task<bool> AddressBookController::toggleFavorite(db::AddressBookData row) {
  const int64_t favorite = row.favorite == std::optional<int64_t>(1) ? 0 : 1;
  db::AddressBookChanges changes;
  changes.updateDt = std::chrono::system_clock::now();
  changes.favorite = favorite;
  auto personal = db::personalizeDb();
  auto write = [personal, changed = row.copyWith(changes)] {
    personal->addressBook().replace(changed);
  };
  co_await Tasks::run(Lane::Pool, write);
  co_return favorite == 1;
}

QCoro::Task<bool> AddressBookController::rename(db::AddressBookData row, QString name) {
  if (name.isEmpty()) co_return false;
  db::AddressBookChanges changes;
  changes.updateDt = std::chrono::system_clock::now();
  changes.name = name.toStdString();
  auto personal = db::personalizeDb();
  auto write = [personal, changed = row.copyWith(changes)] {
    personal->addressBook().insertOrUpdate(changed);
  };
  try {
    co_await Tasks::run(Lane::Pool, write);
  } catch (const std::exception& e) {
    logPrint(LogChannel::Main, e.what());
    co_return false;
  }
  co_return true;
}

}  // namespace zw::frame
