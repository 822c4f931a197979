#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/secure_memory.h"
#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "keystore/keystore.h"
#include "sheets/send_rules.h"
#include "wallet/transaction/calc_result.h"
#include "wallet/transaction/fee_options.h"

class QWidget;

namespace zw::sheets {

// What the summary sheet shows before the password is asked: every figure
// exact, as it will be signed.
struct SendSummary {
  QString fromAddress;
  QString toAddress;
  QString value;  // exact decimal text in the coin's decimals
  QString symbol;
  QString fee;  // exact decimal text of the network coin
  QString feeSymbol;
  // A chain's own coin: the amount and the fee together, in its symbol.
  std::optional<QString> total;
  // The fee is the most the transfer can cost: the chain charges for the
  // gas it uses, which may be less than the limit (Ethereum).
  bool feeAtMost = false;
};

// The sheets the send process opens on its way: the summary (only its
// confirmation goes on; closing it in any other way ends the send with
// nothing signed) and the password (nothing: the send ends). The send sheet
// opens the real ones; tests answer in their place.
class SendSheetPorts {
 public:
  virtual ~SendSheetPorts() = default;
  // True when the person confirmed the summary.
  virtual QCoro::Task<bool> showSummary(SendSummary summary) = 0;
  virtual QCoro::Task<std::optional<SecretBuffer>> askPassword() = 0;
};

// The state and the flows of the send sheet: the keystores and balances
// (read once), the fee options, the recipient and the amount with the rule
// that enables sending, and the send itself (summary, password, signing and
// sending in the core, the outcome). It never shows a sheet itself: its
// ports do.
class SendController : public QObject {
  Q_OBJECT

 public:
  // `amountText` is the amount field's first text (initialAmountText).
  SendController(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                 keystore::Keystore keystore, std::string recipient, QString amountText,
                 std::shared_ptr<SendSheetPorts> ports, QObject* parent = nullptr);

  // The opening: keystores, balances, then the fee options, under a
  // progress overlay. No option closes the sheet (closeRequested with the
  // translated "wallet_send_service_unavailable"). Until the options are
  // in, none is selected and sending is off; a failure leaves it so.
  QCoro::Task<void> start();
  // The fee refresh: the whole opening again for the selected keystore, and
  // the transfer as entered priced anew.
  QCoro::Task<void> refresh();
  // The account choice: keystores and balances again, the fees kept.
  QCoro::Task<void> selectKeystore(int index);
  void selectFee(int index);
  // The recipient field's text, as it shows after an edit it took. It ends
  // a refusal even when the text is the one it had: the same address
  // pasted again, clean, is taken.
  void setRecipientText(const QString& text);
  // The recipient field refused an edit (it held characters that draw as
  // nothing): that is what its message says until the next edit.
  void recipientRefused();
  // The amount field's text after each edit it took, in the same way.
  void setAmountText(const QString& text);
  // The same for the amount field.
  void amountRefused();
  // A scanned or picked text: a share link of `walletWebHost` whose
  // recipient is exactly an address of the coin's chain fills the recipient
  // and the amount; exactly such an address (for Ethereum also behind
  // "ethereum:") fills the recipient. Anything else shows "can_not_use" and
  // changes nothing. False then.
  bool applyScan(const QString& text, const QString& walletWebHost);
  // Send-all (developer mode, ZOR only): the balance less the fee of a ZOR
  // transfer, with nine fraction digits; nothing when that is not positive.
  QCoro::Task<void> sendAll();
  // The send: summary, password, signing and sending. Ends with an error
  // toast and the sheet as it was, or with sent(hash): the sheet then
  // shows the outcome until the person closes it.
  QCoro::Task<void> sendProcess();
  // The outcome's actions: the hash to the clipboard (with a toast that
  // says so), or the explorer's page of the transaction on the selected
  // network (false when no browser took it). Nothing before a send.
  void copySentHash();
  bool openSentInExplorer(const QWidget* from);

