#pragma once

#include <QWidget>

#include "home/history_row_model.h"

class QLabel;

namespace zw::home {

// One row of a coin's history: the kind's icon in a coloured circle, the
// title and the time. A tap (or Space/Enter) reports it.
class HistoryRowView : public QWidget {
  Q_OBJECT

 public:
  HistoryRowView(HistoryRowModel model, QWidget* parent = nullptr);
  const HistoryRowModel& model() const { return model_; }

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  HistoryRowModel model_;
};

}  // namespace zw::home
