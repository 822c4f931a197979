#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "web/webview/attached_web_view.h"
#include "web/webview/platform_web_view_controller.h"
#include "web/webview/platform_web_view_handler.h"
#include "web/webview/web_engine.h"

class QVBoxLayout;

namespace zw::web {

// The web view that runs a page inside the wallet. The engine is loaded and
// the view made when it is first shown. It asks the wallet before every
// navigation (the handler's URL override, then the page policy: only the
// wallet's own pages load here, other web pages open in the system
// browser), offers the page the handler's JavaScript handlers, and reports
// loads, errors and progress to the handler. Pages get no camera,
// microphone or location. When the engine cannot be loaded the address is
// offered for the system browser instead.
class MobileWebView : public QWidget, public AttachedWebView {
  Q_OBJECT

 public:
  MobileWebView(std::optional<QString> url, PlatformWebViewController* controller,
                PlatformWebViewHandler* handler, double additionalBottomPadding,
                QWidget* parent = nullptr);
  ~MobileWebView() override;

  // The page shown when no address is given: the wallet web host's home.
  static QString defaultPage();
  // The script that gives a loaded page its extra bottom margin.
  static QString bottomPaddingScript(double padding);

  // None until the view has been shown once (or when the engine failed).
  EngineView* engineView() const { return view_; }

  // AttachedWebView
  void evaluateJs(const QString& script, std::function<void(const QVariant&)> done = {}) override;
  void loadUrl(const QUrl& url) override;
  bool canGoBack() const override;
  void goBack() override;
  bool canGoForward() const override;
  void goForward() override;
  void reload() override;
  void clearHistory() override;
  QUrl currentUrl() const override;

  // What the view does with a navigation the engine asks about (public for
  // tests that drive the view through a fake engine).
  bool decideNavigation(const QUrl& url, bool mainFrame);
  // What the view answers a page's call of a handler: empty when taken.
  QString handleBridgeCall(const QUrl& pageUrl, const QString& name, const QString& argumentsJson);

 signals:
  // The engine view exists (after the first show).
  void created();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void createEngineView();
  EngineCallbacks callbacks();
  void onLoadStopped(const QUrl& url);
  void openElsewhere(const QUrl& url);

  QUrl initialUrl_;
  QPointer<PlatformWebViewController> controller_;
  QPointer<PlatformWebViewHandler> handler_;
  double additionalBottomPadding_;
  QVBoxLayout* layout_;
  EngineView* view_ = nullptr;
  bool tried_ = false;
};

}  // namespace zw::web
