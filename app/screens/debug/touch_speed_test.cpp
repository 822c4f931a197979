/*
 * Turns mouse presses and releases on one label into a timed tapping run and shows the rates that
 * come of it. The event filter hands presses to tapDown() and releases to tapUp(); a short tap
 * while idle starts the run in track_ together with the ticker, and presses made during the run
 * are counted there. Each timeout goes through onTick(), which feeds the clock to the track and
 * then has rebuild() recompute and draw the figures. The track decides when a run is over, and the
 * ticker follows its timing() state.
 */
#include "screens/debug/touch_speed_test.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/background_support.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/glyph.h"
#include "frame/widget/navigator.h"

namespace zw::screens {
namespace {

using frame::AppColors;

// Dividing by 10 turns a percentage of ten taps a second back into taps a second: 85.0 reads
// "8.50" between the label and the unit.
QString rateText(const QString& label, double percent) {
  return label + QLatin1Char(' ') + TouchSpeedTest::counterText(percent / 10.0) + QLatin1Char(' ') +
         frame::tr_("easter_egg_touch_speed_test_meter_unit");
}

QLabel* counter(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600;"));
  return label;
}

}  // namespace

TouchSpeedTest::TouchSpeedTest(int64_t runLengthMs, QWidget* parent)
    : frame::LifecycleState(parent),
      track_(runLengthMs),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  setObjectName(QStringLiteral("touchSpeedTest"));
  ticker_.setInterval(static_cast<int>(TouchSpeedTrack::kTickMs));
  // Taps are stamped with the time of the latest tick, so uneven ticks would blur the rates; Qt's
  // default coarse timer allows about 5% of drift.
  ticker_.setTimerType(Qt::PreciseTimer);
  connect(&ticker_, &QTimer::timeout, this, &TouchSpeedTest::onTick);
  // Fires once per press, and only when the button is still down after 500 ms, because tapUp()
  // stops it.
  longPress_.setSingleShot(true);
  longPress_.setInterval(kLongPressMs);
  connect(&longPress_, &QTimer::timeout, this, &TouchSpeedTest::longPress);

  const QColor text = palette().color(QPalette::WindowText);
  auto* header = new QWidget(this);
  header->setFixedHeight(64);
  header->setObjectName(QStringLiteral("touchSpeedHeader"));
  header->setStyleSheet(QStringLiteral("#touchSpeedHeader { border-bottom: 1px solid %1; }")
                            .arg(QColor::fromRgba(AppColors::colorHeather).name()));
  auto* headerRow = new QHBoxLayout(header);
  auto* title = new QLabel(frame::tr_("easter_egg_touch_speed_test_title"), header);
  title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
  reset_ = new QToolButton(header);
  reset_->setObjectName(QStringLiteral("touchSpeedReset"));
  reset_->setIcon(frame::glyphIcon(frame::Glyph::Refresh, text, 24));
  reset_->setFixedSize(32, 32);
  reset_->setAutoRaise(true);
  close_ = new QToolButton(header);
  close_->setObjectName(QStringLiteral("touchSpeedClose"));
  close_->setIcon(frame::glyphIcon(frame::Glyph::Close, text, 24));
  close_->setFixedSize(32, 32);
  close_->setAutoRaise(true);
  connect(reset_, &QToolButton::clicked, this, &TouchSpeedTest::resetTapTrack);
  connect(close_, &QToolButton::clicked, this, [this] {
    // Without a navigator above this widget there is no route to finish, and the click does
    // nothing.
    if (auto* navigator = frame::Navigator::of(this)) {
      navigator->finish(this, QVariant(QStringLiteral("onClose")));
    }
  });
  headerRow->addWidget(title, 1);
  headerRow->addWidget(reset_);
  headerRow->addWidget(close_);

  auto* meterRow = new QHBoxLayout;
  meterRow->setContentsMargins(16, 24, 16, 24);
  meter_ = new QProgressBar(this);
  meter_->setObjectName(QStringLiteral("touchSpeedMeter"));
  // The bar takes the track's percentages as they are: 100 is ten taps a second, which is the "10"
  // written at its right end.
  meter_->setRange(0, 100);
  meter_->setTextVisible(false);
  meter_->setFixedHeight(32);
  meterValue_ = new QLabel(meter_);
  meterValue_->setAlignment(Qt::AlignCenter);
  meterValue_->setObjectName(QStringLiteral("touchSpeedMeterValue"));
  auto* meterLayout = new QHBoxLayout(meter_);
  meterLayout->setContentsMargins(0, 0, 0, 0);
  meterLayout->addWidget(meterValue_);
  meterRow->addWidget(new QLabel(QStringLiteral("0"), this));
  meterRow->addWidget(meter_, 1);
  meterRow->addWidget(new QLabel(QStringLiteral("10"), this));

  auto* counters = new QHBoxLayout;
  average_ = counter(this, QStringLiteral("touchSpeedAverage"));
  instantaneous_ = counter(this, QStringLiteral("touchSpeedInstantaneous"));
  highest_ = counter(this, QStringLiteral("touchSpeedHighest"));
  counters->addWidget(average_, 1);
  counters->addWidget(instantaneous_, 1);
  counters->addWidget(highest_, 1);

