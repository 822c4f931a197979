#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "web/webview/attached_web_view.h"

namespace zw::web {

// The wallet's handle on the page on screen. Until a web view attaches
// itself (and again after it has gone) every operation does nothing and the
// history questions answer false.
class PlatformWebViewController : public QObject {
  Q_OBJECT

 public:
  explicit PlatformWebViewController(QObject* parent = nullptr) : QObject(parent) {}

  // Set and cleared by the embedded view when it is made and disposed.
  void attach(AttachedWebView* view) { view_ = view; }
  void detach(AttachedWebView* view) {
    if (view_ == view) view_ = nullptr;
  }
  AttachedWebView* attached() const { return view_; }

  // Runs `script` in the page; `done` gets its result (not called without a
  // view).
  void evaluateJs(const QString& script, std::function<void(const QVariant&)> done = {});
  // Loads the address with a GET request.
  void loadUrl(const QString& url);
  bool canGoBack() const { return view_ && view_->canGoBack(); }
  void goBack();
  bool canGoForward() const { return view_ && view_->canGoForward(); }
  void goForward();
  // The address of the page on screen; empty without a view.
  QUrl currentUrl() const { return view_ ? view_->currentUrl() : QUrl(); }

 private:
  AttachedWebView* view_ = nullptr;
};

}  // namespace zw::web
