/*
 * Passes each operation to the attached view and drops it when there is none; a caller of
 * evaluateJs must therefore not depend on `done` being called.
 */
#include "web/webview/platform_web_view_controller.h"

namespace zw::web {

void PlatformWebViewController::evaluateJs(const QString& script,
                                           std::function<void(const QVariant&)> done) {
  if (view_) view_->evaluateJs(script, std::move(done));
}

void PlatformWebViewController::loadUrl(const QString& url) {
  if (view_) view_->loadUrl(QUrl(url));
}

void PlatformWebViewController::goBack() {
  if (view_) view_->goBack();
}

void PlatformWebViewController::goForward() {
  if (view_) view_->goForward();
}

}  // namespace zw::web
