#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/coin_service_info.h"
#include "database/personalize_db.h"
#include "keystore/keystore.h"
#include "screen/wallet/sheets/fee_options.h"
#include "screen/wallet/sheets/send_rules.h"
#include "wallet/transaction/calc_result.h"

namespace zw::sheets {

// What the summary sheet shows before the password is asked.
struct SendSummary {
  QString fromAddress;
  QString toAddress;
  QString value;  // exact decimal text in the coin's decimals
  QString symbol;
  QString fee;  // exact decimal text of the network coin
  QString feeSymbol;
};

// The sheets the send process opens on its way: the summary (closing it in
// any way goes on) and the password (nothing: the send ends). The send
// sheet opens the real ones; tests answer in their place.
class SendSheetPorts {
 public:
  virtual ~SendSheetPorts() = default;
  virtual QCoro::Task<void> showSummary(SendSummary summary) = 0;
  virtual QCoro::Task<std::optional<std::string>> askPassword() = 0;
};

// The state and the flows of the send sheet: the keystores and balances
// (read once), the fee options, the recipient and the amount with the rule
// that enables sending, and the send itself (summary, password, signing and
// sending in the core, the outcome). It never shows a sheet itself: its
// ports do.
class SendController : public QObject {
  Q_OBJECT

 public:
  SendController(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                 keystore::Keystore keystore, std::string recipient, double value,
                 std::shared_ptr<SendSheetPorts> ports, QObject* parent = nullptr);

  static constexpr std::chrono::milliseconds kCloseAfterSend{2000};

  // The opening: keystores, balances, then the fee options, under a
  // progress overlay. No option closes the sheet (closeRequested with the
  // translated "wallet_send_service_unavailable").
  QCoro::Task<void> start();
  // The fee refresh: the whole opening again for the selected keystore.
  QCoro::Task<void> refresh();
  // The account choice: keystores and balances again, the fees kept.
  QCoro::Task<void> selectKeystore(int index);
  void selectFee(int index);
  void setRecipientText(const QString& text);
  void setAmountText(const QString& text);
  // A scanned or picked text: a share link of `walletWebHost` fills the
  // recipient and the amount; an address of the coin's chain (for Ethereum
  // also behind "ethereum:") fills the recipient. Anything else shows
  // "can_not_use" and changes nothing. False then.
  bool applyScan(const QString& text, const QString& walletWebHost);
  // Send-all (developer mode, ZOR only): the balance less the fee of a ZOR
  // transfer, with nine fraction digits; nothing when that is not positive.
  QCoro::Task<void> sendAll();
  // The send: summary, password, signing and sending. Ends with an error
  // toast, or with the hash shown and closeRequested(hash) 2 s later.
  QCoro::Task<void> sendProcess();

  bool isNetworkCoin() const;
  bool checkSend() const;
  SendRules::Recipient recipientState() const;
  // The translation key of the recipient field's error, or empty.
  QString recipientErrorKey() const;
  bool isBusy() const { return busy_; }

  const data::CoinServiceInfo& coin() const { return coin_; }
  const data::CoinServiceInfo& networkCoin() const { return networkCoin_; }
  const std::vector<keystore::Keystore>& keystores() const { return keystores_; }
  const keystore::Keystore& selectedKeystore() const { return selected_; }
  int selectedKeystoreIndex() const;
  const db::BalanceData& networkBalance() const { return networkBalance_; }
  const db::BalanceData& coinBalance() const { return coinBalance_; }
  const FeeOptions& fees() const { return fees_; }
  const std::optional<FeeEstimateInfo>& selectedFee() const { return selectedFee_; }
  const QString& recipientText() const { return recipientText_; }
  const QString& amountText() const { return amountText_; }
  // The address line of a keystore on the coin's chain.
  QString addressOf(const keystore::Keystore& keystore) const;

  // The amount field's first text: "#,##0.#########" of `value`.
  static QString initialAmountText(double value);

 signals:
  void changed();
  // Fields the program filled (send-all): the view shows the new texts.
  void fieldsFilled();
  void closeRequested(std::optional<QString> result);

 private:
  QCoro::Task<bool> prepare();

  data::CoinServiceInfo networkCoin_;
  data::CoinServiceInfo coin_;
  keystore::Keystore given_;
  keystore::Keystore selected_;
  std::shared_ptr<SendSheetPorts> ports_;
  std::vector<keystore::Keystore> keystores_;
  db::BalanceData networkBalance_;
  db::BalanceData coinBalance_;
  FeeOptions fees_;
  std::optional<FeeEstimateInfo> selectedFee_;
  QString recipientText_;
  QString amountText_;
  bool busy_ = false;
};

}  // namespace zw::sheets
