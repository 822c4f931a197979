#include "sheets/send_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include "bridge/error_key.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "frame/defines/address_input.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/defines/web_page_launch.h"
#include "frame/widget/close_hold.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "keystore/chain_address.h"
#include "keystore/keystore_error.h"
#include "services/send_service.h"
#include "sheets/share_data.h"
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
// How long the entry must rest before the fee list asks what it costs: a
// price per keystroke would only keep the node busy.
constexpr milliseconds kPricingPause{300};

QString chainName(const std::string& chain) {
  if (chain == "00") return tr_("chain_name_zorvane");
  if (chain == "01") return tr_("chain_name_ethereum");
  return tr_("chain_name_bitcoin");
}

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
      amountText_(std::move(amountText)) {
  // A caller's recipient shows as the field shows anything entered: after
  // its "0x", exactly as given, or not at all.
  const frame::AddressInput::Result given =
      frame::AddressInput::fromText(QString::fromStdString(recipient));
  recipientText_ = given.shown.text;
  recipientRefused_ = given.refused;
  pricing_.setSingleShot(true);
  pricing_.setInterval(kPricingPause);
  connect(&pricing_, &QTimer::timeout, this,
          [this] { frame::detach(priceEntry(), "send_controller: priceEntry"); });
}

QString SendController::initialAmountText(double value) {
  return frame::DecimalPattern::current(9).formatDouble(value);
}

QString SendController::initialAmountText(const chain::BigInt& units, unsigned decimals) {
  return frame::DecimalPattern::exactUnits(units, decimals);
}

bool SendController::isNetworkCoin() const {
  const std::string id = coin_.currencyId.value_or("");
  return id == networkCoin_.currencyId.value_or("") &&
         (id == wallet::RawTransactionUtil::kZorCoinId ||
          id == wallet::RawTransactionUtil::kEtherCoinId || id == "020000000003");
}

SendRules::RecipientVerdict SendController::recipientVerdict() const {
  if (recipientRefused_) return {SendRules::Recipient::Hidden, 0, 0, ""};
  return SendRules::checkRecipient(coin_.currencyId.value_or(""), recipient());
}

SendRules::Recipient SendController::recipientState() const { return recipientVerdict().kind; }

SendController::FieldMessage SendController::recipientMessage() const {
  const std::string id = coin_.currencyId.value_or("");
  const SendRules::RecipientVerdict verdict = recipientVerdict();
  const QString expected = QString::number(verdict.expected);
  // Grouped as every other number the wallet shows: a paste of a hundred
  // thousand digits reads "100,000".
  const QString count =
      frame::DecimalPattern::current(0).formatUnits(chain::BigInt(verdict.digits), 0);
  switch (verdict.kind) {
    case SendRules::Recipient::Valid:
      return {};
    case SendRules::Recipient::Empty:
      return {tr_("wallet_send_recipient_empty", {{"digits", expected}}), true};
    case SendRules::Recipient::TooShort:
      return {tr_("wallet_send_recipient_too_short", {{"count", count}, {"digits", expected}}),
              true};
    case SendRules::Recipient::TooLong:
      return {tr_("wallet_send_recipient_too_long", {{"count", count}, {"digits", expected}})};
    case SendRules::Recipient::OtherChain:
      if (verdict.otherChain == "02") {
        return {tr_("wallet_send_recipient_other_chain", {{"chain", chainName(verdict.otherChain)},
                                                          {"own", chainName(id.substr(0, 2))}})};
      }
      // How it is written is all the text tells: an address copied from the
      // other chain and two of this chain's run together read alike.
      return {
          tr_("wallet_send_recipient_other_chain_digits", {{"chain", chainName(verdict.otherChain)},
                                                           {"count", count},
                                                           {"own", chainName(id.substr(0, 2))},
                                                           {"digits", expected}})};
    case SendRules::Recipient::Link:
      return {tr_("wallet_send_recipient_link", {{"digits", expected}})};
    case SendRules::Recipient::NotAddress:
      return {tr_("wallet_send_recipient_not_address", {{"digits", expected}})};
    case SendRules::Recipient::BadChecksum:
      return {tr_("wallet_send_recipient_checksum")};
    case SendRules::Recipient::Hidden:
      return {tr_("wallet_send_recipient_hidden")};
    case SendRules::Recipient::Unsupported:
      return {tr_("wallet_send_recipient_address_error")};
  }
  return {};
}

