/*
 * Holds the state of one send sheet and runs it from loading to the sent transaction. start()
 * reads keystores and balances through prepare() and then asks for fee options; sendProcess()
 * prices the amount, shows the summary, asks for the password, and signs and sends. Database, node
 * and keystore work runs on worker lanes with copied values, and after each wait a QPointer tells
 * whether the controller still exists. `busy_` and the chosen fee gate sending through
 * checkSend(), and each change of state is announced with changed.
 */
#include "screen/wallet/sheets/send_controller.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "bridge/tasks.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "database/db_config.h"
#include "defines/decimal_pattern.h"
#include "defines/translations.h"
#include "keystore/keystore_error.h"
#include "screen/wallet/sheets/chain_address.h"
#include "screen/wallet/sheets/send_error_key.h"
#include "screen/wallet/sheets/share_data.h"
#include "screen/wallet/sheets/stored_keystores.h"
#include "wallet/transaction/raw_transaction_util.h"
#include "wallet/transaction/send_request.h"
#include "wallet/transaction/value_converter.h"
#include "widget/feedback.h"

namespace zw::sheets {
namespace {

using frame::Feedback;
using frame::tr_;
using std::chrono::milliseconds;

constexpr milliseconds kShortToast{500};
constexpr milliseconds kToast{1000};

// Used for a pair with no stored row, and for both balances until the first read.
db::BalanceData zeroBalance(const std::string& pubHash, const std::string& currencyId) {
  return db::BalanceData(pubHash, currencyId, 0.0, 0.0, 0.0, 0.0, "");
}

// What one read on the worker brings back, so that the controller's fields are replaced together
// after the wait.
struct Loaded {
  std::vector<keystore::Keystore> keystores;
  std::optional<keystore::Keystore> selected;
  db::BalanceData networkBalance;
  db::BalanceData coinBalance;
};

// What a send is priced at: the coin's decimals, the amount in its units and
// the core's calculation.
struct Priced {
  Priced(unsigned decimals, chain::BigInt units, wallet::CalcResult calc)
      : decimals(decimals), units(std::move(units)), calc(std::move(calc)) {}
  unsigned decimals;
  chain::BigInt units;
  wallet::CalcResult calc;
};

QString failureText(const std::exception_ptr& error) { return tr_(sendErrorKey(error)); }

}  // namespace

// Members are initialized in the order the class declares them, not the order written here.
// `given_` has to be declared before `selected_`, which moves the keystore away, and the balances
// after `selected_` and the coins, whose ids they read.
SendController::SendController(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                               keystore::Keystore keystore, std::string recipient, double value,
                               std::shared_ptr<SendSheetPorts> ports, QObject* parent)
    : QObject(parent),
      networkCoin_(std::move(networkCoin)),
      coin_(std::move(coin)),
      given_(keystore),
      selected_(std::move(keystore)),
      ports_(std::move(ports)),
      networkBalance_(zeroBalance(selected_.pubHash, networkCoin_.currencyId.value_or(""))),
      coinBalance_(zeroBalance(selected_.pubHash, coin_.currencyId.value_or(""))),
      recipientText_(QString::fromStdString(recipient)),
      amountText_(initialAmountText(value)) {}

// Writes the amount in the nine-digit pattern that sendProcess() uses to read it back.
QString SendController::initialAmountText(double value) {
  return frame::DecimalPattern::current(9).formatDouble(value);
}

// The ids must match and also be one of the three listed. Two coins without an id compare equal as
// empty strings but still give false.
bool SendController::isNetworkCoin() const {
  const std::string id = coin_.currencyId.value_or("");
  return id == networkCoin_.currencyId.value_or("") &&
         (id == "000000000001" || id == "010000000002" || id == "020000000003");
}

SendRules::Recipient SendController::recipientState() const {
  return SendRules::checkRecipient(coin_.currencyId.value_or(""), recipientText_);
}

// Only an Invalid recipient has an error text; any other state that is not Valid keeps sending off
// without showing one.
QString SendController::recipientErrorKey() const {
  return recipientState() == SendRules::Recipient::Invalid
             ? QStringLiteral("wallet_send_recipient_address_error")
             : QString();
}

// The amount is not judged here. It is parsed when sendProcess() prices the transaction, and a
// failure there ends in a toast.
bool SendController::checkSend() const {
  return selectedFee_.has_value() && recipientState() == SendRules::Recipient::Valid && !busy_;
}

// Finds the first row with the same public-key hash; -1 when the list is empty or does not hold
// the selected keystore.
int SendController::selectedKeystoreIndex() const {
  for (size_t i = 0; i < keystores_.size(); ++i) {
    if (keystores_[i].pubHash == selected_.pubHash) return static_cast<int>(i);
  }
  return -1;
}

// The address depends on the sheet's coin as well as on the keystore.
QString SendController::addressOf(const keystore::Keystore& keystore) const {
  return QString::fromStdString(chainAddress(coin_.currencyId.value_or(""), keystore));
}

// Ignores an index outside the options, including the -1 of an empty box. The option's copy and
// its index are set together: checkSend() and sendProcess() use the copy, the fee box the index.
void SendController::selectFee(int index) {
  if (index < 0 || index >= static_cast<int>(fees_.options.size())) return;
  selectedFee_ = fees_.options[static_cast<size_t>(index)];
  fees_.selected = static_cast<size_t>(index);
  emit changed();
}

void SendController::setRecipientText(const QString& text) {
  // Unchanged text emits nothing, which spares a redraw.
  if (text == recipientText_) return;
  recipientText_ = text;
  emit changed();
}

void SendController::setAmountText(const QString& text) {
  if (text == amountText_) return;
  amountText_ = text;
  emit changed();
}

// Returns false when the controller was deleted during the read; a failed read throws to the
// caller. The lambda captures only strings, not `this`, because the read can outlast the
// controller.
QCoro::Task<bool> SendController::prepare() {
  QPointer<SendController> self(this);
  const std::string pubHash = selected_.pubHash;
  const std::string networkId = networkCoin_.currencyId.value_or("");
  const std::string coinId = coin_.currencyId.value_or("");
  auto read = [pubHash, networkId, coinId] {
    Loaded loaded;
    loaded.keystores = storedKeystores();
    for (const keystore::Keystore& k : loaded.keystores) {
      if (k.pubHash == pubHash) loaded.selected = k;
    }
    const auto personal = db::personalizeDb();
    loaded.networkBalance = personal->findBalanceByPubHashWithCurrencyId(pubHash, networkId)
                                .getSingleOrNull()
                                .value_or(zeroBalance(pubHash, networkId));
    loaded.coinBalance = personal->findBalanceByPubHashWithCurrencyId(pubHash, coinId)
                             .getSingleOrNull()
                             .value_or(zeroBalance(pubHash, coinId));
    return loaded;
  };
  Loaded loaded = co_await bridge::Tasks::run(bridge::Lane::Pool, read);
  if (!self) co_return false;
  logPrint(LogChannel::Main, "update keystore list : " + std::to_string(loaded.keystores.size()));
  keystores_ = std::move(loaded.keystores);
  // The stored row replaces the selected keystore only when one with the same hash was found;
  // otherwise the present one stays.
  if (loaded.selected) selected_ = std::move(*loaded.selected);
  networkBalance_ = std::move(loaded.networkBalance);
  coinBalance_ = std::move(loaded.coinBalance);
  logPrint(LogChannel::Main, "prepared");
  emit changed();
  co_return true;
}

// Loads the keystores and balances first and the fee options second. Failures are kept in a
// variable and reported after the inner block, when the progress display has ended. The sheet is
// asked to close when no fee option came back, but stays open after an exception.
QCoro::Task<void> SendController::start() {
  QPointer<SendController> self(this);
  busy_ = true;
  std::exception_ptr failure;
  bool noOption = false;
  {
    frame::ProgressScope progress(tr_("now_loading"));
    try {
      if (!co_await prepare()) co_return;
      progress.update(tr_("wallet_send_calc_estimated_fee"));
      const data::CoinServiceInfo coin = coin_;
      const keystore::Keystore opened = given_;
      const std::string stationUrl = gasStationUrl();
      auto fee = [coin, opened, stationUrl] {
        const std::string id = coin.currencyId.value_or("");
        // Ids that start with neither "00" nor "01" get empty options, which leads to the closing
        // branch below.
        if (!id.starts_with("00") && !id.starts_with("01")) return FeeOptions();
        return takeRecommendFee(wallet::WalletContext::fromConfiguration(), coin, opened,
                                stationUrl);
      };
      FeeOptions fees = co_await bridge::Tasks::run(bridge::Lane::Pool, fee);
      if (!self) co_return;
      fees_ = std::move(fees);
      // The former choice is dropped before the recommended one is taken. Without a recommended
      // index inside the list, no fee is chosen and checkSend() stays false.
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
    // said in words, and the sheet stays with the send button off.
    Feedback::instance().showError(
        tr_("wallet_send_service_unavailable") + QLatin1Char('\n') + failureText(failure), kToast);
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

// Repeats the whole loading: balances are read anew, and a successful estimate replaces the chosen
// fee with the recommended one.
QCoro::Task<void> SendController::refresh() { co_await start(); }

QCoro::Task<void> SendController::selectKeystore(int index) {
  if (index < 0 || index >= static_cast<int>(keystores_.size())) co_return;
  // Set before prepare(), which takes the hash it looks up from `selected_`.
  selected_ = keystores_[static_cast<size_t>(index)];
  QPointer<SendController> self(this);
  try {
    co_await prepare();
  } catch (...) {
    if (self) Feedback::instance().showError(failureText(std::current_exception()), kToast);
  }
  if (self) logPrint(LogChannel::Main, "set selected keystore");
}

// Accepts a share link, which fills recipient and amount, or a bare address of the coin's own
// kind, which fills only the recipient. A link that cannot be read is logged and gives false
// without a toast; text that matches nothing gives false with one.
bool SendController::applyScan(const QString& text, const QString& walletWebHost) {
  const std::string id = coin_.currencyId.value_or("");
  if (ShareData::isShareLink(text, walletWebHost)) {
    try {
      const ShareData link = ShareData::fromUri(QUrl(text));
      const unsigned decimals = wallet::ValueConverter::kDefaultDecimals;
      recipientText_ = QStringLiteral("0x") + QString::fromStdString(link.t());
      amountText_ = frame::DecimalPattern::current(3).formatUnits(link.value(), decimals);
      emit fieldsFilled();
      emit changed();
      return true;
    } catch (const ShareDataError& error) {
      logPrint(LogChannel::Main, std::string("[applyScan] ") + error.what());
      return false;
    }
  }
  // The prefix is optional and the hex digits have a group of their own, so the recipient gets
  // exactly one "0x" whether or not the scanned text had it. Coins with "00" ids take 20 digits,
  // those with "01" ids 40, also after "ethereum:".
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
  // The fields are refilled first, then the rest of the sheet is redrawn.
  emit fieldsFilled();
  emit changed();
  return true;
}

// Fills the amount with the balance less the transfer fee; it sends nothing itself. A balance that
// cannot be read ends in a toast, and one that does not exceed the fee leaves the field as it is.
QCoro::Task<void> SendController::sendAll() {
  QPointer<SendController> self(this);
  const std::string account = selected_.getZorId();
  auto balanceOf = [account] {
    const auto reply =
        wallet::WalletContext::fromConfiguration().anyZorWeb3Service()->zor().getBalance(account);
    const std::optional<chain::BigInt> units = reply.tryQuantity();
    if (!units) throw std::runtime_error("can not read the balance.");
    return *units;
  };
  chain::BigInt balance;
  try {
    frame::ProgressScope progress(tr_("now_loading"));
    balance = co_await bridge::Tasks::run(bridge::Lane::Pool, balanceOf);
  } catch (...) {
    if (self) Feedback::instance().showError(failureText(std::current_exception()), kToast);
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
  // Pads to ten digits so that at least one stands before the separator: 995100000 becomes
  // 0995100000 and is shown as 0.995100000 where the separator is a point.
  if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
  const frame::DecimalFormat format = frame::DecimalPattern::current(9).format();
  amountText_ = QString::fromStdString(digits.substr(0, digits.size() - 9)) +
                format.decimalSeparator + QString::fromStdString(digits.substr(digits.size() - 9));
  emit fieldsFilled();
  emit changed();
}

// Each early end after `busy_` is set goes through done(), which frees the sheet again and does
// nothing once the controller is gone. There is no wait between the check and setting `busy_`, so
// a second click cannot slip in between. The check also guarantees that the chosen fee read below
// has a value.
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

  // Copied before the first wait, so that pricing, the request and signing work with the same
  // values even if the sheet's state changes meanwhile.
  const data::CoinServiceInfo coin = coin_;
  const keystore::Keystore keystore = selected_;
  const std::string recipient = recipientText_.toStdString();
  const frame::DecimalFormat format = frame::DecimalPattern::current(9).format();
  const QString amountText = amountText_;
  chain::BigInt gasPrice;
  try {
    gasPrice = wallet::ValueConverter::doubleToBigInt(selectedFee_->feeValue);
  } catch (...) {
    Feedback::instance().showError(failureText(std::current_exception()), kToast);
    done();
    co_return;
  }

  // Pricing asks the node (a token's decimals, its gas): on a worker.
  auto price = [coin, keystore, recipient, amountText, format]() -> Priced {
    const wallet::WalletContext context = wallet::WalletContext::fromConfiguration();
    // The decimals come first because the amount text is turned into units with them: with 6
    // decimals, 1.5 is 1,500,000 units.
    const unsigned decimals = wallet::RawTransactionUtil::amountDecimals(context, coin);
    chain::BigInt units = SendRules::amountUnits(amountText, decimals, format);
    const std::string id = coin.currencyId.value_or("");
    wallet::CalcResult calc =
        id.starts_with("00")
            ? wallet::RawTransactionUtil::calcZorGas(context, coin, recipient, units)
            : wallet::RawTransactionUtil::calcEthGas(context, coin, keystore, recipient, units);
    return Priced(decimals, std::move(units), std::move(calc));
  };
  std::optional<Priced> priced;
  {
    frame::ProgressScope progress(tr_("wallet_send_calc_estimated_fee"));
    try {
      priced.emplace(co_await bridge::Tasks::run(bridge::Lane::Pool, price));
    } catch (...) {
      if (self) {
        Feedback::instance().showError(tr_("wallet_send_transaction_error") + QLatin1Char('\n') +
                                           failureText(std::current_exception()),
                                       kToast);
      }
      done();
      co_return;
    }
  }
  if (!self) co_return;

  SendSummary summary;
  summary.fromAddress = addressOf(keystore);
  summary.toAddress = recipientText_;
  summary.value = QString::fromStdString(
      wallet::ValueConverter::toDecimalString(priced->units, priced->decimals));
  summary.symbol = QString::fromStdString(coin.dappSymbol.value_or(""));
  // The fee is the gas limit times the gas price: 49,000 gas at 100,000,000,000 is
  // 4,900,000,000,000,000. The coin's own decimals are left out here, since they belong to the
  // amount and not to the fee.
  summary.fee = QString::fromStdString(
      wallet::ValueConverter::toDecimalString(priced->calc.gasLimit * gasPrice));
  summary.feeSymbol = QString::fromStdString(coin.dappType.value_or(""));
  // This copy keeps the ports alive through both dialogs, even if the controller is deleted while
  // one is open.
  std::shared_ptr<SendSheetPorts> ports = ports_;
  co_await ports->showSummary(summary);
  if (!self) co_return;
  logPrint(LogChannel::Main, "gasPrice : " + gasPrice.str());
  logPrint(LogChannel::Main, "calculation : " + priced->calc.toJson().dump());

  std::optional<std::string> password = co_await ports->askPassword();
  // A dismissed prompt and an empty password are treated alike: nothing is sent, and the sheet
  // becomes usable again.
  if (!self || !password || password->empty()) {
    if (password) secureWipe(*password);
    if (self) {
      Feedback::instance().showError(tr_("wallet_send_input_password_is_empty"), kToast);
    }
    done();
    co_return;
  }

  const wallet::SendRequest request =
      wallet::SendRequest::fromCalculation(coin, priced->calc, recipient, gasPrice);
  // Shared, so that copying the lambda on its way to the worker copies a pointer and not the
  // password.
  auto secret = std::make_shared<std::string>(std::move(*password));
  secureWipe(*password);
  // The key never leaves the core: it opens the keystore with the password,
  // signs, sends and wipes.
  auto send = [request, keystore, secret] {
    const WipeOnExit wipe(*secret);
    return wallet::RawTransactionUtil::sendTransaction(wallet::WalletContext::fromConfiguration(),
                                                       request, keystore, *secret);
  };
  std::string hash;
  // Kept for later, so that the toast comes after the progress display has ended and after the
  // check that the controller still exists.
  std::exception_ptr failure;
  bool wrongPassword = false;
  {
    frame::ProgressScope progress(tr_("wallet_send_input_password_check"));
    try {
      hash = co_await bridge::Tasks::run(bridge::Lane::Keystore, send);
    } catch (const keystore::KeystoreError& error) {
      wrongPassword = error.kind() == keystore::KeystoreError::Kind::WrongPassword;
      failure = std::current_exception();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (!self) co_return;
  // A wrong password has its own message and is not logged; the sheet stays open for another try.
  if (wrongPassword) {
    Feedback::instance().showError(tr_("wallet_send_input_password_check_error"), kToast);
    done();
    co_return;
  }
  if (failure) {
    // Rethrown only to get at the message for the log.
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      logPrint(LogChannel::Main, std::string("[sendProcess] ") + error.what());
    }
    Feedback::instance().showError(
        tr_("wallet_send_transaction_error") + QLatin1Char('\n') + failureText(failure), kToast);
    done();
    co_return;
  }
  const QString result = QString::fromStdString(hash);
  // Sent, but the node's answer was no hash: said so, never an empty toast.
  Feedback::instance().showSuccess(result.isEmpty() ? tr_("wallet_send_hash_unknown") : result,
                                   kCloseAfterSend, false);
  // done() is not called after a success, so this path leaves `busy_` set while the toast is up.
  // The timer is bound to the controller and does not fire if the sheet is gone before.
  QTimer::singleShot(kCloseAfterSend, this, [this, result] { emit closeRequested(result); });
}

}  // namespace zw::sheets
