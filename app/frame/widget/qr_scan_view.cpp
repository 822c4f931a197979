/*
 * Runs a full-page QR scan and hands its result back as a link. open() pushes the page and waits;
 * showing it starts the scanner, and a QR code, the cancel button or Esc leads to end(), which
 * stops the scanner, emits finished() and ends the route. The route's value then wakes open(),
 * which returns it as an optional string.
 */
#include "frame/widget/qr_scan_view.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/navigator.h"

namespace zw::frame {
namespace {

// A query component as forms encode it: unreserved characters stay, a
// space becomes "+", every other byte of the UTF-8 form is percent-encoded.
QString encodeQueryComponent(const QString& text) {
  QString out;
  for (const char byte : text.toUtf8()) {
    const auto c = static_cast<unsigned char>(byte);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += QChar(c);
    } else if (c == ' ') {
      out += u'+';
    } else {
      // Works on bytes, not characters: "é" is C3 A9 in UTF-8 and becomes "%C3%A9", while "/"
      // becomes "%2F".
      out += QStringLiteral("%%1").arg(c, 2, 16, QChar(u'0')).toUpper();
    }
  }
  return out;
}

}  // namespace

QString QrScanView::resultLink(const QString& text) {
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid() || url.scheme().isEmpty()) {
    QString link = QStringLiteral("zorvane://extinterface?payload");
    if (!text.isEmpty()) link += u'=' + encodeQueryComponent(text);
    return link;
  }
  return url.toString(QUrl::FullyEncoded);
}

int QrScanView::scanWindowSide(QSize screen) {
  // One short side is enough for the small window: 800 by 390 gives 240, 400 by 400 gives 300.
  return screen.width() < 400 || screen.height() < 400 ? 240 : 300;
}

QrScanView::QrScanView(std::unique_ptr<QrFrameSource> source, QWidget* parent) : QWidget(parent) {
  if (!source) source = makeCameraFrameSource();
  scanner_ = new QrScanner(std::move(source), this);
  preview_ = new CameraPreview(scanner_, this);
  // The cancel button floats over the picture at the bottom centre, 32 from
  // its slot's edges.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(preview_, 0, 0);
  auto* slot = new QWidget(this);
  auto* slotLayout = new QVBoxLayout(slot);
  slotLayout->setContentsMargins(32, 32, 32, 32);
  cancel_ = new QPushButton(tr_("cancel"), slot);
  slotLayout->addWidget(cancel_);
  // Shares cell (0, 0) with the preview; made after it, the slot is stacked above the picture.
  grid->addWidget(slot, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
  cancel_->setMinimumSize(100, 48);
  cancel_->setCursor(Qt::PointingHandCursor);
  cancel_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; font-size: 16px; border: none;"
                     " border-radius: 10px; padding: 0 24px; }")
          .arg(QColor(AppColors::primaryColor).name()));
  connect(cancel_, &QPushButton::clicked, this, [this] { end(std::nullopt); });
  connect(scanner_, &QrScanner::scanned, this, [this](const ScannedCode& code) {
    if (!code.isQr) return;  // another barcode: scanning goes on
    scanner_->finish();
    end(resultLink(code.text));
  });
}

QCoro::Task<std::optional<QString>> QrScanView::open(std::unique_ptr<QrFrameSource> source,
                                                     Navigator* navigator) {
  Navigator* target = navigator ? navigator : Navigator::of(nullptr);
  if (!target) co_return std::nullopt;
  auto* view = new QrScanView(std::move(source));
  const RouteResult result = co_await target->pushPage(view, QStringLiteral("/qr_scan"));
  // Cancel ends the route without a value, which comes back to the caller as nothing.
  if (!result || !result->canConvert<QString>()) co_return std::nullopt;
  co_return result->toString();
}

void QrScanView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  scanner_->start();
}

void QrScanView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  preview_->setWindowSide(scanWindowSide(window()->size()));
}

void QrScanView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    end(std::nullopt);
    return;
  }
  QWidget::keyPressEvent(event);
}

void QrScanView::end(std::optional<QString> link) {
  scanner_->finish();
  // Emitted before the route ends, so a listener gets the link even where the page sits under no
  // navigator. `this` is used afterwards: a directly connected slot must not delete the page.
  emit finished(link);
  if (Navigator* navigator = Navigator::of(this)) {
    navigator->finish(this, link ? RouteResult(QVariant(*link)) : RouteResult());
  }
}

}  // namespace zw::frame
