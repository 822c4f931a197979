#pragma once

#include <QObject>
#include <QWidget>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace zw::frame {

// A screen asked for a port that no window above it was given: a wiring
// fault, reported instead of reaching for a null.
class MissingPortError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The outside services (a sheet opener, a password prompt, a file picker,
// the browser launcher, ...) the screens of one window call, one per type.
// The program's wiring provides the real ones on its window; a test
// provides fakes on the window it hosts, so two windows, or two tests,
// never see each other's ports. Lives as a child of its host widget and
// goes with it. GUI thread.
//
//   frame::provide<FilePicker>(window, systemFilePicker());
//   frame::portOf<FilePicker>(this)->pickFile(...);
class Ports : public QObject {
  Q_OBJECT

 public:
  // The registry on `host`, made the first time it is asked for.
  static Ports& of(QWidget& host);
  // The registry on `host` itself, or nullptr when it has none.
  static Ports* on(const QWidget& host);

  // Replaces any port of type T; an empty pointer removes it. T is always
  // named (a fake would otherwise land under its own type, where no screen
  // looks): provide<FilePicker>(fake).
  template <class T>
  void provide(std::type_identity_t<std::shared_ptr<T>> port) {
    if (port) {
      slots_[typeid(T)] = std::move(port);
    } else {
      slots_.erase(typeid(T));
    }
  }

  // nullptr when this registry holds no port of type T.
  template <class T>
  std::shared_ptr<T> find() const {
    const auto it = slots_.find(typeid(T));
    return it == slots_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

 private:
  explicit Ports(QWidget* host);

  std::map<std::type_index, std::shared_ptr<void>> slots_;
};

namespace detail {
// Logs the fault and throws MissingPortError naming the port and the widget.
[[noreturn]] void missingPort(const std::type_info& port, const QWidget* from);
}  // namespace detail

// The port of type T that `from` reaches: the one on the nearest widget
// that holds one, walking from `from` up through its parents (a dialog's
// owner included) to its window. nullptr when none does.
template <class T>
std::shared_ptr<T> findPort(const QWidget* from) {
  for (const QWidget* w = from; w; w = w->parentWidget()) {
    if (const Ports* ports = Ports::on(*w)) {
      if (std::shared_ptr<T> port = ports->template find<T>()) return port;
    }
  }
  return nullptr;
}

// As findPort, but a port that is missing throws MissingPortError (and is
// logged): never a null to call through. The pointer keeps the port alive
// across a coroutine's suspensions even if its window goes meanwhile.
template <class T>
std::shared_ptr<T> portOf(const QWidget* from) {
  if (std::shared_ptr<T> port = findPort<T>(from)) return port;
  detail::missingPort(typeid(T), from);
}

// Names T, as Ports::provide does.
template <class T>
void provide(QWidget& host, std::type_identity_t<std::shared_ptr<T>> port) {
  Ports::of(host).provide<T>(std::move(port));
}

}  // namespace zw::frame
