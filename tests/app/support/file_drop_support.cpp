/*
 * Stands in for the desktop's side of choosing a file: a preset picker answer, synthesized drag
 * and drop events, and a shown navigator for sheets to open on. The picker reads the lock flag
 * from the memory database, which must therefore be set up first.
 */
#include "support/file_drop_support.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "database/db_config.h"
#include "database/memory_db.h"
#include "support/app_test_support.h"
#include "frame/widget/sheet_host.h"

namespace zw::apptest {

QCoro::Task<std::optional<QString>> FakeFilePicker::pickFile(QWidget*, QString askedTitle,
                                                             QStringList askedExtensions,
                                                             QString askedDirectory) {
  ++calls;
  title = askedTitle;
  extensions = askedExtensions;
  directory = askedDirectory;
  // Sampled during the pick, because a pause lifted once the answer is back would no longer show.
  lockPausedDuringPick = screenLockPaused();
  co_return answer;
}

bool screenLockPaused() {
  const auto row = db::memoryDb()->getInstantValue("screen_lock_pause").getSingleOrNull();
  // A missing row, an absent value or other text counts as not paused.
  return row && row->instValue == std::optional<std::string>("true");
}

void dropFiles(QWidget* target, const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  const QPointF at = QRectF(target->rect()).center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers before it returns, so `data` may live on the stack.
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

SheetStage::SheetStage() : navigator_(frame::RouteTable{{"/", [] { return new QLabel("home"); }}}) {
  navigator_.resize(480, 720);
  navigator_.show();
  navigator_.reset("/");
}

SheetStage::~SheetStage() {
  navigator_.reset("/");
  // Lets work queued by the reset run while navigator_ still exists; members are destroyed only
  // after this body.
  spin(std::chrono::milliseconds(10));
}

frame::FileDropWidgetWindow* SheetStage::fileDialog() {
  // The top route's: a closed dialog lingers until it is deleted.
  QWidget* top = navigator_.currentWidget();
  return top ? top->findChild<frame::FileDropWidgetWindow*>() : nullptr;
}

}  // namespace zw::apptest
