/*
 * Builds the first-run screen and runs the flows behind its two buttons. Each click starts a
 * coroutine that is detached, since a signal handler cannot wait for it. Creating a wallet pushes
 * a route on top of this screen, while a successful import replaces the routes with the home
 * screen after a short message and the screen-lock steps. The import may outlast the widget, so it
 * checks a guarded pointer after its waits before touching members.
 */
#include "screens/intro/intro.h"

#include <qcoro/qcorotimer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <chrono>

#include "frame/defines/app_colors.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "screens/intro/import_prompts.h"
#include "frame/widget/feedback.h"
#include "frame/widget/icon_label_widget.h"
#include "frame/widget/navigator.h"
#include "frame/widget/screen_lock_widget.h"
#include "frame/widget/theme.h"

namespace zw::screens {
namespace {

using frame::AppColors;
using namespace std::chrono_literals;

// The picture, the title and the message of one page, centred.
QWidget* makePage(const QString& title, const QString& message, const QString& picture) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("introPage"));
  auto* column = new QVBoxLayout(page);
  // One part of the spare height goes above and two parts below, so the content sits a little over
  // the middle: 300 spare pixels split into 100 and 200.
  column->addStretch(1);
  // The picture is square, and its side is held between 120 and 320 whatever the window gives: 90
  // becomes 120 and 400 becomes 320.
  const double side =
      std::clamp(frame::DisplayMetricUtils::getScaledSize(*page, 0.5), 120.0, 320.0);
  const frame::ImageContent image(frame::ImageContentType::ASSET_VECTOR, picture,
                                  QSizeF(side, side));
  column->addWidget(image.makeWidget(page), 0, Qt::AlignHCenter);
  auto* titleLabel = new QLabel(title, page);
  titleLabel->setObjectName(QStringLiteral("introTitle"));
  titleLabel->setAlignment(Qt::AlignCenter);
  // The look's accent for text: the primary colour itself is too dark to
  // read on the dark look's window.
  titleLabel->setStyleSheet(
      QStringLiteral("font-size: 22px; font-weight: 700; color: %1;")
          .arg(QColor::fromRgba(frame::Theme::colorsAt(*page).accentText).name()));
  column->addWidget(titleLabel);
  auto* messageLabel = new QLabel(message, page);
  messageLabel->setObjectName(QStringLiteral("introMessage"));
  messageLabel->setAlignment(Qt::AlignCenter);
  messageLabel->setWordWrap(true);
  column->addWidget(messageLabel);
  column->addStretch(2);
  return page;
}

// The colours are written into the sheet as fixed values, so a button keeps the ones it was built
// with until a new sheet is set.
QString introButtonStyle(QRgb background, QRgb foreground) {
  return QStringLiteral(
             "QPushButton { background: %1; color: %2; border: none; border-radius: 0; "
             "font-size: 15px; font-weight: 600; min-height: 64px; }")
      .arg(QColor::fromRgba(background).name(), QColor::fromRgba(foreground).name());
}

}  // namespace

Intro::Intro(QWidget* parent) : frame::LifecycleState(parent) {
  setObjectName(QStringLiteral("intro"));
  pages_ = new frame::PagedView(frame::PagedView::Options(), this);
  // The page table: one page.
  pages_->addPage(makePage(frame::tr_("sm10_a00_text_01"), frame::tr_("sm10_a00_text_02"),
                           QStringLiteral("resources/images/vector/vector_intro_page_01.svg")));

  const auto& dark = AppColors::themeColorDark();
  import_ = new QPushButton(frame::tr_("import_keystore"), this);
  import_->setObjectName(QStringLiteral("introImport"));
  import_->setStyleSheet(introButtonStyle(dark.shade(400), dark.shade(900)));
  create_ = new QPushButton(frame::tr_("new_create"), this);
  create_->setObjectName(QStringLiteral("introCreate"));
  // The look's primary, as every other filled button: the light look's
  // purple stood alone as the one coloured button of the dark look.
  create_->setStyleSheet(introButtonStyle(frame::Theme::colorsAt(*this).primary, dark.shade(100)));
  create_->setDefault(true);
  connect(import_, &QPushButton::clicked, this,
          [this] { frame::detach(importKeystore(), "intro: importKeystore"); });
  connect(create_, &QPushButton::clicked, this,
          [this] { frame::detach(createWallet(), "intro: createWallet"); });

  auto* bar = new QHBoxLayout;
  bar->setSpacing(0);
  // Equal stretch and no spacing make the two buttons fill the bottom edge as halves of one bar.
  bar->addWidget(import_, 1);
  bar->addWidget(create_, 1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(pages_, 1);
  column->addLayout(bar);
}

QCoro::Task<void> Intro::createWallet() {
  auto* navigator = frame::Navigator::of(this);
  // With no navigator there is nowhere to go, and the flow ends quietly.
  if (!navigator) co_return;
  co_await navigator->push(QStringLiteral("/join"));
}

QCoro::Task<void> Intro::importKeystore() {
  // The window stays live while the file dialog and the password questions are open, so a second
  // click could otherwise start a second import beside the first.
  if (busy_) co_return;
  // Becomes null when the screen is destroyed during a wait; `this` would then dangle.
  QPointer<Intro> self(this);
  busy_ = true;
  const ImportOutcome outcome = co_await importKeystoreFromPlatformFile(this);
  // Must come before busy_ is written, as that is a member of a screen that may be gone.
  if (!self) co_return;
  busy_ = false;
  auto& feedback = frame::Feedback::instance();
  // A cancel is the person's choice, not a failure: nothing to say.
  if (outcome.end == ImportEnd::Cancelled) co_return;
  if (outcome.end == ImportEnd::Refused) {
    feedback.showError(outcome.message, 500ms);
    co_return;
  }
  feedback.showSuccess(outcome.message, 500ms, false);
  // Waits as long as the success message is given, so that it can be read before the screen
  // changes.
  co_await QCoro::sleepFor(500ms);
  if (!self) co_return;
  // These two calls are static and need no live screen, so one check after both is enough before
  // `this` is used again.
  co_await frame::ScreenLockWidget::launchCovered();
  co_await frame::ScreenLockWidget::onDeviceScreenFilter();
  if (!self) co_return;
  if (auto* navigator = frame::Navigator::of(this))
    navigator->reset(QStringLiteral("/wallet_main"));
}

}  // namespace zw::screens
