/*
 * Shows the progress of the start-up and then leaves for the next screen. initState starts the
 * controller's steps, and each `changed` signal leads to rebuild, which refreshes the widgets and
 * ends in decide. Once the steps have ended, decide starts the pop-ups or the launch as detached
 * coroutines. Those hold a QPointer to the splash and ask it after their waits, because the widget
 * may be destroyed meanwhile. `popupShowing_` and `launching_` keep repeated layout passes from
 * opening the same thing twice.
 */
#include "screens/splash/splash.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include "common/log.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/navigator.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/screen_lock_widget.h"
#include "network/config/asset_bundle.h"
#include "screens/notification/notice_dialog.h"
#include "screens/notification/notification_popup_widget.h"
#include "services/keystore_service.h"

namespace zw::screens {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLogoLight = "resources/images/vector/vector_splash_logo_light.svg";
constexpr const char* kLogoDark = "resources/images/vector/vector_splash_logo_dark.svg";

// A turning arc, 3 wide, while the steps run.
class Spinner : public QWidget {
 public:
  explicit Spinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(28, 28);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
      // 6 degrees every 16 ms make a full turn in 60 ticks, a little under one second.
      angle_ = (angle_ + 6) % 360;
      update();
    });
  }
  // Hiding the spinner also stops its timer, so it asks for no repaints while an error shows.
  void setRunning(bool running) {
    running ? timer_.start() : timer_.stop();
    setVisible(running);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The negated start makes
    // the arc turn clockwise, and 270 * 16 leaves a quarter of the circle open. The inset of 3
    // keeps the pen, which reaches 1.5 beyond its path, inside the widget.
    painter.drawArc(rect().adjusted(3, 3, -3, -3), -angle_ * 16, 270 * 16);
  }

 private:
  QTimer timer_;
  int angle_ = 0;
};

}  // namespace

Splash::Splash(QWidget* parent) : frame::LifecycleState(parent) {
  setObjectName(QStringLiteral("splash"));
  controller_ = new SplashController(this);

  logo_ = new QLabel(this);
  logo_->setAlignment(Qt::AlignCenter);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("splashStatus"));
  status_->setAlignment(Qt::AlignCenter);
  spinner_ = new Spinner(this);
  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("splashError"));
  error_->setAlignment(Qt::AlignCenter);
  error_->setWordWrap(true);
  error_->setTextFormat(Qt::PlainText);
  error_->setStyleSheet(
      QStringLiteral("color: %1;").arg(QColor::fromRgba(frame::AppColors::colorBrinkPink).name()));
  retry_ = new QPushButton(frame::tr_("splash_retry"), this);
  retry_->setObjectName(QStringLiteral("splashRetry"));
  retry_->setDefault(true);
  // The button serves two failures. With a failed step the controller resumes there; without one
  // it was the keystore count in launchWallet that failed, and rebuild hides the error and reaches
  // the launch again through decide.
  connect(retry_, &QPushButton::clicked, this, [this] {
    if (controller_->failedStep()) {
      frame::detach(controller_->retry(), "splash: retry");
    } else {
      rebuild();
    }
  });

  auto* column = new QVBoxLayout(this);
  column->addWidget(logo_, 1);
  column->addSpacing(20);
  column->addWidget(status_);
  column->addSpacing(10);
  column->addWidget(spinner_, 0, Qt::AlignHCenter);
  column->addWidget(error_);
  column->addWidget(retry_, 0, Qt::AlignHCenter);
  column->addSpacing(48);

  connect(controller_, &SplashController::changed, this, &Splash::rebuild);
  paintLogo();
  // No step has begun yet, so this first pass only sets the texts and hides the error and the
  // button; its decision is Wait.
  rebuild();
}

Splash::~Splash() = default;

void Splash::initState() {
  frame::LifecycleState::initState();
  // Nothing waits for the task itself: progress and failure come back through the controller's
  // `changed` signal.
  frame::detach(controller_->run(), "splash: run");
}

void Splash::resizeEvent(QResizeEvent* event) {
  frame::LifecycleState::resizeEvent(event);
  decide();
}

void Splash::changeEvent(QEvent* event) {
  frame::LifecycleState::changeEvent(event);
  // The logo is a pixmap rendered for one look, light or dark, so a new palette or style needs a
  // new one.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) paintLogo();
  if (event->type() == QEvent::LanguageChange) rebuild();
}

