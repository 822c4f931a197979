#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace zw::bridge {

// A process-wide, person-facing port (the browser launcher, the native
// host, later the file dialogs and the camera): the real implementation
// unless a test has set a fake. Thread-safe.
//
//   bridge::Port<UrlOpener> gOpener([] { return std::make_shared<DesktopUrlOpener>(); });
template <class Interface>
class Port {
 public:
  using Factory = std::shared_ptr<Interface> (*)();

  explicit Port(Factory makeReal) : makeReal_(makeReal) {}

  std::shared_ptr<Interface> get() {
    std::lock_guard lock(mutex_);
    if (!current_) current_ = makeReal_();
    return current_;
  }
  // An empty pointer puts the real implementation back.
  void set(std::shared_ptr<Interface> port) {
    std::lock_guard lock(mutex_);
    current_ = std::move(port);
  }

 private:
  Factory makeReal_;
  std::mutex mutex_;
  std::shared_ptr<Interface> current_;
};

}  // namespace zw::bridge
