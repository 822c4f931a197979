#pragma once

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <vector>

#include "sheets/detail_row_box.h"
#include "sheets/history_detail_controller.h"

namespace zw::sheets {

// The history detail sheet: a title row with a close icon, the rows of the
// transaction in a scrolling body half the window high, and a close button.
// It draws the controller's rows and turns their buttons into controller
// calls. The close icon and Esc close it without a result, the close button
// (and Enter) with "onClose".
class HistoryDetailBottomWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kOnClose = "onClose";

  // Shows `controller`'s rows and starts it; the sheet takes the controller
  // as a child.
  explicit HistoryDetailBottomWidget(HistoryDetailController* controller,
                                     QWidget* parent = nullptr);

  HistoryDetailController* controller() const { return controller_; }
  // The row widgets, top to bottom.
  const std::vector<DetailRowBox*>& rowBoxes() const { return rows_; }
  QToolButton* closeIcon() const { return closeIcon_; }
  QPushButton* closeButton() const { return closeButton_; }
  QScrollArea* body() const { return body_; }

 signals:
  // The sheet is done: nothing for the close icon and Esc, "onClose" for the
  // close button and Enter.
  void closed(std::optional<QString> result);
  // A short message the shell shows as a toast.
  void toastRequested(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildRows();
  // Shows new rows in the widgets there are when only values changed, so
  // that a selected row stays selected; builds them anew otherwise.
  void showRows();
  void applyColors();
  void fitBody();

  HistoryDetailController* controller_;
  QLabel* icon_;
  QLabel* title_;
  QToolButton* closeIcon_;
  QScrollArea* body_;
  QWidget* rowsHost_;
  QVBoxLayout* rowsLayout_;
  QPushButton* closeButton_;
  std::vector<DetailRowBox*> rows_;
  std::vector<HistoryDetailRow> shown_;
  bool applyingColors_ = false;
  bool recolorPending_ = false;
};

}  // namespace zw::sheets
