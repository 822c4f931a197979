/*
 * Shows the tables of one database as text, one table at a time. The page reads all of them at
 * once on a worker, keeps the result in tables_, and fills the picker from it; the picker's index
 * is the position in tables_ and decides what the grid shows. Nothing is written back.
 */
#include "screen/debug/database_inspector_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "bridge/error_key.h"
#include "bridge/tasks.h"
#include "defines/translations.h"
#include "widget/navigator.h"

namespace zw::debug {

DatabaseInspectorPage::DatabaseInspectorPage(QString title, std::shared_ptr<db::Database> database,
                                             QWidget* parent)
    : QWidget(parent),
      database_(std::move(database)),
      status_(new QLabel(this)),
      picker_(new QComboBox(this)),
      table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("databaseInspector"));
  auto* header = new QHBoxLayout;
  auto* name = new QLabel(title, this);
  name->setTextFormat(Qt::PlainText);
  QFont bold = name->font();
  bold.setWeight(QFont::Bold);
  name->setFont(bold);
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("databaseInspectorClose"));
  close->setText(QStringLiteral("✕"));
  header->addWidget(name, 1);
  header->addWidget(close);
  status_->setTextFormat(Qt::PlainText);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setStretchLastSection(true);
  auto* column = new QVBoxLayout(this);
  column->addLayout(header);
  column->addWidget(picker_);
  column->addWidget(status_);
  column->addWidget(table_, 1);
  // The picker is connected before load() fills it, since the first item added makes index 0
  // current and that signal is what shows the first table.
  connect(close, &QToolButton::clicked, this, [this] { frame::Navigator::of(this)->finish(this); });
  connect(picker_, &QComboBox::currentIndexChanged, this, &DatabaseInspectorPage::showTable);
  load();
}

// The worker's lambda holds its own reference to the database and no pointer to the page, so the
// page may be closed while the read runs. After the wait, `self` tells whether the page still
// exists. On failure the list stays empty and the status line carries the message.
QCoro::Task<void> DatabaseInspectorPage::load() {
  QPointer<DatabaseInspectorPage> self(this);
  status_->setText(frame::tr_("processing"));
  auto database = database_;
  auto read = [database] { return DatabaseInspectorModel::inspect(*database); };
  std::vector<InspectedTable> tables;
  QString failure;
  try {
    tables = co_await bridge::Tasks::run(bridge::Lane::Pool, read);
  } catch (...) {
    failure = frame::tr_(bridge::errorKey(std::current_exception()));
  }
  if (!self) co_return;
  // Has to come before the picker is touched: filling it calls showTable(), which reads tables_.
  tables_ = std::move(tables);
  status_->setText(failure);
  picker_->clear();
  for (const InspectedTable& t : tables_) {
    picker_->addItem(QStringLiteral("%1 (%2)").arg(t.name).arg(t.rows.size()));
  }
  loaded_ = true;
}

void DatabaseInspectorPage::showTable(int index) {
  table_->clear();
  // An emptied picker reports -1. clear() removes items and headers but keeps the grid's size, so
  // the counts are set to zero here.
  if (index < 0 || index >= static_cast<int>(tables_.size())) {
    table_->setRowCount(0);
    table_->setColumnCount(0);
    return;
  }
  const InspectedTable& t = tables_[index];
  table_->setColumnCount(t.columns.size());
  table_->setHorizontalHeaderLabels(t.columns);
  table_->setRowCount(static_cast<int>(t.rows.size()));
  for (int r = 0; r < static_cast<int>(t.rows.size()); ++r) {
    for (int c = 0; c < t.rows[r].size(); ++c) {
      // Items show plain text: nothing stored is ever read as markup.
      table_->setItem(r, c, new QTableWidgetItem(t.rows[r][c]));
    }
  }
}

// Escape closes the page just as the close button does; other keys get the default handling.
void DatabaseInspectorPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    frame::Navigator::of(this)->finish(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zw::debug
