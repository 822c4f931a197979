#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "web/webview/attached_web_view.h"

namespace zw::web {

// Decides whether the wallet takes an address or a link that a web view is
// about to load. `takes` answers at once and does nothing (a web view must
// decide a navigation before it goes on); `run` does what the wallet does
// with the address and answers the same, or fails. Both answer true when
// the wallet takes it and the view must not load it.
struct UrlOverride {
  std::function<bool(const QString& url)> takes;
  std::function<QCoro::Task<bool>(QString url)> run;
};

// A JavaScript handler: the page's argument list in. It checks the
// arguments before anything happens and throws BridgeArgumentError when one
// has the wrong kind; otherwise it returns the running operation.
using JavaScriptHandler = std::function<QCoro::Task<void>(const nlohmann::json& arguments)>;
using JavaScriptHandlers = std::vector<std::pair<QString, JavaScriptHandler>>;

// A call of the page whose arguments the handler cannot take; the message
// is for the page.
class BridgeArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// What a web view asks of the wallet: may this address load, a page started
// or stopped loading, a load failed, the progress changed; and the named
// JavaScript handlers the page may call. Every callback may be absent.
class PlatformWebViewHandler : public QObject {
  Q_OBJECT

 public:
  using PageCallback = std::function<void(const QString& url, const QString& title)>;
  using ErrorCallback = std::function<void(const QString& url, int code, const QString& message)>;
  using ProgressCallback = std::function<void(double fraction)>;

  PlatformWebViewHandler(std::optional<UrlOverride> urlOverride, PageCallback loadStart,
                         PageCallback loadStop, ErrorCallback loadError, ProgressCallback progress,
                         JavaScriptHandlers javascriptHandlers, QObject* parent = nullptr);

  // Answers false for every address: every address loads.
  static const UrlOverride ALWAYS_FALSE_FUNC;

  void attach(AttachedWebView* view) { webView_ = view; }
  void detach(AttachedWebView* view) {
    if (webView_ == view) webView_ = nullptr;
  }
  AttachedWebView* webView() const { return webView_; }

  // The override's immediate answer (false without one).
  bool takesUrl(const QString& url) const;
  // Runs the override (ALWAYS_FALSE_FUNC without one) and gives its answer.
  QCoro::Task<bool> shouldOverrideUrlLoading(QString url) const;
  const std::optional<UrlOverride>& urlOverride() const { return urlOverride_; }

  void onLoadStart(const QString& url, const QString& title) const;
  void onLoadStop(const QString& url, const QString& title) const;
  void onLoadError(const QString& url, int code, const QString& message) const;
  // `percent` from 0 to 100; the callback gets percent / 100.0.
  void onProgressChange(int percent) const;
  // The attached view reloads its page; nothing without one.
  void reload();
  // The attached view forgets its history; nothing without one.
  void clearHistory();

  const JavaScriptHandlers& javascriptHandlers() const { return javascriptHandlers_; }
  // The handler of `name`; nullptr when there is none.
  const JavaScriptHandler* javascriptHandler(const QString& name) const;

 private:
  AttachedWebView* webView_ = nullptr;
  std::optional<UrlOverride> urlOverride_;
  PageCallback loadStartCallback_;
  PageCallback loadStopCallback_;
  ErrorCallback loadErrorCallback_;
  ProgressCallback progressCallback_;
  JavaScriptHandlers javascriptHandlers_;
};

}  // namespace zw::web
