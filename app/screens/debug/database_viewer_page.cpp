/*
 * Shows the tables of one stored database, one at a time, behind a picker. The constructor builds
 * the widgets and starts an asynchronous load, which fills the table list and then the picker. The
 * picker's index signal drives the grid, so the first table appears without a separate call. A
 * failed load leaves the picker empty and puts the error in the status line.
 */
#include "screens/debug/database_viewer_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/log.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/navigator.h"

namespace zw::debug {

DatabaseViewerPage::DatabaseViewerPage(QString title, services::StoredDatabase database,
                                       QWidget* parent)
    : QWidget(parent),
      database_(database),
      status_(new QLabel(this)),
      picker_(new QComboBox(this)),
      table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("databaseViewer"));
  auto* header = new QHBoxLayout;
  auto* name = new QLabel(title, this);
  // A QLabel otherwise guesses the format and would render a title containing tags as rich text.
  name->setTextFormat(Qt::PlainText);
  QFont bold = name->font();
  bold.setWeight(QFont::Bold);
  name->setFont(bold);
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("databaseViewerClose"));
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
  connect(close, &QToolButton::clicked, this, [this] { frame::Navigator::of(this)->finish(this); });
  connect(picker_, &QComboBox::currentIndexChanged, this, &DatabaseViewerPage::showTable);
  // This comes last because the task runs at once up to its first suspension and already writes to
  // the status label. The picker must also be connected by the time the load fills it.
  frame::detach(load(), "database_viewer_page: load");
}

QCoro::Task<void> DatabaseViewerPage::load() {
  // The page can be closed while the read is pending. The guarded pointer turns null then, and no
  // member may be touched after the wait until it has been checked.
  QPointer<DatabaseViewerPage> self(this);
  status_->setText(frame::tr_("processing"));
  std::vector<services::ShownTable> tables;
  QString failure;
  try {
    tables = co_await services::StoredTablesService::read(database_);
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[DatabaseViewer] reading the tables failed: ");
    // The error is turned into text inside the handler, since current_exception is null once the
    // handler has ended.
    failure = frame::errorText(std::current_exception());
  }
  if (!self) co_return;
  // The tables must be in place before the picker is filled: adding the first item to an empty
  // combo box selects it, which calls showTable(0) straight away.
  tables_ = std::move(tables);
  // After a success the text is empty, which clears the progress message.
  status_->setText(failure);
  picker_->clear();
  for (const services::ShownTable& t : tables_) {
    picker_->addItem(QStringLiteral("%1 (%2)").arg(t.name).arg(t.rows.size()));
  }
  // This is set after a failed read too, so it means the load has ended, not that there are
  // tables.
  loaded_ = true;
}

void DatabaseViewerPage::showTable(int index) {
  // clear() drops items and headings but keeps the grid's size, so the branch for no selection
  // (index -1) also sets both counts to zero.
  table_->clear();
  if (index < 0 || index >= static_cast<int>(tables_.size())) {
    table_->setRowCount(0);
    table_->setColumnCount(0);
    return;
  }
  const services::ShownTable& t = tables_[index];
  // The size is set first, because headings and items are only placed inside the existing grid.
  // The table widget then owns the items.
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

void DatabaseViewerPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    frame::Navigator::of(this)->finish(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zw::debug
