#include "bridge/gui_executor.h"

#include <QMetaObject>
#include <QPointer>

namespace zw::bridge {

db::Executor guiExecutor(QObject* context) {
  return [context = QPointer<QObject>(context)](std::function<void()> task) {
    if (QObject* target = context.data()) {
      QMetaObject::invokeMethod(target, std::move(task), Qt::QueuedConnection);
    }
  };
}

}  // namespace zw::bridge
