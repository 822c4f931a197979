#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

namespace zw::screens {

// Where a notice hands a link for the wallet itself: the deep-link
// dispatcher, connected by the program's wiring. Its answer (whether the
// wallet took the link) is not used here; what it throws is shown as an
// error. Without a dispatcher a link is only logged.
using DeepLinkDispatcher = std::function<QCoro::Task<bool>(QString link)>;
void setDeepLinkDispatcher(DeepLinkDispatcher dispatcher);
const DeepLinkDispatcher& deepLinkDispatcher();

}  // namespace zw::screens
