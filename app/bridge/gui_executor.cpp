/*
 * Wraps postTo as an executor; its QPointer turns null once the context is destroyed, dropping
 * later tasks.
 */
#include "bridge/gui_executor.h"

#include <QPointer>

#include "bridge/hand_over.h"

namespace zw::bridge {

db::Executor guiExecutor(QObject* context) {
  return [context = QPointer<QObject>(context)](std::function<void()> task) {
    if (QObject* target = context.data()) {
      postTo(target, std::move(task));
    }
  };
}

}  // namespace zw::bridge
