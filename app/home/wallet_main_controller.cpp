#include "home/wallet_main_controller.h"

#include <QPointer>

#include "bridge/error_key.h"
#include "bridge/gui_executor.h"
#include "bridge/session.h"
#include "common/log.h"
#include "database/db_config.h"
#include "frame/defines/app_updaters.h"
#include "frame/defines/display_currency.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "home/coin_text.h"
#include "frame/widget/feedback.h"

namespace zw::home {

WalletMainController::WalletMainController(QObject* parent) : QObject(parent) {
  connect(&bridge::Session::instance(), &bridge::Session::configurationReset, this,
          &WalletMainController::subscribe);
}

WalletMainController::~WalletMainController() = default;

void WalletMainController::subscribe() {
  auto services = db::serviceDb();
  auto personal = db::personalizeDb();
  if (!services || !personal) return;
  const auto executor = bridge::guiExecutor(this);
  keystoreWatch_ = services->allKeystoreList().watch(
      executor, [this](const std::vector<db::KeystoreData>& rows) {
        keystores_ = rows;
        emit changed();
      });
  coinWatch_ = services->selectedCoinInfoList().watch(
      executor, [this](const std::vector<db::CoinInfoData>& rows) {
        coinRows_ = rows;
        applyFilter();
        emit changed();
      });
  balanceWatch_ =
      personal->allBalance().watch(executor, [this](const std::vector<db::BalanceData>& rows) {
        for (const auto& row : rows) {
          balances_.insert_or_assign(coin_text::balanceKey(row.currencyId, row.pubHash), row);
        }
        emit changed();
      });
  ratioWatch_ = services->allExchangeRatio().watch(
      executor, [this](const std::vector<db::ExchangeRatioData>& rows) {
        if (!ratios_) ratios_.emplace();
        // Prices in another currency (from a run in another locale) stay
        // out: the cards show the same conversion as the detail.
        for (const auto& row : rows) {
          if (frame::DisplayCurrency::isShown(row)) ratios_->insert_or_assign(row.marketCapId, row);
        }
        emit changed();
      });
}

std::optional<db::ExchangeRatioData> WalletMainController::exchangeRatioOf(
    const data::CoinServiceInfo& coin) const {
  if (!ratios_) return std::nullopt;
  const auto found = ratios_->find(coin.marketCapId.value_or(""));
  if (found == ratios_->end()) return std::nullopt;
  return found->second;
}

void WalletMainController::applyFilter() {
  coins_.clear();
  for (const auto& row : coinRows_) {
    if (filter_ && row.networkSymbol != *filter_) continue;
    try {
      coins_.push_back(coin_text::coinOf(row));
    } catch (const std::exception& e) {
      // A damaged coin row costs its card, not the list.
      logPrint(LogChannel::Main, "coin row " + row.currencyId + " does not read: " + e.what());
    }
  }
}

void WalletMainController::setNetworkSymbolFilter(std::optional<std::string> filter) {
  if (filter == filter_) return;
  filter_ = std::move(filter);
  applyFilter();
  emit changed();
  frame::detach(refresh(), "wallet_main_controller: refresh");
}

QCoro::Task<void> WalletMainController::refresh(bool reportFailure) {
  QPointer<WalletMainController> self(this);
  try {
    co_await frame::refreshData();
  } catch (...) {
    const auto key = bridge::errorKey(std::current_exception());
    logPrint(LogChannel::Main, "refreshData failed: " + std::string(key));
    if (self && reportFailure) {
      frame::Feedback::instance().showError(frame::tr_(key), std::chrono::seconds(2));
    }
  }
}

bool WalletMainController::sameKeystore(const db::KeystoreData& a,
                                        const std::optional<db::KeystoreData>& b) {
  return b && a.pubHash == b->pubHash && a.priority == b->priority && a.body == b->body;
}

void WalletMainController::toggleSelection(const db::KeystoreData& keystore,
                                           const data::CoinServiceInfo& coin) {
  if (sameKeystore(keystore, selectedKeystore_) && selectedCoin_ == coin) {
    logPrint(LogChannel::Main, "deselect");
    clearSelection();
    return;
  }
  logPrint(LogChannel::Main, "select");
  selectedKeystore_ = keystore;
  selectedCoin_ = coin;
  emit selectionChanged();
}

void WalletMainController::clearSelection() {
  selectedKeystore_.reset();
  selectedCoin_.reset();
  emit selectionChanged();
}

}  // namespace zw::home
