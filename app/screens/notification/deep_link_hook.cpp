/*
 * Keeps one dispatcher for the whole process in a function-local static, empty until one is set.
 */
#include "screens/notification/deep_link_hook.h"

namespace zw::screens {
namespace {

DeepLinkDispatcher& slot() {
  static DeepLinkDispatcher dispatcher;
  return dispatcher;
}

}  // namespace

void setDeepLinkDispatcher(DeepLinkDispatcher dispatcher) { slot() = std::move(dispatcher); }

const DeepLinkDispatcher& deepLinkDispatcher() { return slot(); }

}  // namespace zw::screens
