/*
 * Finds or makes the registry that hangs on a host widget as a plain QObject child, and turns a
 * failed lookup into a logged, thrown message with a readable type name.
 */
#include "frame/widget/ports.h"

#include <cxxabi.h>

#include <cstdlib>

#include "common/log.h"

namespace zw::frame {
namespace {

std::string readableName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates with malloc, hence free; a null after a failure is fine here.
  std::free(demangled);
  return name;
}

}  // namespace

Ports::Ports(QWidget* host) : QObject(host) {}

Ports& Ports::of(QWidget& host) {
  if (Ports* ports = on(host)) return *ports;
  return *new Ports(&host);
}

Ports* Ports::on(const QWidget& host) {
  // Direct children only: a registry on a dialog inside `host` must not answer for `host` itself.
  return host.findChild<Ports*>(QString(), Qt::FindDirectChildrenOnly);
}

namespace detail {

void missingPort(const std::type_info& port, const QWidget* from) {
  std::string where = "no widget";
  if (from) {
    const QWidget* window = from->window();
    where = std::string(from->metaObject()->className()) + " in " +
            window->metaObject()->className();
  }
  const std::string message = "no " + readableName(port) + " was provided for " + where;
  logPrint(LogChannel::Main, "missing port : " + message);
  throw MissingPortError(message);
}

}  // namespace detail
}  // namespace zw::frame
