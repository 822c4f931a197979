#pragma once

// Fakes of the ports the web layer reaches the rest of the program through,
// and of the web view a controller attaches to. They record what they were
// asked.
#include <qcoro/qcorosignal.h>

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "frame/defines/window_control.h"
#include "frame/widget/ports.h"
#include "wallet/partner/partner_error.h"
#include "web/webview/attached_web_view.h"
#include "web/webview/web_engine.h"
#include "web/webview/web_ports.h"

namespace zw::web::test {

struct Toast {
  QString text;
  ToastKind kind;
  std::optional<std::chrono::milliseconds> duration;
};

class FakeShell : public QObject, public WebShell {
  Q_OBJECT

 public:
  QCoro::Task<void> pushPage(QWidget* page) override;
  void popTop() override;
  QCoro::Task<void> openSheet(QWidget* sheet) override;
  void toast(const QString& text, ToastKind kind,
             std::optional<std::chrono::milliseconds> duration) override {
    toasts.push_back({text, kind, duration});
  }
  void showProgress(const std::optional<QString>& status, const QObject*) override {
    progress.push_back(status);
  }
  void dismissProgress() override { ++dismissed; }

  // The toasts of one kind, in order.
  std::vector<QString> texts(ToastKind kind) const;
  QWidget* openSheetOnTop() const { return openSheets.empty() ? nullptr : openSheets.back(); }

  std::vector<QPointer<QWidget>> pages;
  std::vector<QWidget*> openSheets;
  int sheetsOpened = 0;
  int pops = 0;
  std::vector<Toast> toasts;
  std::vector<std::optional<QString>> progress;
  int dismissed = 0;

 signals:
  void sheetClosed();
};

class FakeSheetOpener : public SheetOpener {
 public:
  QCoro::Task<void> openSendSheet(SendSheetRequest request) override {
    sendSheets.push_back(std::move(request));
    co_return;
  }
  QCoro::Task<std::optional<keystore::Keystore>> selectKeystore() override {
    ++selectorOpened;
    if (beforeAnswer) beforeAnswer();
    co_return choice;
  }

  std::vector<SendSheetRequest> sendSheets;
  std::optional<keystore::Keystore> choice;
  // Runs while the selector is "open", before it answers.
  std::function<void()> beforeAnswer;
  int selectorOpened = 0;
};

class FakePartnerFlows : public PartnerFlows {
 public:
  struct Call {
    std::string flow;
    extinterface::TypeData request;
  };

  QCoro::Task<Result> mutualAuthentication(extinterface::TypeData request) override;
  QCoro::Task<Result> txDelegate(extinterface::TypeData request) override;
  QCoro::Task<void> massTxDelegate() override;
  QCoro::Task<Result> blockchainPaymentGateway(extinterface::TypeData request) override;
  QCoro::Task<Result> veskTxDelegate(extinterface::TypeData request) override;
  QCoro::Task<Result> massVeskTxDelegate(extinterface::TypeData request) override;

  // What every flow answers, or how it fails.
  Result result = Result::object();
  // Runs inside every flow, before it answers.
  std::function<void()> during;
  // How every flow fails, as a real one does: with the core's partner error.
  std::optional<wallet::PartnerError> failure;
  std::vector<Call> calls;

 private:
  Result answer(std::string flow, extinterface::TypeData request);
};

class FakeAttachedView : public AttachedWebView {
 public:
  void evaluateJs(const QString& script, std::function<void(const QVariant&)> done) override {
    scripts.push_back(script);
    if (done) done(QVariant());
  }
  void loadUrl(const QUrl& url) override { loaded.push_back(url); }
  bool canGoBack() const override { return back; }
  void goBack() override { ++backSteps; }
  bool canGoForward() const override { return forward; }
  void goForward() override { ++forwardSteps; }
  void reload() override { ++reloads; }
  void clearHistory() override { ++historyClears; }
  QUrl currentUrl() const override { return url; }

  QUrl url = QUrl(QStringLiteral("https://wallet.example/app"));
  bool back = false;
  bool forward = false;
  std::vector<QString> scripts;
  std::vector<QUrl> loaded;
  int backSteps = 0;
  int forwardSteps = 0;
  int reloads = 0;
  int historyClears = 0;
};

class FakeWindow : public frame::WindowControl {
 public:
  bool isAlwaysOnTop() const override { return onTop; }
  void setAlwaysOnTop(bool value) override {
    onTop = value;
    calls.push_back(value ? "onTop" : "notOnTop");
  }
  void setMinimumSize(int, int) override {}
  void showWhenReady() override {}
  void focus() override { calls.push_back("focus"); }

  bool onTop = false;
  std::vector<std::string> calls;
};

// A web view without a browser behind it: it records what the wallet asks
// and lets the test play the engine's part through `callbacks`.
class FakeEngineView : public QWidget, public EngineView {
 public:
  FakeEngineView(QWidget* parent, EngineSettings settings, EngineCallbacks callbacks)
      : QWidget(parent), settings(std::move(settings)), callbacks(std::move(callbacks)) {}
  QWidget* widget() override { return this; }
  void load(const QUrl& url) override { loads.push_back(url); }
  void evaluate(const QString& script, std::function<void(const QVariant&)> done) override {
    scripts.push_back(script);
    if (done) done(QVariant());
  }
  void reload() override { ++reloads; }
  bool canGoBack() const override { return back; }
  void goBack() override { ++backSteps; }
  bool canGoForward() const override { return forward; }
  void goForward() override {}
  void clearHistory() override { ++historyClears; }
  QUrl url() const override { return current; }
  QString title() const override { return pageTitle; }

  EngineSettings settings;
  EngineCallbacks callbacks;
  std::vector<QUrl> loads;
  std::vector<QString> scripts;
  QUrl current;
  QString pageTitle;
  bool back = false;
  bool forward = false;
  int reloads = 0;
  int backSteps = 0;
  int historyClears = 0;
};

class FakeEngine : public WebEngine {
 public:
  EngineView* createView(QWidget* parent, const EngineSettings& settings,
                         EngineCallbacks callbacks) override {
    auto* view = new FakeEngineView(parent, settings, std::move(callbacks));
    views.push_back(view);
    return view;
  }
  std::vector<QPointer<FakeEngineView>> views;
};

// Provides `window` as the window control on `host`; the test keeps it.
inline void provideWindow(QWidget& host, frame::WindowControl& window) {
  frame::provide<frame::WindowControl>(
      host, std::shared_ptr<frame::WindowControl>(&window, [](frame::WindowControl*) {}));
}

// Fresh fakes of the three ports for one test, provided on `host` (the
// window a test's screens and dispatches act for) and on any other window
// the test hosts with provideOn.
class WiredPorts {
 public:
  WiredPorts();
  void provideOn(QWidget& window) const;
  QWidget host;
  std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
  std::shared_ptr<FakeSheetOpener> sheets = std::make_shared<FakeSheetOpener>();
  std::shared_ptr<FakePartnerFlows> flows = std::make_shared<FakePartnerFlows>();
};

}  // namespace zw::web::test
