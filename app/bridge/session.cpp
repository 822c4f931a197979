#include "bridge/session.h"

namespace zw::bridge {

Session& Session::instance() {
  static Session* session = new Session;
  return *session;
}

void Session::announceConfigurationReset() { emit configurationReset(); }

}  // namespace zw::bridge
