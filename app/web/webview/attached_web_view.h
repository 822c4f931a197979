#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

namespace zw::web {

// What the controller and the callback holder may ask of the web view that
// is attached to them (the embedded view, or a fake in tests). Everything is
// immediate on the GUI thread, except a script's result.
class AttachedWebView {
 public:
  virtual ~AttachedWebView() = default;

  // Runs `script` in the page; `done` (when given) gets its result, unless
  // the view goes away first.
  virtual void evaluateJs(const QString& script,
                          std::function<void(const QVariant&)> done = {}) = 0;
  virtual void loadUrl(const QUrl& url) = 0;
  virtual bool canGoBack() const = 0;
  virtual void goBack() = 0;
  virtual bool canGoForward() const = 0;
  virtual void goForward() = 0;
  virtual void reload() = 0;
  // Forgets the pages before and after the current one.
  virtual void clearHistory() = 0;
  // The address of the page on screen.
  virtual QUrl currentUrl() const = 0;
};

}  // namespace zw::web
