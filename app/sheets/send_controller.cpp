#include "sheets/send_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include "common/log.h"
#include "common/secure_memory.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/feedback.h"
#include "keystore/keystore_error.h"
#include "keystore/chain_address.h"
#include "sheets/share_data.h"
#include "services/send_service.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/transaction/send_request.h"
#include "wallet/transaction/value_converter.h"

namespace zw::sheets {
namespace {

using frame::Feedback;
using frame::tr_;
using std::chrono::milliseconds;

constexpr milliseconds kShortToast{500};
constexpr milliseconds kToast{1000};

using services::SendService;

db::BalanceData zeroBalance(const std::string& pubHash, const std::string& currencyId) {
  return db::BalanceData(pubHash, currencyId, 0.0, 0.0, 0.0, 0.0, "");
}


}  // namespace

SendController::SendController(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                               keystore::Keystore keystore, std::string recipient,
                               QString amountText, std::shared_ptr<SendSheetPorts> ports,
                               QObject* parent)
    : QObject(parent),
      networkCoin_(std::move(networkCoin)),
      coin_(std::move(coin)),
      given_(keystore),
      selected_(std::move(keystore)),
      ports_(std::move(ports)),
      networkBalance_(zeroBalance(selected_.pubHash, networkCoin_.currencyId.value_or(""))),
      coinBalance_(zeroBalance(selected_.pubHash, coin_.currencyId.value_or(""))),
      recipientText_(QString::fromStdString(recipient)),
      amountText_(std::move(amountText)) {}

QString SendController::initialAmountText(double value) {
  return frame::DecimalPattern::current(9).formatDouble(value);
}

QString SendController::initialAmountText(const chain::BigInt& units, unsigned decimals) {
  return frame::DecimalPattern::exactUnits(units, decimals);
}

bool SendController::isNetworkCoin() const {
  const std::string id = coin_.currencyId.value_or("");
  return id == networkCoin_.currencyId.value_or("") &&
         (id == "000000000001" || id == "010000000002" || id == "020000000003");
}

SendRules::Recipient SendController::recipientState() const {
  return SendRules::checkRecipient(coin_.currencyId.value_or(""), recipient());
}

SendRules::Funds SendController::funds(const std::optional<chain::BigInt>& gasLimit) const {
  SendRules::Funds funds;
  funds.networkCoin = isNetworkCoin();
  funds.coinBalance = SendRules::balanceUnits(coinBalance_.balance.value_or(0.0));
  funds.networkBalance = SendRules::balanceUnits(networkBalance_.balance.value_or(0.0));
  if (selectedFee_ && gasLimit) funds.fee = selectedFee_->feeUnits(*gasLimit);
  return funds;
}

SendRules::Amount SendController::amountState() const {
  return SendRules::checkAmount(amountText_, frame::DecimalPattern::current(9).format(),
                                funds(fees_.gasLimit));
}

QString SendController::amountMessage() const { return messageOf(amountState()); }

QString SendController::messageOf(SendRules::Amount amount) const {
  switch (amount) {
    case SendRules::Amount::Empty:
      return tr_("wallet_send_amount_empty");
    case SendRules::Amount::Unreadable:
      return tr_("wallet_send_amount_error");
    case SendRules::Amount::Zero:
      return tr_("wallet_send_amount_zero");
    case SendRules::Amount::ExceedsBalance:
      return isNetworkCoin() ? tr_("wallet_send_amount_and_fee_exceed_balance")
                             : tr_("wallet_send_amount_exceeds_balance");
    case SendRules::Amount::FeeExceedsBalance:
      return tr_("wallet_send_fee_exceeds_balance",
                 {{"symbol", QString::fromStdString(networkCoin_.dappSymbol.value_or(""))}});
    case SendRules::Amount::Valid:
      break;
  }
  return QString();
}

QString SendController::recipientErrorKey() const {
  return recipientState() == SendRules::Recipient::Invalid
             ? QStringLiteral("wallet_send_recipient_address_error")
             : QString();
}

bool SendController::checkSend() const {
  return selectedFee_.has_value() && recipientState() == SendRules::Recipient::Valid &&
         amountState() == SendRules::Amount::Valid && !busy_ && !sentHash_;
}

int SendController::selectedKeystoreIndex() const {
  for (size_t i = 0; i < keystores_.size(); ++i) {
    if (keystores_[i].pubHash == selected_.pubHash) return static_cast<int>(i);
  }
  return -1;
}

QString SendController::addressOf(const keystore::Keystore& keystore) const {
  return QString::fromStdString(
      zw::keystore::chainAddress(coin_.currencyId.value_or(""), keystore));
}

void SendController::selectFee(int index) {
  if (index < 0 || index >= static_cast<int>(fees_.options.size())) return;
  selectedFee_ = fees_.options[static_cast<size_t>(index)];
  fees_.selected = static_cast<size_t>(index);
  emit changed();
}

void SendController::setRecipientText(const QString& text) {
  if (text == recipientText_) return;
  recipientText_ = text;
  emit changed();
}

void SendController::setAmountText(const QString& text) {
  if (text == amountText_) return;
  amountText_ = text;
  emit changed();
}

QCoro::Task<bool> SendController::prepare() {
  QPointer<SendController> self(this);
  const std::string pubHash = selected_.pubHash;
  const std::string networkId = networkCoin_.currencyId.value_or("");
  const std::string coinId = coin_.currencyId.value_or("");
  SendService::Account loaded = co_await SendService::account(pubHash, networkId, coinId);
  if (!self) co_return false;
  logPrint(LogChannel::Main, "update keystore list : " + std::to_string(loaded.keystores.size()));
  keystores_ = std::move(loaded.keystores);
  if (loaded.selected) selected_ = std::move(*loaded.selected);
  networkBalance_ = std::move(loaded.networkBalance);
  coinBalance_ = std::move(loaded.coinBalance);
  logPrint(LogChannel::Main, "prepared");
  emit changed();
  co_return true;
}

QCoro::Task<void> SendController::start() {
  QPointer<SendController> self(this);
  busy_ = true;
  // Whatever was chosen before belongs to fees that may no longer hold.
  fees_ = wallet::FeeOptions();
  selectedFee_.reset();
  emit changed();
  std::exception_ptr failure;
  bool noOption = false;
  {
    frame::ProgressScope progress(tr_("now_loading"));
    try {
      if (!co_await prepare()) co_return;
      progress.update(tr_("wallet_send_calc_estimated_fee"));
      wallet::FeeOptions fees = co_await SendService::fees(coin_, given_);
      if (!self) co_return;
      fees_ = std::move(fees);
      selectedFee_.reset();
      if (fees_.selected && *fees_.selected < fees_.options.size()) {
        selectedFee_ = fees_.options[*fees_.selected];
      }
      noOption = fees_.options.empty();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (!self) co_return;
  busy_ = false;
  if (failure) {
    // Loading failed (a node or the oracle unreachable, a refused estimate):
    // said in words, and the sheet stays with no fee chosen, so sending
    // stays off until a refresh brings fees again.
    Feedback::instance().showError(
        tr_("wallet_send_service_unavailable") + QLatin1Char('\n') + frame::errorText(failure),
        kToast);
    emit changed();
    co_return;
  }
  if (noOption) {
    const QString text = tr_("wallet_send_service_unavailable");
    Feedback::instance().showError(text, kShortToast);
    emit closeRequested(text);
    co_return;
  }
  Feedback::instance().showSuccess(tr_("load_complete"), kShortToast);
  logPrint(LogChannel::Main, "update selected keystore");
  emit changed();
}

QCoro::Task<void> SendController::refresh() { co_await start(); }

QCoro::Task<void> SendController::selectKeystore(int index) {
  if (index < 0 || index >= static_cast<int>(keystores_.size())) co_return;
  selected_ = keystores_[static_cast<size_t>(index)];
  QPointer<SendController> self(this);
  try {
    co_await prepare();
  } catch (...) {
    if (self) Feedback::instance().showError(frame::errorText(std::current_exception()), kToast);
  }
  if (self) logPrint(LogChannel::Main, "set selected keystore");
}

bool SendController::applyScan(const QString& text, const QString& walletWebHost) {
  const std::string id = coin_.currencyId.value_or("");
  if (ShareData::isShareLink(text, walletWebHost)) {
    try {
      const ShareData link = ShareData::fromUri(QUrl(text));
      recipientText_ = QStringLiteral("0x") + QString::fromStdString(link.t());
      // Every digit of the link's amount: a rounded one would be sent.
      amountText_ = initialAmountText(link.value(), wallet::ValueConverter::kDefaultDecimals);
      emit fieldsFilled();
      emit changed();
      return true;
    } catch (const ShareDataError&) {
      logCaughtFailure(LogChannel::Main, "[applyScan] ");
      return false;
    }
  }
  static const QRegularExpression zor(QStringLiteral("^(0x)?([0-9A-Fa-f]{20})$"));
  static const QRegularExpression eth(QStringLiteral("^(ethereum:)?((0x)?([0-9A-Fa-f]{40}))$"));
  QRegularExpressionMatch match;
  if (id.starts_with("00") && (match = zor.match(text)).hasMatch()) {
    recipientText_ = QStringLiteral("0x") + match.captured(2);
  } else if (id.starts_with("01") && (match = eth.match(text)).hasMatch()) {
    recipientText_ = QStringLiteral("0x") + match.captured(4);
  } else {
    Feedback::instance().showError(tr_("can_not_use"), kShortToast, false);
    return false;
  }
  emit fieldsFilled();
  emit changed();
  return true;
}

QCoro::Task<void> SendController::sendAll() {
  QPointer<SendController> self(this);
  const std::string account = selected_.getZorId();
  chain::BigInt balance;
  try {
    frame::ProgressScope progress(tr_("now_loading"));
    balance = co_await SendService::zorBalance(account);
  } catch (...) {
    if (self) Feedback::instance().showError(frame::errorText(std::current_exception()), kToast);
    co_return;
  }
  if (!self) co_return;
  // The fee of a ZOR transfer: 49,000 gas at 100 GHUG.
  const chain::BigInt fee =
      chain::BigInt(wallet::RawTransactionUtil::kZorCoinGasLimit) * 100 * 1000000000;
  const chain::BigInt rest = balance - fee;
  if (rest <= 0) co_return;
  // Nine fraction digits, as many as the amount field takes.
  const chain::BigInt nano = rest / chain::BigInt(1000000000);
  std::string digits = nano.str();
  if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
  const frame::DecimalFormat format = frame::DecimalPattern::current(9).format();
  amountText_ = QString::fromStdString(digits.substr(0, digits.size() - 9)) +
                format.decimalSeparator + QString::fromStdString(digits.substr(digits.size() - 9));
  emit fieldsFilled();
  emit changed();
}

void SendController::copySentHash() {
  if (!sentHash_ || sentHash_->isEmpty()) return;
  QGuiApplication::clipboard()->setText(*sentHash_);
  Feedback::instance().showToast(tr_("copied_to_clipboard"), kToast);
}

bool SendController::openSentInExplorer(const QWidget* from) {
  if (!sentHash_ || sentHash_->isEmpty()) return false;
  const std::string hash = sentHash_->toStdString();
  return coin_.currencyId.value_or("").starts_with("01") ? frame::launchEthScanWithTxHash(from, hash)
                                                         : frame::launchZorScanWithTxHash(from, hash);
}

QCoro::Task<void> SendController::sendProcess() {
  if (!checkSend()) co_return;
  QPointer<SendController> self(this);
  busy_ = true;
  emit changed();
  const auto done = [self] {
    if (!self) return;
    self->busy_ = false;
    emit self->changed();
  };

  const data::CoinServiceInfo coin = coin_;
  const keystore::Keystore keystore = selected_;
  const std::string recipient = this->recipient().toStdString();
  const frame::DecimalFormat format = frame::DecimalPattern::current(9).format();
  const QString amountText = amountText_;
  const std::optional<chain::BigInt> gasPrice = selectedFee_->gasPriceUnits();
  if (!gasPrice) {
    Feedback::instance().showError(tr_("wallet_send_service_unavailable"), kToast);
    done();
    co_return;
  }

  // Pricing asks the node (a token's decimals, its gas): on a worker.
  const SendService::AmountUnits amountUnits = [amountText, format](unsigned decimals) {
    return SendRules::amountUnits(amountText, decimals, format);
  };
  std::optional<SendService::Priced> priced;
  {
    frame::ProgressScope progress(tr_("wallet_send_calc_estimated_fee"));
    try {
      priced.emplace(co_await SendService::price(coin, keystore, recipient, amountUnits));
    } catch (...) {
      if (self) {
        Feedback::instance().showError(tr_("wallet_send_transaction_error") + QLatin1Char('\n') +
                                           frame::errorText(std::current_exception()),
                                       kToast);
      }
      done();
      co_return;
    }
  }
  if (!self) co_return;
  if (!priced->units || !priced->calc) {
    // A token with fewer decimals than typed: rounding would send another amount.
    Feedback::instance().showError(
        tr_("wallet_send_amount_too_precise", {{"decimals", QString::number(priced->decimals)}}),
        kToast);
    done();
    co_return;
  }
  const chain::BigInt fee = priced->calc->gasLimit * *gasPrice;
  // The fee of this very transfer (a token's gas depends on it) against the
  // balances once more.
  const SendRules::Amount amount =
      SendRules::checkAmount(amountText, format, funds(priced->calc->gasLimit));
  if (amount != SendRules::Amount::Valid) {
    Feedback::instance().showError(messageOf(amount), kToast);
    done();
    co_return;
  }

  constexpr unsigned kCoinUnits = wallet::ValueConverter::kDefaultDecimals;
  SendSummary summary;
  summary.fromAddress = addressOf(keystore);
  summary.toAddress = QString::fromStdString(recipient);
  summary.value = frame::DecimalPattern::exactUnits(*priced->units, priced->decimals);
  summary.symbol = QString::fromStdString(coin.dappSymbol.value_or(""));
  summary.fee = frame::DecimalPattern::exactUnits(fee, kCoinUnits);
  summary.feeSymbol = QString::fromStdString(coin.dappType.value_or(""));
  if (isNetworkCoin() && priced->decimals == kCoinUnits) {
    summary.total = frame::DecimalPattern::exactUnits(*priced->units + fee, kCoinUnits);
  }
  std::shared_ptr<SendSheetPorts> ports = ports_;
  const bool confirmed = co_await ports->showSummary(summary);
  if (!self) co_return;
  if (!confirmed) {
    // Closed without its confirmation: nothing is signed, the inputs stay.
    done();
    co_return;
  }
  logPrint(LogChannel::Main, "gasPrice : " + gasPrice->str());
  logPrint(LogChannel::Main, "calculation : " + priced->calc->toJson().dump());

  std::optional<SecretBuffer> password = co_await ports->askPassword();
  if (!self || !password || password->empty()) {
    if (self) {
      Feedback::instance().showError(tr_("wallet_send_input_password_is_empty"), kToast);
    }
    done();
    co_return;
  }

  const wallet::SendRequest request =
      wallet::SendRequest::fromCalculation(coin, *priced->calc, recipient, *gasPrice);
  auto secret = std::make_shared<SecretBuffer>(std::move(*password));
  // The unlock overlay gives way to the sending one once the keystore has
  // opened; the worker says so through the GUI thread, and only while this
  // send's overlay is still up.
  auto overlay =
      std::make_shared<frame::ProgressScope>(tr_("wallet_send_input_password_check"));
  const std::weak_ptr<frame::ProgressScope> watched = overlay;
  const std::function<void()> unlocked = [watched] {
    if (const auto scope = watched.lock()) scope->update(tr_("wallet_send_transaction"));
  };
  // The key never leaves the core: it opens the keystore with the password,
  // signs, sends and wipes.
  std::string hash;
  std::exception_ptr failure;
  bool wrongPassword = false;
  try {
    hash = co_await SendService::send(request, keystore, secret, unlocked);
  } catch (const keystore::KeystoreError& error) {
    wrongPassword = error.kind() == keystore::KeystoreError::Kind::WrongPassword;
    failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  overlay.reset();
  if (!self) co_return;
  if (wrongPassword) {
    Feedback::instance().showError(tr_("wallet_send_input_password_check_error"), kToast);
    done();
    co_return;
  }
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception&) {
      logCaughtFailure(LogChannel::Main, "[sendProcess] ");
    }
    Feedback::instance().showError(
        tr_("wallet_send_transaction_error") + QLatin1Char('\n') + frame::errorText(failure),
        kToast);
    done();
    co_return;
  }
  // Empty when the node took the transaction but answered no hash: the
  // outcome then says the hash is unknown, never the node's text.
  sentHash_ = QString::fromStdString(hash);
  done();
  emit sent(*sentHash_);
}

}  // namespace zw::sheets
