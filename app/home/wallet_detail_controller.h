#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/log.h"
#include "common/secure_memory.h"
#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "database/services_records.h"
#include "keystore/keystore.h"
#include "services/subscription.h"

class QWidget;

namespace zw::home {

// One coin of one wallet: its balance, price and (for the coin detail) its
// newest 100 history rows, kept current by watched queries; the texts the
// detail shows; and the refresh of that coin's balance and history, which
// only starts the updaters (their rows come back through the watches).
// GUI thread.
class WalletDetailController : public QObject {
  Q_OBJECT

 public:
  static constexpr int64_t kHistoryLimit = 100;

  // Where the history stands while it has no row to show. Until an explorer
  // has answered once, an empty list says nothing about the wallet: a
  // person who reads "no transactions" while the explorer is slow looks for
  // a payment that is there.
  enum class HistoryState { Loading, Failed, Answered };

  // A link of the detail's link row.
  struct Link {
    enum class Kind { TokenPanel, Homepage, DApp, Explorer };
    Kind kind;
    QString label;
  };

  // Throws when the keystore row's body is not a keystore. Logs the view's
  // key ("init key : ").
  WalletDetailController(db::KeystoreData keystoreData, data::CoinServiceInfo coin,
                         bool withHistory, QObject* parent = nullptr);
  ~WalletDetailController() override;

  // What tells one detail from another: the coin's currency id, "-" and the
  // keystore's public-key hash.
  QString viewKey() const;
  // The switch the detail's lines are written under: the Bitcoin tools'
  // for a Bitcoin coin (its detail is the Bitcoin detail), else the
  // application's.
  LogChannel logChannel() const;
  // One line under logChannel().
  void log(std::string_view text) const;

  // Subscribes (again after every configuration reset).
  void subscribe();
  // Starts the balance and the history update of this coin and returns
  // without waiting for them.
  void update();
  // The same update when the person asks for it: when the wallet's balance
  // of this coin does not come back (no node answered), an error says so;
  // the balance shown stays.
  QCoro::Task<void> refresh();
  // Whether the wallet created or owns the coin's token contract (asked of
  // a zorvane node once); false for a coin without a contract.
  QCoro::Task<void> checkGrant();
  // The wallet's Bitcoin key in Wallet Import Format for the network in
  // use, derived from the keystore on its lane. The password is wiped
  // whatever comes of it; a wrong one throws the keystore's error.
  QCoro::Task<SecretBuffer> bitcoinKey(SecretBuffer password) const;

  const db::KeystoreData& keystoreData() const { return keystoreData_; }
  const keystore::Keystore& keystore() const { return keystore_; }
  const data::CoinServiceInfo& coin() const { return coin_; }
  const std::optional<db::BalanceData>& balance() const { return balance_; }
  const std::optional<db::ExchangeRatioData>& exchangeRatio() const { return ratio_; }
  const std::vector<db::HistoryData>& histories() const { return histories_; }
  bool historyArrived() const { return historyArrived_; }
  HistoryState historyState() const { return historyState_; }
  bool isGranted() const { return granted_; }

  QString balanceText() const;
  QStringList infoRows() const;
  // Empty without a balance or a price row.
  QString fiatValueText() const;
  // "1 ZOR ≒ 12.345 KRW"; empty without a price row.
  QString priceLine() const;
  QString alias() const;
  QString address() const;
  // The time of the price, for the narrow page's header.
  QString priceTimeText() const;
  // In the order of the link row; the token-panel link only when granted
  // and `withTokenPanel`.
  std::vector<Link> links(bool withTokenPanel = true) const;
  // What a tap on a link of the view `from` does (log, browser, explorer).
  void openLink(Link::Kind kind, const QWidget* from) const;

 signals:
  void balanceChanged();
  void historyChanged();
  void historyStateChanged();
  void grantChanged();

 private:
  std::vector<db::CoinInfoData> coinRows() const;
  // The history update with its state kept: once an explorer has answered
  // and no row shows yet, the rows are read again so that an empty list is
  // known to be empty (the watch may bring what was written a moment later,
  // and brings nothing when nothing was written). Answers whether every explorer
  // answered; throws what the update throws.
  QCoro::Task<bool> loadHistories();
  void setHistoryState(HistoryState state);

  db::KeystoreData keystoreData_;
  data::CoinServiceInfo coin_;
  keystore::Keystore keystore_;
  bool withHistory_;
  std::optional<db::BalanceData> balance_;
  std::optional<db::ExchangeRatioData> ratio_;
  std::vector<db::HistoryData> histories_;
  bool historyArrived_ = false;
  HistoryState historyState_ = HistoryState::Loading;
  bool granted_ = false;
  // Last: they end before what their callbacks touch.
  services::Subscription balanceWatch_;
  services::Subscription ratioWatch_;
  services::Subscription historyWatch_;
};

}  // namespace zw::home
