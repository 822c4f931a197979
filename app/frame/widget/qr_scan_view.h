#pragma once

#include <qcoro/qcorotask.h>

#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "frame/widget/qr_frame_source.h"
#include "frame/widget/qr_scanner.h"

namespace zw::frame {

class Navigator;

// A camera page that reads one QR code and ends with it as a link: a text
// that is a URI with a scheme comes back as that URI, anything else (an
// address, a key) wrapped as the payload of "zorvane://extinterface", so the
// caller can treat every result as a deep link. Other barcodes are ignored.
// Cancel (or Esc) ends it with nothing.
class QrScanView : public QWidget {
  Q_OBJECT

 public:
  // `source`: the camera unless given (tests feed pictures).
  explicit QrScanView(std::unique_ptr<QrFrameSource> source = {}, QWidget* parent = nullptr);

  // Pushes the page on `navigator` (the application's when none); the link,
  // or nothing.
  static QCoro::Task<std::optional<QString>> open(std::unique_ptr<QrFrameSource> source = {},
                                                  Navigator* navigator = nullptr);

  // What a scanned text becomes.
  static QString resultLink(const QString& text);
  // The side of the scan window on a screen of `screen` logical pixels.
  static int scanWindowSide(QSize screen);

  QPushButton* cancelButton() const { return cancel_; }
  CameraPreview* preview() const { return preview_; }
  QrScanner* scanner() const { return scanner_; }

 signals:
  void finished(std::optional<QString> link);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void end(std::optional<QString> link);

  QrScanner* scanner_;
  CameraPreview* preview_;
  QPushButton* cancel_;
};

}  // namespace zw::frame
