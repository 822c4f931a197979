#pragma once

#include <qcoro/qcorotask.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "services/stored_tables_service.h"

namespace zw::debug {

// A page that shows the tables of one database, one table at a time, read
// on a worker when the page opens. Closed by its close button or Esc.
class DatabaseViewerPage : public QWidget {
  Q_OBJECT

 public:
  DatabaseViewerPage(QString title, services::StoredDatabase database, QWidget* parent = nullptr);

  bool isLoaded() const { return loaded_; }
  QComboBox* tablePicker() const { return picker_; }
  QTableWidget* table() const { return table_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCoro::Task<void> load();
  void showTable(int index);

  services::StoredDatabase database_;
  QLabel* status_;
  QComboBox* picker_;
  QTableWidget* table_;
  std::vector<services::ShownTable> tables_;
  bool loaded_ = false;
};

}  // namespace zw::debug
