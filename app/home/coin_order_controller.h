#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <optional>
#include <vector>

#include "data/coin_service_info.h"

namespace zw::home {

// The coin order editor's state: the shown and the hidden coins, each in
// order, and the coin being dragged. Moves change only this state; save()
// renumbers every coin in one batch (shown 0, 1, ...; hidden 1000, 1001,
// ...). The native ZOR coin and the ZOR token on Ethereum are fixed: they
// are neither moved nor a drop target. GUI thread.
class CoinOrderController : public QObject {
  Q_OBJECT

 public:
  enum class List { Selected, Unselected };

  // One coin of a list; `id` tells apart two entries of equal coins.
  struct Entry {
    int id;
    data::CoinServiceInfo coin;
  };

  explicit CoinOrderController(QObject* parent = nullptr);

  // Reads both lists once, on a worker.
  QCoro::Task<void> load();
  bool loaded() const { return loaded_; }
  const std::vector<Entry>& entries(List list) const;
  bool isDragging() const { return dragging_; }
  static bool isFixed(const data::CoinServiceInfo& coin);

  // A tap moves a coin to the end of the other list.
  void tap(List list, int index);
  // False (and nothing recorded) for a fixed coin or while a drag runs.
  bool startDrag(List list, int index);
  // Dropped on the coin at `index` of `list`: the dragged coin takes that
  // place (removed first, then inserted). A fixed coin counts as the free
  // area of its list; the coin itself moves nothing.
  void dropOnEntry(List list, int index);
  // Dropped on the free area of `list`: the coin goes to its end.
  void dropOnArea(List list);
  // The drag ended without a drop, or after one.
  void endDrag();
  // The keyboard's move: the coin at `index` of `list` trades places with
  // its neighbour `by` (-1 above, +1 below). Nothing for a fixed coin, for
  // a fixed neighbour (whose place a drag cannot take either), past either
  // end of the list or while a drag runs. True when it moved.
  bool step(List list, int index, int by);

  // Writes the order (a failure is rethrown).
  QCoro::Task<void> save();

 signals:
  void changed();

 private:
  std::vector<Entry>& mutableEntries(List list);
  void clearDrag();

  std::vector<Entry> selected_;
  std::vector<Entry> unselected_;
  bool loaded_ = false;
  bool dragging_ = false;
  std::optional<List> startList_;
  std::optional<int> startIndex_;
  std::optional<int> startId_;
  int nextId_ = 0;
};

}  // namespace zw::home
