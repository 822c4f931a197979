#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

namespace zw::web {

class PlatformWebView;
class PlatformWebViewController;
class ZorWalletWebViewHandler;

// A full page that shows one web address inside the wallet, with the whole
// JavaScript bridge: a header (close, the page's title) and a bar of back,
// refresh and forward. The back action (Esc, Alt+Left) steps back in the
// page while it can and closes the page otherwise.
class PlatformWebBrowser : public QWidget {
  Q_OBJECT

 public:
  explicit PlatformWebBrowser(QString url, QWidget* parent = nullptr);

  // The page's title, none until a page has finished loading with one.
  const std::optional<QString>& title() const { return title_; }
  bool canGoBackState() const { return canGoBack_; }
  bool canGoForwardState() const { return canGoForward_; }

  QLabel* titleLabel() const { return titleLabel_; }
  QToolButton* closeButton() const { return close_; }
  QToolButton* backButton() const { return back_; }
  QToolButton* refreshButton() const { return refresh_; }
  QToolButton* forwardButton() const { return forward_; }
  PlatformWebView* webView() const { return webView_; }
  PlatformWebViewController& controller() const { return *controller_; }
  ZorWalletWebViewHandler& handler() const { return *handler_; }

  // The system back action: a step back in the page, or closing it.
  void backAction();
  // What the page-loaded callback does: the title and both history states
  // are read again and shown.
  void pageLoaded(const QString& url, const QString& title);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void refreshHeader();

  QString url_;
  std::optional<QString> title_;
  bool canGoBack_ = false;
  bool canGoForward_ = false;
  PlatformWebViewController* controller_;
  ZorWalletWebViewHandler* handler_;
  QLabel* titleLabel_ = nullptr;
  QToolButton* close_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* refresh_ = nullptr;
  QToolButton* forward_ = nullptr;
  PlatformWebView* webView_ = nullptr;
};

}  // namespace zw::web
