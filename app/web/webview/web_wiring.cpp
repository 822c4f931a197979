#include "web/webview/web_wiring.h"

#include <QLayout>
#include <memory>

#include "frame/widget/app_window.h"
#include "frame/widget/ports.h"
#include "web/scheme/scheme_handleable_widget.h"
#include "web/webview/frame_web_shell.h"
#include "web/webview/web_mode.h"

namespace zw::web {

SchemeHandleableWidget& wire(frame::AppWindow& window) {
  frame::provide<WebShell>(window, std::make_shared<FrameWebShell>());
  // Screens open pages through frame::webPageLaunch; in the embedded mode
  // the wallet's own pages show in the in-app browser.
  installInAppPages(window);
  // The receiver takes the screen lock's place in the window, with the lock
  // (and every route, sheet and overlay in it) inside.
  // (Taking the lock into the receiver's layout takes it out of the
  // window's.)
  auto* receiver = new SchemeHandleableWidget(&window.screenLock());
  window.layout()->addWidget(receiver);
  return *receiver;
}

}  // namespace zw::web
