#pragma once

#include <QObject>
#include <functional>

namespace zw::bridge {

// Qt's event queues order what one thread built
// before another thread runs it, but they do so inside a Qt the thread
// sanitizer does not see into, and it would take every such job for a race.
// Each crossing of ours therefore also passes one lock: the sender holds it
// while it queues the job, the job takes it once before it runs, so the
// sanitizer sees the order Qt already gives. It is held only while a job is
// queued, never while one runs, and costs an uncontended lock each way.
class HandOver {
 public:
  // Calls `queue` (which puts a job on another thread's queue) holding the lock.
  static void send(const std::function<void()>& queue);
  // The first thing a job handed over this way does, on the thread it runs on.
  static void receive();
};

// Runs `task` on `context`'s thread through its event loop, from any thread;
// dropped if `context` is destroyed before it runs.
void postTo(QObject* context, std::function<void()> task);

}  // namespace zw::bridge
