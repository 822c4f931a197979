#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "web/webview/platform_web_view_controller.h"
#include "web/webview/platform_web_view_handler.h"

namespace zw::web {

class MobileWebView;
class ExternalLaunchPage;

// The widget that shows a web address. In the embedded mode it is the
// embedded view; otherwise the page opens in the system browser as soon as
// this widget is made, and the widget shows the address with a button that
// opens it again.
class PlatformWebView : public QWidget {
  Q_OBJECT

 public:
  PlatformWebView(std::optional<QString> url, PlatformWebViewController* controller,
                  PlatformWebViewHandler* handler, double additionalBottomPadding,
                  QWidget* parent = nullptr);

  // The one of the two that is shown; the other is null.
  MobileWebView* mobileWebView() const { return mobile_; }
  ExternalLaunchPage* externalLaunchPage() const { return external_; }

 private:
  MobileWebView* mobile_ = nullptr;
  ExternalLaunchPage* external_ = nullptr;
};

}  // namespace zw::web