  bool isNetworkCoin() const;
  bool checkSend() const;
  // The recipient as it is signed: the field's text without the blanks
  // around it.
  QString recipient() const { return recipientText_.trimmed(); }
  SendRules::Recipient recipientState() const;
  SendRules::Amount amountState() const;
  // What a field's line says: what keeps it from being sent, or (a hint)
  // what is still to enter. Empty when nothing.
  struct FieldMessage {
    QString text;
    bool hint = false;
  };
  FieldMessage recipientMessage() const;
  FieldMessage amountMessage() const;
  // How many decimals the coin's amounts may have (18 until a token's own
  // are known).
  unsigned decimals() const { return decimals_; }
  // The gas limit the fee list shows and a send signs with: the gas of the
  // transfer as entered once it has been priced, else the fee step's.
  std::optional<chain::BigInt> gasLimit() const;
  // Whether that gas is the transfer's as entered: priced since the last edit.
  bool pricesEntry() const { return pricedGas_ && pricedGas_->first == entry(); }
  bool isBusy() const { return busy_; }
  // From the password's hand-over until the keystore, the signing and the
  // node have answered: the transaction may be going out, so the sheet that
  // will show its outcome stays.
  bool isSending() const { return sending_; }
  // The transaction hash once the send went out; empty when the node
  // answered no hash.
  const std::optional<QString>& sentHash() const { return sentHash_; }
  // Whether the network left it unsaid if it took the transaction sent: the
  // hash is then the wallet's own.
  bool outcomeUnknown() const { return outcomeUnknown_; }

  const data::CoinServiceInfo& coin() const { return coin_; }
  const data::CoinServiceInfo& networkCoin() const { return networkCoin_; }
  const std::vector<keystore::Keystore>& keystores() const { return keystores_; }
  const keystore::Keystore& selectedKeystore() const { return selected_; }
  int selectedKeystoreIndex() const;
  const db::BalanceData& networkBalance() const { return networkBalance_; }
  const db::BalanceData& coinBalance() const { return coinBalance_; }
  const wallet::FeeOptions& fees() const { return fees_; }
  const std::optional<wallet::FeeEstimateInfo>& selectedFee() const { return selectedFee_; }
  const QString& recipientText() const { return recipientText_; }
  const QString& amountText() const { return amountText_; }
  // The address line of a keystore on the coin's chain.
  QString addressOf(const keystore::Keystore& keystore) const;

  // The amount field's first text: "#,##0.#########" of `value`.
  static QString initialAmountText(double value);
  // The same of an amount a link or a page gave in units of
  // 10^-decimals, with every digit it has.
  static QString initialAmountText(const chain::BigInt& units, unsigned decimals);

 signals:
  void changed();
  // Fields the program filled (send-all): the view shows the new texts.
  void fieldsFilled();
  void closeRequested(std::optional<QString> result);
  // The transaction went out; the hash (empty: unknown) is the sheet's
  // result from now on.
  void sent(const QString& hash);

 private:
  // The recipient's verdict: a refused entry's, else the chain's rule's.
  SendRules::RecipientVerdict recipientVerdict() const;
  QCoro::Task<bool> prepare();
  // The balances and the fee of the selected option against the amount.
  SendRules::Funds funds(const std::optional<chain::BigInt>& gasLimit) const;
  QString messageOf(SendRules::Amount amount) const;
  // The transfer as entered, priced a moment after the last edit so that
  // the fee list shows what a send of it costs.
  void schedulePricing();
  QCoro::Task<void> priceEntry();
  // What a price was worked out for: it holds while these are unchanged.
  struct Entry {
    QString recipient;
    QString amount;
    std::string pubHash;
    bool operator==(const Entry&) const = default;
  };
  Entry entry() const;

  data::CoinServiceInfo networkCoin_;
  data::CoinServiceInfo coin_;
  keystore::Keystore given_;
  keystore::Keystore selected_;
  std::shared_ptr<SendSheetPorts> ports_;
  std::vector<keystore::Keystore> keystores_;
  db::BalanceData networkBalance_;
  db::BalanceData coinBalance_;
  wallet::FeeOptions fees_;
  std::optional<wallet::FeeEstimateInfo> selectedFee_;
  QString recipientText_;
  // The field's last edit was refused (see recipientRefused).
  bool recipientRefused_ = false;
  QString amountText_;
  // The amount field's last edit was refused (see amountRefused).
  bool amountRefused_ = false;
  unsigned decimals_ = 18;
  std::optional<std::pair<Entry, chain::BigInt>> pricedGas_;
  // Counts the openings and refreshes: a price asked in an earlier one is
  // not kept.
  unsigned pricingRound_ = 0;
  QTimer pricing_;
  std::optional<QString> sentHash_;
  bool outcomeUnknown_ = false;
  bool busy_ = false;
  bool sending_ = false;
};

}  // namespace zw::sheets