std::optional<chain::BigInt> SendController::gasLimit() const {
  if (pricesEntry()) return pricedGas_->second;
  return fees_.gasLimit;
}

SendController::Entry SendController::entry() const {
  return {recipient(), amountText_, selected_.pubHash};
}

SendRules::Funds SendController::funds(const std::optional<chain::BigInt>& gasLimit) const {
  SendRules::Funds funds;
  funds.networkCoin = isNetworkCoin();
  funds.coinBalance = SendRules::balanceUnits(coinBalance_.balance.value_or(0.0));
  funds.networkBalance = SendRules::balanceUnits(networkBalance_.balance.value_or(0.0));
  funds.decimals = decimals_;
  if (selectedFee_ && gasLimit) funds.fee = selectedFee_->feeUnits(*gasLimit);
  return funds;
}

SendRules::Amount SendController::amountState() const {
  return SendRules::checkAmount(amountText_, frame::DecimalPattern::current(9).format(),
                                funds(gasLimit()));
}

SendController::FieldMessage SendController::amountMessage() const {
  if (amountRefused_) return {tr_("wallet_send_amount_refused")};
  const SendRules::Amount amount = amountState();
  // Nothing typed yet is a hint, not a fault.
  return {messageOf(amount),
          amount == SendRules::Amount::Empty || amount == SendRules::Amount::Zero};
}

