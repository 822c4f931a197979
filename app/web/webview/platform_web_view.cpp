/*
 * Chooses between the embedded view and the external launch page once, in the constructor, so a
 * later setWebMode does not change a widget that already exists.
 */
#include "web/webview/platform_web_view.h"

#include <QVBoxLayout>

#include "web/webview/external_launch_page.h"
#include "web/webview/mobile_web_view.h"
#include "web/webview/web_mode.h"

namespace zw::web {

PlatformWebView::PlatformWebView(std::optional<QString> url, PlatformWebViewController* controller,
                                 PlatformWebViewHandler* handler, double additionalBottomPadding,
                                 QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  if (webMode() == WebMode::Embedded) {
    mobile_ = new MobileWebView(url, controller, handler, additionalBottomPadding, this);
    layout->addWidget(mobile_);
    return;
  }
  // The controller and handler are not passed on here, so this branch attaches no view to them.
  external_ = new ExternalLaunchPage(url, this);
  layout->addWidget(external_);
  external_->launch();
}

}  // namespace zw::web
