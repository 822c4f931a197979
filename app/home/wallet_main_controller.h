#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "database/services_records.h"
#include "services/subscription.h"

namespace zw::home {

// The data of the home screen: every keystore, the shown coins after the
// chain filter, the balances and the exchange ratios, kept current by four
// watched queries (subscribed again after every configuration reset), and
// the coin selected in the wide layout. It never waits on the network:
// refresh() starts the node list, coin list and balance updates, and what
// they write comes back through the watches. GUI thread.
class WalletMainController : public QObject {
  Q_OBJECT

 public:
  using BalanceMap = std::map<std::string, db::BalanceData>;
  using RatioMap = std::map<std::string, db::ExchangeRatioData>;

  explicit WalletMainController(QObject* parent = nullptr);
  ~WalletMainController() override;

  // Subscribes; the first results arrive from the event loop.
  void subscribe();

  const std::vector<db::KeystoreData>& keystores() const { return keystores_; }
  // The shown coins whose chain symbol is the filter (all without one), in
  // the coin list's order.
  const std::vector<data::CoinServiceInfo>& coins() const { return coins_; }
  // Rows are kept under their key until a row of the same key replaces
  // them, also after they left the query.
  const BalanceMap& balances() const { return balances_; }
  // Absent until the first exchange-ratio result.
  const std::optional<RatioMap>& exchangeRatios() const { return ratios_; }
  std::optional<db::ExchangeRatioData> exchangeRatioOf(const data::CoinServiceInfo& coin) const;

  const std::optional<std::string>& networkSymbolFilter() const { return filter_; }
  // Applies the filter to the coins at once (a click shows its effect
  // without waiting for the next coin result) and refreshes.
  void setNetworkSymbolFilter(std::optional<std::string> filter);

  // The node list, the coin list and the balances, on a worker. A failure,
  // or a balance a node did not bring, is logged and, when
  // `reportFailure`, shown as an error toast.
  QCoro::Task<void> refresh(bool reportFailure = false);

  // The wide layout's selection: choosing the selected pair again clears it.
  void toggleSelection(const db::KeystoreData& keystore, const data::CoinServiceInfo& coin);
  void clearSelection();
  const std::optional<db::KeystoreData>& selectedKeystore() const { return selectedKeystore_; }
  const std::optional<data::CoinServiceInfo>& selectedCoin() const { return selectedCoin_; }

  // Equal keystore rows as the selection compares them: public-key hash,
  // priority and body.
  static bool sameKeystore(const db::KeystoreData& a, const std::optional<db::KeystoreData>& b);

 signals:
  // Any of the four results changed what the screen shows.
  void changed();
  void selectionChanged();

 private:
  void applyFilter();

  std::vector<db::KeystoreData> keystores_;
  // The first list of a subscription came: later lists may add a wallet.
  bool keystoresHeard_ = false;
  std::vector<db::CoinInfoData> coinRows_;
  std::vector<data::CoinServiceInfo> coins_;
  BalanceMap balances_;
  std::optional<RatioMap> ratios_;
  std::optional<std::string> filter_;
  std::optional<db::KeystoreData> selectedKeystore_;
  std::optional<data::CoinServiceInfo> selectedCoin_;
  // Last: they end before what their callbacks touch.
  services::Subscription keystoreWatch_;
  services::Subscription coinWatch_;
  services::Subscription balanceWatch_;
  services::Subscription ratioWatch_;
};

}  // namespace zw::home
