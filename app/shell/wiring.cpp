#include "shell/wiring.h"

#include "widget/webview/web_wiring.h"

// One include and one call per screen library that needs wiring, each list
// sorted, so that libraries landing side by side merge line by line:
//
//   #include "screen/wallet/home_wiring.h"
//   ...
//   home::wire(window);

namespace zw::shell {

void wireScreens(frame::AppWindow& window) { web::wire(window); }

}  // namespace zw::shell
