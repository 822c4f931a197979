/*
 * Holds the home screen's keystores, coins, balances, exchange ratios and selection. Four watches
 * feed the data: each callback updates its member and emits changed(), on which the views read
 * everything again. refresh() sets none of these members itself; new values enter through the
 * watch callbacks. The selection is separate state with its own signal, selectionChanged.
 */
#include "home/wallet_main_controller.h"

#include <QPointer>
#include <algorithm>

#include "bridge/session.h"
#include "common/log.h"
#include "services/app_updaters.h"
#include "frame/defines/display_currency.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/error_feedback.h"
#include "frame/widget/feedback.h"
#include "services/wallet_data_service.h"

namespace zw::home {

// A reset of the configuration sets up all four watches again, so subscribe() must work when
// called more than once.
WalletMainController::WalletMainController(QObject* parent) : QObject(parent) {
  connect(&bridge::Session::instance(), &bridge::Session::configurationReset, this,
          &WalletMainController::subscribe);
}

WalletMainController::~WalletMainController() = default;

void WalletMainController::subscribe() {
  using services::WalletDataService;
  // The first rows of a new watch are the starting state, not new wallets. Left true on a second
  // subscribe, the flag would make wallets unknown to the old list count as added and start a
  // refresh.
  keystoresHeard_ = false;
  keystoreWatch_ =
      WalletDataService::watchKeystores(this, [this](const std::vector<db::KeystoreData>& rows) {
        // A wallet that comes while the home is up (an import, say) has no
        // balances yet: they are fetched now rather than read as 0 until
        // the next refresh.
        const bool added =
            keystoresHeard_ && std::any_of(rows.begin(), rows.end(), [this](const auto& row) {
              return std::none_of(keystores_.begin(), keystores_.end(), [&row](const auto& known) {
                return known.pubHash == row.pubHash;
              });
            });
        // Replaced only after the comparison above, which needs the old rows. With A known, rows A
        // and B count as an addition; going from A and B back to A does not.
        keystores_ = rows;
        keystoresHeard_ = true;
        emit changed();
        if (added) frame::detach(refresh(), "wallet_main_controller: refresh for a new wallet");
      });
  coinWatch_ =
      WalletDataService::watchShownCoins(this, [this](const std::vector<db::CoinInfoData>& rows) {
        // The unfiltered rows are kept, so a change of filter can work from them without waiting
        // for the watch.
        coinRows_ = rows;
        applyFilter();
        emit changed();
      });
  balanceWatch_ =
      WalletDataService::watchBalances(this, [this](const std::vector<db::BalanceData>& rows) {
        // Rows are merged in: each replaces the entry of its own currency and key hash, and
        // entries not among the rows stay.
        for (const auto& row : rows) {
          balances_.insert_or_assign(coin_text::balanceKey(row.currencyId, row.pubHash), row);
        }
        emit changed();
      });
  ratioWatch_ = WalletDataService::watchExchangeRatios(
      this, [this](const std::vector<db::ExchangeRatioData>& rows) {
        if (!ratios_) ratios_.emplace();
        // Prices in another currency (from a run in another locale) stay
        // out: the cards show the same conversion as the detail.
        for (const auto& row : rows) {
          if (frame::DisplayCurrency::isShown(row)) ratios_->insert_or_assign(row.marketCapId, row);
        }
        emit changed();
      });
}

// Gives nothing both before the first ratio report and when no kept ratio matches the coin's id.
// The caller gets a copy, which later reports do not change.
std::optional<db::ExchangeRatioData> WalletMainController::exchangeRatioOf(
    const data::CoinServiceInfo& coin) const {
  if (!ratios_) return std::nullopt;
  const auto found = ratios_->find(coin.marketCapId.value_or(""));
  if (found == ratios_->end()) return std::nullopt;
  return found->second;
}

// Builds coins_ anew in the order of the rows. It emits nothing, so the caller must emit changed()
// afterwards.
void WalletMainController::applyFilter() {
  coins_.clear();
  for (const auto& row : coinRows_) {
    // The symbol must match exactly: with "ETH" set, only rows whose network symbol is "ETH" pass.
    // With no filter, every row does.
    if (filter_ && row.networkSymbol != *filter_) continue;
    try {
      coins_.push_back(coin_text::coinOf(row));
    } catch (const std::exception&) {
      // A damaged coin row costs its card, not the list.
      logCaughtFailure(LogChannel::Main, "coin row " + row.currencyId + " does not read: ");
    }
  }
}

void WalletMainController::setNetworkSymbolFilter(std::optional<std::string> filter) {
  // Choosing the same filter again costs neither a redraw nor a fetch.
  if (filter == filter_) return;
  filter_ = std::move(filter);
  applyFilter();
  emit changed();
  frame::detach(refresh(), "wallet_main_controller: refresh");
}

QCoro::Task<void> WalletMainController::refresh(bool reportFailure) {
  // The controller can be destroyed during the wait below. self is therefore tested before the
  // members are read, and after a failure without a living controller the error is only logged.
  QPointer<WalletMainController> self(this);
  try {
    const net::BalanceMap stored = co_await services::refreshData();
    if (self && reportFailure &&
        services::missesAskedBalance(stored, keystores_, coinRows_)) {
      // The balance step keeps what a node failed with to itself: the
      // person hears that the refresh did not bring every balance.
      frame::Feedback::instance().showError(frame::tr_("error_network"), std::chrono::seconds(2));
    }
  } catch (...) {
    if (self && reportFailure) {
      frame::showFailure("refreshData", std::current_exception(), std::chrono::seconds(2));
    } else {
      logCaughtFailure(LogChannel::Main, "refreshData failed: ");
    }
  }
}

// An empty b equals nothing. Priority and body count as well as the hash, so a keystore whose body
// changed is treated as another one, and tapping it selects it instead of clearing the selection.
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
  // Both halves are set before the signal, because its listeners read the keystore and the coin
  // together.
  selectedKeystore_ = keystore;
  selectedCoin_ = coin;
  emit selectionChanged();
}

// Emits even when nothing was selected, so listeners must cope with a repeated empty selection.
void WalletMainController::clearSelection() {
  selectedKeystore_.reset();
  selectedCoin_.reset();
  emit selectionChanged();
}

}  // namespace zw::home