  auto* remainRow = new QHBoxLayout;
  remainRow->addStretch(1);
  remainRow->addWidget(new QLabel(frame::tr_("easter_egg_touch_speed_test_remain"), this));
  remain_ = counter(this, QStringLiteral("touchSpeedRemain"));
  remainRow->addWidget(remain_);
  remainRow->addWidget(new QLabel(frame::tr_("easter_egg_touch_speed_test_remain_seconds"), this));
  remainRow->addStretch(1);

  tapArea_ = new QLabel(frame::tr_("easter_egg_touch_speed_test_tap"), this);
  tapArea_->setObjectName(QStringLiteral("touchSpeedTapArea"));
  static_cast<QLabel*>(tapArea_)->setAlignment(Qt::AlignCenter);
  tapArea_->setAttribute(Qt::WA_StyledBackground);
  tapArea_->setStyleSheet(QStringLiteral("#touchSpeedTapArea { background: %1; color: white; "
                                         "border-radius: 16px; font-size: 20px; }")
                              .arg(QColor::fromRgba(AppColors::primaryColor).name()));
  // A QLabel has no click signal, so its mouse events are caught by eventFilter() instead.
  tapArea_->installEventFilter(this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(header);
  column->addLayout(meterRow);
  column->addLayout(counters);
  column->addSpacing(16);
  column->addLayout(remainRow);
  auto* area = new QVBoxLayout;
  area->setContentsMargins(12, 12, 12, 12);
  area->addWidget(tapArea_, 1);
  column->addLayout(area, 1);
  // Comes last because it writes to the labels created above. Before a run it shows zero rates and
  // the whole run length as time left.
  rebuild();
}

TouchSpeedTest::~TouchSpeedTest() { ticker_.stop(); }

QString TouchSpeedTest::counterText(double value) { return QString::number(value, 'f', 2); }

bool TouchSpeedTest::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tapArea_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      // Qt reports the second of two quick presses as a double click in place of a press. Without
      // this case about half of the fast taps would go uncounted.
      case QEvent::MouseButtonDblClick:
        tapDown();
        return true;
      case QEvent::MouseButtonRelease:
        tapUp();
        return true;
      default:
        break;
    }
  }
  return frame::LifecycleState::eventFilter(watched, event);
}

void TouchSpeedTest::tapDown() {
  pressed_ = true;
  longPress_.start();
  // The track ignores this while no run is timed, so the press that leads to the start of a run
  // adds nothing to the count.
  track_.tapping();
}

void TouchSpeedTest::tapUp() {
  // A tap is complete when its release comes before the long-press timer fires: 200 ms counts, 700
  // ms does not. This has to be read before stop(), which would make isActive() false for both.
  const bool completed = pressed_ && longPress_.isActive();
  pressed_ = false;
  longPress_.stop();
  if (completed && !track_.timing()) {
    track_.initTapTrack();
    // initTapTrack() refuses while a finished run still waits for its reset, so the ticker starts
    // only if a run really began.
    if (track_.timing()) ticker_.start();
  }
}

void TouchSpeedTest::longPress() {
  // The timer has already fired by now, so the release that follows is no completed tap and does
  // not start a new run at once.
  if (track_.started()) resetTapTrack();
}

void TouchSpeedTest::resetTapTrack() {
  // The ticker stops before the track is cleared, and the redraw comes last so that it shows the
  // idle values.
  ticker_.stop();
  track_.reset();
  rebuild();
}

void TouchSpeedTest::onTick() {
  track_.tick(clock_());
  // The tick that ends the run also stops the timer; the rebuild below still happens once more,
  // leaving the final figures on screen until a reset.
  if (!track_.timing()) ticker_.stop();
  rebuild();
}

void TouchSpeedTest::rebuild() {
  // Links that arrive while the test shows are delivered, as on the home
  // screen; asking again while the watch runs changes nothing.
  if (!frame::BackgroundSupport::instance().isDeliverWatch()) {
    frame::detach(frame::BackgroundSupport::instance().startDeliverWatch(),
                  "touch_speed_test: startDeliverWatch");
  }
  // The getters below return stored results, so the rates must be worked out before they are read.
  track_.computeRates();
  // QProgressBar ignores a value outside its range, so the bar is capped while the text is not: 12
  // taps a second fill it at 100 and read "12.00".
  meter_->setValue(static_cast<int>(std::min(100.0, track_.averageRate())));
  meterValue_->setText(
      rateText(frame::tr_("easter_egg_touch_speed_test_meter"), track_.averageRate()));
  average_->setText(
      rateText(frame::tr_("easter_egg_touch_speed_test_meter_average"), track_.averageRate()));
  instantaneous_->setText(rateText(frame::tr_("easter_egg_touch_speed_test_meter_instantaneous"),
                                   track_.instantaneousRate()));
  highest_->setText(rateText(frame::tr_("easter_egg_touch_speed_test_meter_instantaneous_max"),
                             track_.highestRate()));
  remain_->setText(QLatin1Char(' ') + counterText(track_.remainTime()) + QLatin1Char(' '));
}

}  // namespace zw::screens
