/*
 * Builds the browser page around one controller that the handler, the web view and the bar's
 * buttons share. A page-loaded report comes back through the handler's callback to pageLoaded,
 * which stores the title and both history states, and refreshHeader copies these to the widgets.
 * backAction decides from the stored state, not from the controller, whether to step back or
 * close.
 */
#include "web/webview/platform_web_browser.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/plain_tool_tip.h"
#include "web/webview/platform_web_view.h"
#include "web/webview/platform_web_view_controller.h"
#include "web/webview/web_ports.h"
#include "web/webview/zor_wallet_web_handler.h"

namespace zw::web {
namespace {

using frame::AppColors;

QToolButton* barButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& label) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setIconSize(QSize(18, 18));
  button->setText(label);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  // The fixed white would also cover a disabled button, so that state gets its own fainter white:
  // alpha 90 of 255, about 35%.
  button->setStyleSheet(
      QStringLiteral("QToolButton { padding: 4px; border-radius: 5px; color: white; }"
                     " QToolButton:disabled { color: rgba(255, 255, 255, 90); }"));
  return button;
}

}  // namespace

PlatformWebBrowser::PlatformWebBrowser(QString url, QWidget* parent)
    : QWidget(parent), url_(std::move(url)) {
  controller_ = new PlatformWebViewController(this);
  // The pointer turns null once the browser is destroyed, so a late callback does nothing.
  QPointer<PlatformWebBrowser> self(this);
  handler_ = new ZorWalletWebViewHandler(
      [self](const QString& address, const QString& title) {
        if (self) self->pageLoaded(address, title);
      },
      controller_, this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QFrame(this);
  header->setObjectName(QStringLiteral("browserHeader"));
  header->setFixedHeight(64);
  // Selecting by object name keeps the border off the title label, which is a QFrame too.
  header->setStyleSheet(QStringLiteral("#browserHeader { border-bottom: 1px solid %1; }")
                            .arg(QColor(AppColors::colorHeather).name()));
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(8, 8, 8, 8);
  close_ = new QToolButton(header);
  close_->setFixedSize(48, 48);
  close_->setIconSize(QSize(24, 24));
  close_->setIcon(style()->standardIcon(
      layoutDirection() == Qt::RightToLeft ? QStyle::SP_ArrowForward : QStyle::SP_ArrowBack));
  close_->setAutoRaise(true);
  close_->setAccessibleName(frame::tr_("close"));
  headerRow->addWidget(close_);
  titleLabel_ = new QLabel(header);
  // The title comes from the page; QLabel's default would render text that looks like markup.
  titleLabel_->setTextFormat(Qt::PlainText);
  QFont titleFont = titleLabel_->font();
  titleFont.setPixelSize(20);
  titleFont.setWeight(QFont::Medium);
  titleLabel_->setFont(titleFont);
  titleLabel_->setMinimumWidth(0);
  // Ignoring the label's size hint keeps a long title from widening the window; the label just
  // takes the space left.
  titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  headerRow->addWidget(titleLabel_, 1);
  column->addWidget(header);

  // Uses the member because the parameter `url` was already moved from.
  webView_ = new PlatformWebView(url_, controller_, &handler_->platformWebViewHandler(), 0.0, this);
  column->addWidget(webView_, 1);

  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("browserBar"));
  bar->setFixedHeight(48);
  bar->setStyleSheet(QStringLiteral("#browserBar { background: %1; }")
                         .arg(QColor(AppColors::themeColor().primary).name()));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(0, 0, 0, 0);
  // The labels are shown as they are written.
  back_ = barButton(bar, QStyle::SP_ArrowBack, QStringLiteral("back"));
  refresh_ = barButton(bar, QStyle::SP_BrowserReload, QStringLiteral("refresh"));
  forward_ = barButton(bar, QStyle::SP_ArrowForward, QStringLiteral("forward"));
  // Four equal stretches spread the three buttons evenly: 400 spare pixels give gaps of 100 each.
  barRow->addStretch(1);
  barRow->addWidget(back_);
  barRow->addStretch(1);
  barRow->addWidget(refresh_);
  barRow->addStretch(1);
  barRow->addWidget(forward_);
  barRow->addStretch(1);
  column->addWidget(bar);

  // The shell is looked up on the click, since openWebPage builds this page without a parent and
  // pushes it afterwards.
  connect(close_, &QToolButton::clicked, this, [this] { webShell(this)->popTop(); });
  connect(back_, &QToolButton::clicked, this, [this] { controller_->goBack(); });
  connect(forward_, &QToolButton::clicked, this, [this] { controller_->goForward(); });
  // The controller offers no reload, so the page is told by script to reload itself.
  connect(refresh_, &QToolButton::clicked, this,
          [this] { controller_->evaluateJs(QStringLiteral("location.reload();")); });
  // Must follow the making of the bar, because it sets back_ and forward_.
  refreshHeader();
}

void PlatformWebBrowser::pageLoaded(const QString&, const QString& title) {
  // An empty title clears the previous page's, which brings the fallback text back.
  title_ = title.isEmpty() ? std::nullopt : std::optional<QString>(title);
  canGoBack_ = controller_->canGoBack();
  canGoForward_ = controller_->canGoForward();
  refreshHeader();
}

void PlatformWebBrowser::refreshHeader() {
  const QString shown = title_ ? *title_ : frame::tr_("wallet_detail_homepage");
  titleLabel_->setText(shown);
  titleLabel_->setToolTip(frame::plainToolTip(shown));
  back_->setEnabled(canGoBack_);
  forward_->setEnabled(canGoForward_);
}

// The flag starts false, so before a page has loaded this closes the browser.
void PlatformWebBrowser::backAction() {
  if (canGoBack_) {
    controller_->goBack();
    return;
  }
  webShell(this)->popTop();
}

void PlatformWebBrowser::keyPressEvent(QKeyEvent* event) {
  // The modifiers must be exactly Alt: Alt+Shift+Left goes on to QWidget.
  const bool altLeft = event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier;
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back || altLeft) {
    backAction();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zw::web
