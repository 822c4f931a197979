#include "bridge/session.h"

#include "bridge/hand_over.h"
#include "network/config/configuration.h"

namespace zw::bridge {

Session& Session::instance() {
  static Session* session = new Session;
  return *session;
}

Session::Session() {
  // The core calls from the thread that reset the configuration (a worker).
  coreReset_ = config::subscribeConfigReset([this] {
    postTo(this, [this] { emit configurationReset(); });
  });
}

}  // namespace zw::bridge