QPixmap Splash::logo(const QWidget& context, int size) {
  const char* asset = frame::AppColors::switchThemeMode(context, kLogoLight, kLogoDark);
  QSvgRenderer svg(QString::fromStdString((config::assetRoot() / asset).string()));
  if (!svg.isValid()) return {};
  const qreal ratio = context.devicePixelRatioF();
  // The image is made in device pixels to stay sharp: size 200 at a ratio of 1.5 gives 300 by 300.
  // Setting the ratio on it afterwards makes it take up 200 again in the layout.
  QImage image(QSize(size, size) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg.render(&painter);
  // The painter must let go of the image before the image is altered and converted.
  painter.end();
  image.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(image);
}

void Splash::paintLogo() {
  const QPixmap pixmap = logo(*this, 200);
  if (pixmap.isNull()) {
    logo_->clear();
  } else {
    logo_->setPixmap(pixmap);
  }
}

void Splash::rebuild() {
  status_->setText(controller_->initialized() ? frame::tr_("initialize_complete")
                                              : frame::tr_("initializing"));
  const bool failed = controller_->failedStep().has_value() && !controller_->running();
  // The spinner turns whenever no step has failed, so it also runs on while the pop-ups show and
  // the wallet is being opened.
  static_cast<Spinner*>(spinner_)->setRunning(!failed);
  error_->setVisible(failed);
  retry_->setVisible(failed);
  if (failed) error_->setText(controller_->errorText());
  decide();
}

void Splash::decide() {
  // Decisions wait for the end of the steps: the state they read is written
  // step by step meanwhile.
  if (controller_->running() || launching_) return;
  switch (decideSplash(controller_->facts(popupShowing_))) {
    case SplashAction::Wait:
      return;
    case SplashAction::ShowPopups:
      // A QCoro task runs at once up to its first wait, so `popupShowing_`, or `launching_` for
      // the launch, is already set when decide returns.
      frame::detach(showPopups(), "splash: showPopups");
      return;
    case SplashAction::DropPopupsAndLaunch:
      // Dropped before the launch, so that a second try after a failed keystore count does not
      // meet the notices again.
      controller_->dropPopups();
      frame::detach(launchWallet(), "splash: launchWallet");
      return;
    case SplashAction::Launch:
      frame::detach(launchWallet(), "splash: launchWallet");
      return;
  }
}

QCoro::Task<void> Splash::showPopups() {
  QPointer<Splash> self(this);
  popupShowing_ = true;
  // After a new wallet the card saying where its backup went is still up:
  // the notices wait until it is put away, so that one message at a time
  // asks for the person's eyes and keys (the notices' mask dimmed the
  // window around the card, and the two stood one over the other).
  while (frame::PinnedNotice::instance().current()) {
    // The wait ends with the signal or after 250 ms, and the loop asks for the current card again
    // either way.
    co_await qCoro(&frame::PinnedNotice::instance(), &frame::PinnedNotice::changed, 250ms);
    if (!self) co_return;
  }
  co_await QCoro::sleepFor(250ms);
  if (!self) co_return;
  // This is a copy; the controller keeps its own list until dropPopups below.
  std::vector<net::Popup> popups = controller_->popupList().value_or(std::vector<net::Popup>());
  auto* widget = new NotificationPopupWidget(std::move(popups), true);
  co_await NoticeDialog::open(widget, 16, frame::Navigator::of(this));
  if (!self) co_return;
  co_await QCoro::sleepFor(500ms);
  if (!self) co_return;
  // The flag and the list are cleared before rebuild. With the list still there, its decision
  // could open the same notices again instead of launching.
  popupShowing_ = false;
  controller_->dropPopups();
  rebuild();
}

QCoro::Task<void> Splash::launchWallet() {
  QPointer<Splash> self(this);
  // Set before the first wait, so a resize during the count cannot start a second launch. It is
  // taken back only when the count fails.
  launching_ = true;
  std::size_t keystores = 0;
  try {
    keystores = co_await services::KeystoreService::count();
  } catch (...) {
    // Not knowing whether a wallet exists, the splash opens neither screen:
    // the error shows and "try again" asks once more.
    logCaughtFailure(LogChannel::Main, "[Splash] counting the keystores failed: ");
    if (!self) co_return;
    launching_ = false;
    // The controller knows no failed step here, so the labels are set directly; the next rebuild
    // hides them again.
    error_->setText(frame::errorText(std::current_exception()));
    error_->setVisible(true);
    retry_->setVisible(true);
    co_return;
  }
  if (!self) co_return;
  // With a wallet stored, both lock screen steps end before the route changes. They use no member
  // of the splash, so one check after the two is enough.
  if (keystores > 0) {
    co_await frame::ScreenLockWidget::launchCovered();
    co_await frame::ScreenLockWidget::onDeviceScreenFilter();
    if (!self) co_return;
  }
  if (auto* navigator = frame::Navigator::of(this)) {
    // The route being replaced is the splash's own, so no member is touched after this.
    frame::detach(navigator->replace(QString::fromLatin1(launchRoute(keystores))),
                  "splash: replace");
  }
}

}  // namespace zw::screens
