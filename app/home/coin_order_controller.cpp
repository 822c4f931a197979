/*
 * Keeps the coins in two ordered lists, selected and unselected, and lets the user rearrange them
 * before anything is stored. load() fills both lists from the wallet data service; taps, single
 * steps and drags then edit them in memory only, and each edit ends with changed(). A drag runs
 * from startDrag(), which records where the entry came from, to a drop or endDrag(), which clears
 * that record. save() turns the position of each entry into its stored priority.
 */
#include "home/coin_order_controller.h"

#include <QPointer>
#include <algorithm>

#include "common/log.h"
#include "home/coin_text.h"
#include "home/wallet_list_controller.h"
#include "keystore/currency_id_ext.h"
#include "services/wallet_data_service.h"

namespace zw::home {
namespace {

// Unselected coins are numbered from here, so selected ones, counted from 0, sort ahead of them as
// long as there are at most 1000. With 2 selected and 2 unselected, the priorities are 0, 1, 1000
// and 1001.
constexpr int64_t kUnselectedStart = 1000;

std::vector<data::CoinServiceInfo> coinsOf(const std::vector<db::CoinInfoData>& rows) {
  std::vector<data::CoinServiceInfo> coins;
  coins.reserve(rows.size());
  for (const auto& row : rows) coins.push_back(coin_text::coinOf(row));
  return coins;
}

const char* nameOf(CoinOrderController::List list) {
  return list == CoinOrderController::List::Selected ? "selected" : "unselected";
}

}  // namespace

CoinOrderController::CoinOrderController(QObject* parent) : QObject(parent) {}

const std::vector<CoinOrderController::Entry>& CoinOrderController::entries(List list) const {
  return list == List::Selected ? selected_ : unselected_;
}

std::vector<CoinOrderController::Entry>& CoinOrderController::mutableEntries(List list) {
  return list == List::Selected ? selected_ : unselected_;
}

// Fixed coins can't be tapped across, dragged or stepped, and no neighbour can step past them.
bool CoinOrderController::isFixed(const data::CoinServiceInfo& coin) {
  const std::string id = coin.currencyId.value_or("");
  return keystore::CurrencyIdExt::isMainZOR(id) || keystore::CurrencyIdExt::isErcZOR(id);
}

QCoro::Task<void> CoinOrderController::load() {
  // The controller may be destroyed while the lists are being fetched, so no member is touched
  // after the wait until this pointer is checked.
  QPointer<CoinOrderController> self(this);
  const auto lists = co_await services::WalletDataService::coinLists();
  if (!self) co_return;
  auto shown = coinsOf(lists.shown);
  auto others = coinsOf(lists.others);
  selected_.clear();
  unselected_.clear();
  // The id counter is not reset on a reload, and both lists share it, so an id names one entry
  // wherever it stands.
  for (auto& coin : shown) selected_.push_back({nextId_++, std::move(coin)});
  for (auto& coin : others) unselected_.push_back({nextId_++, std::move(coin)});
  loaded_ = true;
  logPrint(LogChannel::Main, "selected : " + std::to_string(selected_.size()) +
                                 ", unselected : " + std::to_string(unselected_.size()));
  emit changed();
}

void CoinOrderController::tap(List list, int index) {
  auto& from = mutableEntries(list);
  // Refused during a drag, because moving entries would make the recorded start index point at
  // another coin.
  if (dragging_ || index < 0 || index >= static_cast<int>(from.size())) return;
  if (isFixed(from[index].coin)) return;
  logPrint(LogChannel::Main, std::string("onTap[") + nameOf(list) + "] : " + std::to_string(index));
  auto& to = mutableEntries(list == List::Selected ? List::Unselected : List::Selected);
  to.push_back(std::move(from[index]));
  from.erase(from.begin() + index);
  emit changed();
}

bool CoinOrderController::startDrag(List list, int index) {
  const auto& from = entries(list);
  if (dragging_ || index < 0 || index >= static_cast<int>(from.size())) return false;
  if (isFixed(from[index].coin)) return false;
  logPrint(LogChannel::Main,
           std::string("onDragStart[") + nameOf(list) + "] : " + std::to_string(index));
  startList_ = list;
  startIndex_ = index;
  startId_ = from[index].id;
  dragging_ = true;
  emit changed();
  return true;
}

// The moved entry ends up at the index the target had. In A B C D, dropping A on C (index 2) first
// leaves B C D, then gives B C A D; dropping D on B gives A D B C.
void CoinOrderController::dropOnEntry(List list, int index) {
  const auto& target = entries(list);
  // A fixed coin gives up its place to no one: the entry goes to the end of the list instead.
  if (index < 0 || index >= static_cast<int>(target.size()) || isFixed(target[index].coin)) {
    dropOnArea(list);
    return;
  }
  if (!startList_ || target[index].id == *startId_) {
    logPrint(LogChannel::Main,
             std::string("onDragEnd[") + nameOf(list) + "] not moved : " + std::to_string(index));
    clearDrag();
    emit changed();
    return;
  }
  auto& from = mutableEntries(*startList_);
  Entry moving = std::move(from[*startIndex_]);
  from.erase(from.begin() + *startIndex_);
  auto& to = mutableEntries(list);
  to.insert(to.begin() + std::min<size_t>(static_cast<size_t>(index), to.size()),
            std::move(moving));
  clearDrag();
  emit changed();
}

void CoinOrderController::dropOnArea(List list) {
  if (startList_) {
    logPrint(LogChannel::Main, std::string(nameOf(list)) + " area new ordering : [" +
                                   std::string(nameOf(*startList_)) + "]");
    auto& from = mutableEntries(*startList_);
    // Taken out before the append, since both lists may be the same one; the entry then moves to
    // its end.
    Entry moving = std::move(from[*startIndex_]);
    from.erase(from.begin() + *startIndex_);
    mutableEntries(list).push_back(std::move(moving));
  }
  clearDrag();
  emit changed();
}

void CoinOrderController::endDrag() {
  // After a drop the record is already cleared, so a late call emits nothing.
  if (!dragging_ && !startList_) return;
  clearDrag();
  emit changed();
}

bool CoinOrderController::step(List list, int index, int by) {
  auto& entries = mutableEntries(list);
  const int to = index + by;
  const int size = static_cast<int>(entries.size());
  if (dragging_ || (by != -1 && by != 1) || index < 0 || index >= size || to < 0 || to >= size)
    return false;
  if (isFixed(entries[index].coin) || isFixed(entries[to].coin)) return false;
  logPrint(LogChannel::Main, std::string("onStep[") + nameOf(list) +
                                 "] : " + std::to_string(index) + " -> " + std::to_string(to));
  std::swap(entries[index], entries[to]);
  emit changed();
  return true;
}

void CoinOrderController::clearDrag() {
  startList_.reset();
  startIndex_.reset();
  startId_.reset();
  dragging_ = false;
}

QCoro::Task<void> CoinOrderController::save() {
  std::vector<db::CoinInfoData> rows;
  int64_t priority = 0;
  for (const auto& entry : selected_) rows.push_back(coin_text::rowOf(entry.coin, priority++));
  priority = kUnselectedStart;
  for (const auto& entry : unselected_) rows.push_back(coin_text::rowOf(entry.coin, priority++));
  // The rows are complete before the first wait, and no member is read after it.
  co_await services::WalletDataService::storeCoins(std::move(rows));
  // The home keeps its expanded card by position: in the new order that
  // position holds another coin, which would open in its place.
  co_await services::WalletDataService::setInstantValue(WalletListController::kSelectedKey,
                                                        std::nullopt);
}

}  // namespace zw::home
