#pragma once

#include <qcoro/qcorotask.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "database/database.h"
#include "screens/debug/database_viewer_model.h"

namespace zw::debug {

// A page that shows the tables of one database, one table at a time, read
// on a worker when the page opens. Closed by its close button or Esc.
class DatabaseViewerPage : public QWidget {
  Q_OBJECT

 public:
  DatabaseViewerPage(QString title, std::shared_ptr<db::Database> database,
                        QWidget* parent = nullptr);

  bool isLoaded() const { return loaded_; }
  QComboBox* tablePicker() const { return picker_; }
  QTableWidget* table() const { return table_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCoro::Task<void> load();
  void showTable(int index);

  std::shared_ptr<db::Database> database_;
  QLabel* status_;
  QComboBox* picker_;
  QTableWidget* table_;
  std::vector<ShownTable> tables_;
  bool loaded_ = false;
};

}  // namespace zw::debug
