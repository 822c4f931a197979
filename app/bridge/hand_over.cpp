#include "bridge/hand_over.h"

#include <QMetaObject>
#include <mutex>
#include <utility>

namespace zw::bridge {
namespace {

// Constant-initialised, so no thread ever sees it being built.
std::mutex gHandOver;
// Whether this thread holds the lock in send(): a job Qt frees at once,
// before it is queued, is received on the sending thread, which must not
// take the lock a second time.
thread_local bool tSending = false;

}  // namespace

void HandOver::send(const std::function<void()>& queue) {
  std::lock_guard lock(gHandOver);
  struct Sending {
    Sending() { tSending = true; }
    ~Sending() { tSending = false; }
  } sending;
  queue();
}

void HandOver::receive() {
  if (tSending) return;
  std::lock_guard lock(gHandOver);
}

namespace {

// A job on its way to another thread. One that is dropped rather than run
// (its context gone, or the program ending with it still queued) is freed by
// the receiving thread all the same: it passes the lock before its captures
// go, so the sanitizer sees their order as for a job that ran.
class QueuedJob {
 public:
  explicit QueuedJob(std::function<void()> task) : task_(std::move(task)) {}
  QueuedJob(QueuedJob&& other) noexcept : task_(std::exchange(other.task_, nullptr)) {}
  QueuedJob(const QueuedJob&) = delete;
  QueuedJob& operator=(const QueuedJob&) = delete;
  QueuedJob& operator=(QueuedJob&&) = delete;
  // Even its own fields are read only after the lock: the sender wrote them.
  // (The copies Qt moves from are freed on the sending thread, inside send.)
  ~QueuedJob() { HandOver::receive(); }

  void operator()() {
    HandOver::receive();
    task_();
  }

 private:
  std::function<void()> task_;
};

}  // namespace

void postTo(QObject* context, std::function<void()> task) {
  HandOver::send([&] {
    QMetaObject::invokeMethod(context, QueuedJob(std::move(task)), Qt::QueuedConnection);
  });
}

}  // namespace zw::bridge
