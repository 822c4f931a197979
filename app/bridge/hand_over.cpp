#include "bridge/hand_over.h"

#include <QMetaObject>
#include <mutex>

namespace zw::bridge {
namespace {

// Constant-initialised, so no thread ever sees it being built.
std::mutex gHandOver;

}  // namespace

void HandOver::send(const std::function<void()>& queue) {
  std::lock_guard lock(gHandOver);
  queue();
}

void HandOver::receive() { std::lock_guard lock(gHandOver); }

void postTo(QObject* context, std::function<void()> task) {
  HandOver::send([&] {
    QMetaObject::invokeMethod(
        context,
        [task = std::move(task)] {
          HandOver::receive();
          task();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace zw::bridge
