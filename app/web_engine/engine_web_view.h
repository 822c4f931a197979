#pragma once

#include <QWebEnginePage>
#include <QWebEngineView>

#include "web/webview/web_engine.h"

class QWebChannel;

namespace zw::web {

// What the page's bridge object offers the page: one method, answered at
// once with an error text (empty when the wallet took the call).
class PageBridge : public QObject {
  Q_OBJECT

 public:
  PageBridge(QWebEnginePage* page, const EngineCallbacks* callbacks)
      : QObject(page), page_(page), callbacks_(callbacks) {}

  Q_INVOKABLE QString call(const QString& name, const QString& argumentsJson);

 private:
  QWebEnginePage* page_;
  const EngineCallbacks* callbacks_;
};

class EnginePage : public QWebEnginePage {
  Q_OBJECT

 public:
  EnginePage(QWebEngineProfile* profile, const EngineCallbacks* callbacks, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceId) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  const EngineCallbacks* callbacks_;
};

class EngineWebView : public QWebEngineView, public EngineView {
 public:
  EngineWebView(QWidget* parent, QWebEngineProfile* profile, const EngineSettings& settings,
                EngineCallbacks callbacks);

  QWidget* widget() override { return this; }
  void load(const QUrl& url) override { QWebEngineView::load(url); }
  void evaluate(const QString& script, std::function<void(const QVariant&)> done) override;
  void reload() override { QWebEngineView::reload(); }
  bool canGoBack() const override;
  void goBack() override { QWebEngineView::back(); }
  bool canGoForward() const override;
  void goForward() override { QWebEngineView::forward(); }
  void clearHistory() override;
  QUrl url() const override { return QWebEngineView::url(); }
  // The document's title; empty when it has none (the engine would show
  // the address instead).
  QString title() const override;

 protected:
  QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;

 private:
  EngineCallbacks callbacks_;
  EnginePage* page_;
};

}  // namespace zw::web
