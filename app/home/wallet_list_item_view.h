#pragma once

#include <QVariantAnimation>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "database/services_records.h"

class QLabel;
class QVBoxLayout;

namespace zw::frame {
class ElidedLabel;
}

namespace zw::home {

class CoinIcon;
class TapArea;

// What one card shows: a coin with the sum of its balances over every
// keystore and that sum's value; expanded, one row per keystore.
struct WalletCardData {
  WalletCardData() = default;
  data::CoinServiceInfo coin;
  std::vector<db::KeystoreData> keystores;
  const std::map<std::string, db::BalanceData>* balances = nullptr;
  std::optional<db::ExchangeRatioData> exchangeRatio;
  bool selected = false;
  int index = 0;
};

// The sums of a card, from its data.
struct WalletCardTotals {
  double totalBalance = 0;
  double price = 0;
  double totalValue = 0;
  static WalletCardTotals of(const WalletCardData& data);
  static double balanceOf(const WalletCardData& data, const std::string& pubHash);
};

// One card of the wallet list. Its texts are set in place on every update,
// so a balance change repaints only the labels that changed. Expanding and
// collapsing animate over 500 ms and reverse from where they stand.
class WalletListItemView : public QWidget {
  Q_OBJECT

 public:
  explicit WalletListItemView(QWidget* parent = nullptr);

  void setData(WalletCardData data);
  const WalletCardData& data() const { return data_; }
  // 0 collapsed .. 1 expanded.
  double expansion() const { return expansion_; }
  QLabel* totalLabel() const { return total_; }
  QLabel* valueLabel() const { return value_; }
  QWidget* keystoreRow(int i) const;
  // The keystore whose details show beside the list in a wide window: its
  // row is marked (none: no row is).
  void setChosenKeystore(std::optional<std::string> pubHash);
  // What takes the focus on this card, in reading order: the card, then the
  // rows of its keystores (while they exist).
  std::vector<QWidget*> focusOrder() const;

 signals:
  void cardTapped(int index, const data::CoinServiceInfo& coin);
  void coinSelected(int index, const db::KeystoreData& keystore, const data::CoinServiceInfo& coin);
  // The keystore rows were made or dropped (focusOrder() changed).
  void rowsChanged();

 private:
  struct KeystoreRow {
    TapArea* area;
    frame::ElidedLabel* name;
    QLabel* balance;
    QLabel* address;
    QLabel* value;
    std::string pubHash;
  };
  void dropRows();
  void rebuildRows();
  void updateTexts();
  void runExpandCheck();
  void applyExpansion(double value);

  WalletCardData data_;
  TapArea* card_;
  QWidget* header_;
  CoinIcon* icon_;
  frame::ElidedLabel* name_;
  QLabel* symbol_;
  QLabel* total_;
  QLabel* value_;
  QLabel* arrow_;
  QWidget* rowsBox_;
  QVBoxLayout* rowsLayout_;
  std::vector<KeystoreRow> rows_;
  std::optional<std::string> chosen_;
  bool rowsBuilt_ = false;
  QVariantAnimation animation_;
  double expansion_ = 0;
  bool configuring_ = false;
};

}  // namespace zw::home
