#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

namespace zw::screens {

// Where a notice hands a link for the wallet itself: the deep-link
// dispatcher, provided by the program's wiring as a port of its window
// (frame::provide<DeepLinkHook>). Its answer (whether the wallet took the
// link) is not used here; what it throws is shown as an error. Without a
// hook a link is only logged.
using DeepLinkDispatcher = std::function<QCoro::Task<bool>(QString link)>;
struct DeepLinkHook {
  DeepLinkDispatcher dispatch;
};

}  // namespace zw::screens
