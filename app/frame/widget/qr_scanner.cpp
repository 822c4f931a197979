/*
 * Takes pictures from a frame source, has them decoded on a worker pool one at a time, and paints
 * the latest one with a scan window over it. Each frame is stored and announced for the preview
 * first, and goes to the decoder only when no decode is running. The three flags for busy, paused
 * and finished are checked both when a frame arrives and again when its result comes back, because
 * the state may have changed in between.
 */
#include "frame/widget/qr_scanner.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "bridge/tasks.h"
#include "common/log.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"

namespace zw::frame {
namespace {

// The parameters are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first suspension.
QCoro::Task<void> decodeFrame(QPointer<QrScanner> scanner, QImage frame,
                              std::function<void(std::optional<ScannedCode>)> done) {
  auto work = [frame] { return QrImageDecoder::scanImage(frame); };
  std::optional<ScannedCode> code;
  try {
    code = co_await bridge::Tasks::run(bridge::Lane::Pool, work);
  } catch (const std::exception&) {
    // A failed decode leaves `code` empty and still goes on to `done`, which has to run to clear
    // the busy flag.
    logCaughtFailure(LogChannel::Main, "");
  }
  // `done` holds a bare pointer to the scanner, so it may run only while the scanner still exists.
  if (scanner) done(std::move(code));
}

}  // namespace

QrScanner::QrScanner(std::unique_ptr<QrFrameSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {
  if (source_) connect(source_.get(), &QrFrameSource::frameReady, this, &QrScanner::onFrame);
}

QrScanner::~QrScanner() {
  if (source_) source_->stop();
}

// Does nothing once finished, so a resume() after finish() cannot bring the source back.
void QrScanner::start() {
  if (source_ && !finished_) source_->start();
}

void QrScanner::finish() {
  finished_ = true;
  if (source_) source_->stop();
}

void QrScanner::pause() {
  paused_ = true;
  if (source_) source_->stop();
}

void QrScanner::resume() {
  paused_ = false;
  start();
}

void QrScanner::onFrame(const QImage& frame) {
  if (finished_ || paused_ || frame.isNull()) return;
  // Stored before the busy check, so the preview keeps moving while an older frame is being
  // decoded.
  lastFrame_ = frame;
  emit frameChanged();
  if (busy_) return;
  busy_ = true;
  frame::detach(decodeFrame(this, frame,
                            [this](std::optional<ScannedCode> code) {
                              busy_ = false;
                              if (!code || finished_ || paused_) return;
                              logPrint(LogChannel::Main,
                                       "qr scan result [" + code->format.toStdString() +
                                           "] : " + std::to_string(code->text.size()) +
                                           " characters");
                              emit scanned(*code);
                            }),
                "qr_scanner: decodeFrame");
}

CameraPreview::CameraPreview(QrScanner* scanner, QWidget* parent)
    : QWidget(parent), scanner_(scanner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(scanner_, &QrScanner::frameChanged, this, qOverload<>(&QWidget::update));
}

void CameraPreview::setWindowSide(int side) {
  side_ = side;
  update();
}

QRect CameraPreview::scanWindow() const {
  // Shrinks to fit a small widget: with a side of 300 in a 400 x 200 widget the window is 200
  // square at (100, 0).
  const int side = std::min({side_, width(), height()});
  return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void CameraPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const QImage& frame = scanner_->lastFrame();
  if (!frame.isNull()) {
    // Fill the widget, cropping what does not fit, as a camera view does.
    const QSize scaled = frame.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    // The offsets turn negative on the cropped axis: a 640 x 480 frame in a 300 x 300 widget
    // scales to 400 x 300 and is drawn from x = -50.
    const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                       scaled.width(), scaled.height());
    painter.drawImage(target, frame);
  } else if (scanner_->source() && !scanner_->source()->isAvailable()) {
    painter.setPen(Qt::white);
    painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                     tr_(scanner_->source()->unavailableKey()));
  }
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF window = scanWindow();
  // Dim what lies outside the scan window.
  QPainterPath outside;
  outside.addRect(rect());
  QPainterPath inside;
  inside.addRoundedRect(window, 10, 10);
  painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 128));
  // The corners of the window.
  const qreal stroke = 30, radius = 10;
  QPen pen{QColor(AppColors::pinkAccentColor)};
  pen.setWidthF(6);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const qreal l = window.left(), r = window.right(), t = window.top(), b = window.bottom();
  // Qt counts angles anticlockwise from three o'clock, so the sweep of -90 runs clockwise. For the
  // top left corner, arcTo first draws a line from (l, t + 30) up to (l, t + 10), then the arc to
  // (l + 10, t), and lineTo ends at (l + 30, t).
  auto corner = [&](QPointF start, QPointF arcCorner, QPointF end, qreal angle) {
    QPainterPath path(start);
    path.arcTo(QRectF(arcCorner, QSizeF(2 * radius, 2 * radius)), angle, -90);
    path.lineTo(end);
    painter.drawPath(path);
  };
  corner({l, t + stroke}, {l, t}, {l + stroke, t}, 180);
  corner({r - stroke, t}, {r - 2 * radius, t}, {r, t + stroke}, 90);
  corner({r, b - stroke}, {r - 2 * radius, b - 2 * radius}, {r - stroke, b}, 0);
  corner({l + stroke, b}, {l, b - 2 * radius}, {l, b - stroke}, 270);
}

}  // namespace zw::frame
