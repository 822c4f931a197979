#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <functional>
#include <vector>

#include "frame/widget/lifecycle_state.h"
#include "home/coin_order_controller.h"

class QLabel;
class QPushButton;

namespace zw::home {

class CoinIcon;
class WalletCoinOrderEdit;

// One coin of the editor's grids: its icon over its label. A movable cell
// moves to the other grid on a tap and starts a drag when held for 500 ms
// or moved. Tab stops on every cell, which then draws the focus mark: Space
// or Enter does what a tap does, Ctrl (or Alt) with Up or Down moves the
// coin one place within its grid.
class CoinOrderCell : public QWidget {
  Q_OBJECT

 public:
  CoinOrderCell(WalletCoinOrderEdit* editor, CoinOrderController::List list, int index,
                const CoinOrderController::Entry& entry, QWidget* parent);
  // The cell shows the coin at `index` of its grid's list from now on.
  void setEntry(int index, const CoinOrderController::Entry& entry);
  CoinOrderController::List list() const { return list_; }
  int index() const { return index_; }
  int id() const { return id_; }
  bool isFixed() const { return fixed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void beginDrag();

  WalletCoinOrderEdit* editor_;
  CoinOrderController::List list_;
  int index_ = 0;
  int id_ = -1;  // none yet: entries count from 0
  bool fixed_ = false;
  CoinIcon* icon_;
  QLabel* label_;
  QPoint pressedAt_;
  bool pressed_ = false;
  QTimer* hold_;
};

// One grid of the editor: square cells of at most 96 across, and a drop
// target for the cells of both grids.
class CoinOrderGrid : public QWidget {
  Q_OBJECT

 public:
  CoinOrderGrid(WalletCoinOrderEdit* editor, CoinOrderController::List list, QWidget* parent);
  CoinOrderController::List list() const { return list_; }
  // The grid's cells from now on: a cell it had and `cells` lacks goes.
  void setCells(std::vector<CoinOrderCell*> cells);
  const std::vector<CoinOrderCell*>& cells() const { return cells_; }
  // A drop at `position`: on the movable cell there, else on the free area.
  void dropAt(const QPoint& position);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void place();
  int columns(int width) const;

  WalletCoinOrderEdit* editor_;
  CoinOrderController::List list_;
  std::vector<CoinOrderCell*> cells_;
};

// The coin order editor, the route "/coin_list_edit": the shown coins
// above, the hidden ones below, and a save bar. Saving writes the order
// and closes the route with 1; leaving otherwise writes nothing.
class WalletCoinOrderEdit : public frame::LifecycleState {
  Q_OBJECT

 public:
  static constexpr const char* kDragMime = "application/x-zorwallet-coin-cell";

  explicit WalletCoinOrderEdit(QWidget* parent = nullptr);
  double applyingLandscapeWidth() const override { return 664.0; }

  CoinOrderController* controller() const { return controller_; }
  CoinOrderGrid* grid(CoinOrderController::List list) const;
  QPushButton* saveButton() const { return save_; }

  QCoro::Task<void> loadCoinInfoData();
  QCoro::Task<void> saveCoinList();
  // Runs a drag of a cell to its end, then redraws the grids.
  void runDrag(CoinOrderCell* cell);
  // A move asked for from the keyboard on a cell: the keyboard follows its
  // coin to its new cell, scrolled into sight.
  void moveFromKeyboard(const std::function<void()>& move);

 protected:
  void initState() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuild();

  CoinOrderController* controller_;
  CoinOrderGrid* selected_;
  CoinOrderGrid* unselected_;
  QWidget* back_;
  QPushButton* save_;
  bool fromKeyboard_ = false;
  bool inDrag_ = false;
  bool saving_ = false;
};

}  // namespace zw::home
