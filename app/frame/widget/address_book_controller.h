#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "database/personalize_records.h"
#include "services/address_book_service.h"

namespace zw::frame {

// Which chain's recipients the send sheet's picker lists; ALL lists every
// chain at once.
enum class AddressBookType { ALL, ZOR, ETH, BTC };

// The state of the recipient picker, without widgets: the wallet's own
// addresses (one per keystore and chain, read once), and the favourite and
// recent recipients of the address book, followed as they change and
// watched again after every configuration reset.
class AddressBookController : public QObject {
  Q_OBJECT

 public:
  explicit AddressBookController(AddressBookType type, QObject* parent = nullptr);
  ~AddressBookController() override;

  // Reads the own addresses and starts watching the address book.
  void start();

  AddressBookType type() const { return type_; }
  const std::vector<db::AddressBookData>& own() const { return own_; }
  // Nothing until the first result of their query.
  const std::optional<std::vector<db::AddressBookData>>& favorites() const { return favorites_; }
  const std::optional<std::vector<db::AddressBookData>>& recent() const { return recent_; }

  // What choosing a row gives: "0x" and the recipient on the zorvane chain
  // and Ethereum (whose rows keep the address without it), the recipient
  // alone on Bitcoin.
  static QString selectText(const db::AddressBookData& row);

  // Marks or unmarks the row as favourite (with a new update time); true
  // when it is a favourite now. Throws what the database throws.
  static QCoro::Task<bool> toggleFavorite(db::AddressBookData row);
  // Stores `name` for the row; false for an empty name or a failed write.
  static QCoro::Task<bool> rename(db::AddressBookData row, QString name);

 signals:
  void changed();

 private:
  QCoro::Task<void> loadOwn();
  void watch();

  AddressBookType type_;
  std::vector<db::AddressBookData> own_;
  std::optional<std::vector<db::AddressBookData>> favorites_;
  std::optional<std::vector<db::AddressBookData>> recent_;
  // Last, so they end before what their callbacks touch.
  services::Subscription favoriteStream_;
  services::Subscription recentStream_;
};

}  // namespace zw::frame