QString SendController::messageOf(SendRules::Amount amount) const {
  const frame::DecimalFormat format = frame::DecimalPattern::current(9).format();
  const QString decimal(format.decimalSeparator);
  const QString group(format.groupSeparator);
  const QString example = QStringLiteral("1") + group + QStringLiteral("000") + decimal + u'5';
  switch (amount) {
    case SendRules::Amount::Empty:
      return tr_("wallet_send_amount_empty");
    case SendRules::Amount::NotPlain:
      switch (SendRules::readAmount(amountText_, format).form) {
        case SendRules::AmountForm::Negative:
          return tr_("wallet_send_amount_negative");
        case SendRules::AmountForm::Exponent:
          return tr_("wallet_send_amount_exponent");
        case SendRules::AmountForm::Hexadecimal:
          return tr_("wallet_send_amount_hexadecimal");
        case SendRules::AmountForm::Grouping:
          return tr_("wallet_send_amount_grouping",
                     {{"group", group}, {"example", example}, {"decimal", decimal}});
        case SendRules::AmountForm::ManyPoints:
          return tr_("wallet_send_amount_many_points", {{"decimal", decimal}});
        case SendRules::AmountForm::Hidden:
          return tr_("wallet_send_amount_hidden");
        case SendRules::AmountForm::OtherCharacters:
        case SendRules::AmountForm::Empty:
        case SendRules::AmountForm::Plain:
          break;
      }
      return tr_("wallet_send_amount_characters",
                 {{"decimal", decimal}, {"group", group}, {"example", example}});
    case SendRules::Amount::TooPrecise:
      return tr_("wallet_send_amount_too_precise", {{"decimals", QString::number(decimals_)}});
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

bool SendController::checkSend() const {
  return selectedFee_.has_value() && recipientState() == SendRules::Recipient::Valid &&
         amountState() == SendRules::Amount::Valid && !amountRefused_ && !busy_ && !sentHash_;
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
  recipientText_ = text;
  recipientRefused_ = false;
  schedulePricing();
  emit changed();
}

void SendController::recipientRefused() {
  recipientRefused_ = true;
  emit changed();
}

void SendController::amountRefused() {
  amountRefused_ = true;
  emit changed();
}

void SendController::setAmountText(const QString& text) {
  amountText_ = text;
  amountRefused_ = false;
  schedulePricing();
  emit changed();
}

void SendController::schedulePricing() { pricing_.start(); }

QCoro::Task<void> SendController::priceEntry() {
  const Entry asked = entry();
  if (recipientState() != SendRules::Recipient::Valid || !fees_.gasLimit) co_return;
  const frame::DecimalFormat format = frame::DecimalPattern::current(9).format();
  if (!SendRules::amountUnits(asked.amount, decimals_, format)) co_return;
  if (pricedGas_ && pricedGas_->first == asked) co_return;
  QPointer<SendController> self(this);
  const unsigned round = pricingRound_;
  const QString amountText = asked.amount;
  const SendService::AmountUnits amountUnits = [amountText, format](unsigned decimals) {
    return SendRules::amountUnits(amountText, decimals, format);
  };
  std::optional<SendService::Priced> priced;
  try {
    priced.emplace(
        co_await SendService::price(coin_, selected_, asked.recipient.toStdString(), amountUnits));
  } catch (...) {
    // The list keeps the fee step's figure; a send prices again and says
    // what failed.
    if (self) logCaughtFailure(LogChannel::Main, "[priceEntry] ");
    co_return;
  }
  if (!self || !priced->calc || self->entry() != asked || pricingRound_ != round) co_return;
  pricedGas_.emplace(asked, priced->calc->gasLimit);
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
  // Whatever was chosen before belongs to fees that may no longer hold; so
  // does the transfer's gas, which the chain's state decides (a token's
  // recipient that came to hold some costs less): a refresh prices the
  // entry anew, and a price asked before it counts for nothing.
  fees_ = wallet::FeeOptions();
  selectedFee_.reset();
  pricedGas_.reset();
  ++pricingRound_;
  emit changed();
  std::exception_ptr failure;
  bool noOption = false;
  {
    // The sheet's own preparation: it leaves the sheet's close, its backdrop
    // and Esc to the person (the sheet keeps its actions off while busy), and
    // goes with the sheet, while a hung service may hold the request on.
    frame::ProgressScope progress(tr_("now_loading"), false);
    progress.endWith(this);
    try {
      if (!co_await prepare()) co_return;
      progress.update(tr_("wallet_send_calc_estimated_fee"));
      wallet::FeeOptions fees = co_await SendService::fees(coin_, given_);
      if (!self) co_return;
      const unsigned decimals = co_await SendService::decimals(coin_);
      if (!self) co_return;
      decimals_ = decimals;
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
  if (failure && bridge::errorKey(failure) == "not_supported") {
    // A token of a kind this wallet does not sign (or one the coin list gives
    // no contract): no later try can send it, so the sheet does not ask for
    // one.
    Feedback::instance().showError(tr_("wallet_send_coin_not_sent"), kToast);
    emit closeRequested(tr_("wallet_send_service_unavailable"));
    co_return;
  }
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
    // Bitcoin has no fee option at all, so "try again later" alone would
    // send the person back to a wait that never ends: the reason goes
    // under it. The sheet's answer stays the one text its callers know.
    const bool bitcoin = coin_.currencyId.value_or("").starts_with("02");
    Feedback::instance().showError(
        bitcoin ? text + QLatin1Char('\n') + tr_("wallet_send_bitcoin_not_sent") : text,
        kShortToast);
    emit closeRequested(text);
    co_return;
  }
  Feedback::instance().showSuccess(tr_("load_complete"), kShortToast);
  logPrint(LogChannel::Main, "update selected keystore");
  schedulePricing();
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
  if (!self) co_return;
  logPrint(LogChannel::Main, "set selected keystore");
  schedulePricing();
}

bool SendController::applyScan(const QString& text, const QString& walletWebHost) {
  const std::string id = coin_.currencyId.value_or("");
  const auto exact = [&id](const QString& address) {
    return SendRules::checkRecipient(id, address).kind == SendRules::Recipient::Valid;
  };
  const auto refuse = [] {
    Feedback::instance().showError(tr_("can_not_use"), kShortToast);
    return false;
  };
  if (ShareData::isShareLink(text, walletWebHost)) {
    // Read as an opened link is: a field named twice, or an amount that is
    // no number, fills nothing rather than one of them or 0.
    const ShareData::Fields link = ShareData::readFields(QUrl(text));
    if (!link.wid || !link.t || link.repeatedRecipient || link.unreadableAmount()) {
      return refuse();
    }
    // A recipient padded or cut to an address's length is another address;
    // blanks around it are no part of it either.
    const QString t = QString::fromStdString(*link.t);
    const QString given = t.startsWith(u"0x") ? t : QStringLiteral("0x") + t;
    if (given != given.trimmed() || !exact(given)) return refuse();
    recipientText_ = frame::AddressInput::fromText(given).shown.text;
    // Every digit of the link's amount: a rounded one would be sent. A link
    // without one leaves the amount, as a bare address does.
    if (const auto amount = link.amount()) {
      amountText_ = initialAmountText(*amount, wallet::ValueConverter::kDefaultDecimals);
    }
  } else {
    // Blanks around a code are no part of it, as around a pasted address;
    // anything else is. ("\z": "$" would also end before a last line break.)
    const QString code = text.trimmed();
    static const QRegularExpression zor(QStringLiteral("^(0x)?([0-9A-Fa-f]{20})\\z"));
    static const QRegularExpression eth(QStringLiteral("^(ethereum:)?((0x)?([0-9A-Fa-f]{40}))\\z"));
    QRegularExpressionMatch match;
    QString address;
    if (id.starts_with("00") && (match = zor.match(code)).hasMatch()) {
      address = QStringLiteral("0x") + match.captured(2);
    } else if (id.starts_with("01") && (match = eth.match(code)).hasMatch()) {
      address = QStringLiteral("0x") + match.captured(4);
    }
    // A mixed-case address whose capitals do not match is no address either.
    if (address.isEmpty() || !exact(address)) return refuse();
    recipientText_ = address;
  }
  recipientRefused_ = false;
  schedulePricing();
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
    progress.endWith(this);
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
  return coin_.currencyId.value_or("").starts_with("01")
             ? frame::launchEthScanWithTxHash(from, hash)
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
    // Not yet the send: as the opening's, this progress leaves the sheet to
    // be closed and goes with it.
    frame::ProgressScope progress(tr_("wallet_send_calc_estimated_fee"), false);
    progress.endWith(this);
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
  // The node's word on the token's decimals is the latest.
  decimals_ = priced->decimals;
  if (!priced->units || !priced->calc) {
    // A token with fewer decimals than typed: rounding would send another amount.
    Feedback::instance().showError(
        tr_("wallet_send_amount_too_precise", {{"decimals", QString::number(priced->decimals)}}),
        kToast);
    done();
    co_return;
  }
  // From here the fee list shows this transfer's gas: the list, the summary
  // and the signed transaction carry one figure.
  pricedGas_.emplace(Entry{QString::fromStdString(recipient), amountText, keystore.pubHash},
                     priced->calc->gasLimit);
  emit changed();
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
  summary.feeAtMost = coin_.currencyId.value_or("").starts_with("01");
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
    // Closing the password sheet is how a person leaves the send: nothing
    // failed, and nothing is said.
    done();
    co_return;
  }

  const wallet::SendRequest request =
      wallet::SendRequest::fromCalculation(coin, *priced->calc, recipient, *gasPrice);
  auto secret = std::make_shared<SecretBuffer>(std::move(*password));
  // The unlock overlay gives way to the sending one once the keystore has
  // opened; the worker says so through the GUI thread, and only while this
  // send's overlay is still up.
  auto overlay = std::make_shared<frame::ProgressScope>(tr_("wallet_send_input_password_check"));
  const std::weak_ptr<frame::ProgressScope> watched = overlay;
  const std::function<void()> unlocked = [watched] {
    if (const auto scope = watched.lock()) scope->update(tr_("wallet_send_transaction"));
  };
  // The key never leaves the core: it opens the keystore with the password,
  // signs, sends and wipes.
  std::string hash;
  std::exception_ptr failure;
  bool wrongPassword = false;
  sending_ = true;
  std::optional<frame::CloseHold> held(std::in_place, tr_("wallet_send_close_held"));
  try {
    hash = co_await SendService::send(request, keystore, secret, unlocked);
  } catch (const keystore::KeystoreError& error) {
    wrongPassword = error.kind() == keystore::KeystoreError::Kind::WrongPassword;
    failure = std::current_exception();
  } catch (const wallet::SendOutcomeUnknown& error) {
    // It may have gone: said as such with its hash, in the outcome that
    // replaces the form, so that nothing invites the same send again.
    hash = error.hash();
    outcomeUnknown_ = true;
  } catch (...) {
    failure = std::current_exception();
  }
  held.reset();
  overlay.reset();
  if (!self) co_return;
  sending_ = false;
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
