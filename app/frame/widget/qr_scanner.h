#pragma once

#include <QImage>
#include <QObject>
#include <QWidget>
#include <memory>

#include "frame/defines/qr_image_decoder.h"
#include "frame/widget/qr_frame_source.h"

namespace zw::frame {

// Reads codes from a frame source: one frame at a time is decoded on a
// worker, and frames that arrive meanwhile are dropped (the camera is
// "paused" while a result is looked at). After accept() the source stops
// and nothing more is reported, so a late frame can never end a second
// route. Decoded texts are never logged: a QR code may hold a private key.
class QrScanner : public QObject {
  Q_OBJECT

 public:
  explicit QrScanner(std::unique_ptr<QrFrameSource> source, QObject* parent = nullptr);
  ~QrScanner() override;

  QrFrameSource* source() const { return source_.get(); }
  const QImage& lastFrame() const { return lastFrame_; }
  bool isBusy() const { return busy_; }
  bool isFinished() const { return finished_; }
  bool isPaused() const { return paused_; }

  void start();
  // Ends scanning: the source stops and no further code is reported.
  void finish();
  // While paused the source stops and nothing is reported, not even a code
  // of a frame that was being decoded; resume() takes up scanning again.
  void pause();
  void resume();

 signals:
  // Every code found, of any format, while not finished; the receiver calls
  // finish() to keep it.
  void scanned(const ScannedCode& code);
  void frameChanged();

 private:
  void onFrame(const QImage& frame);

  std::unique_ptr<QrFrameSource> source_;
  QImage lastFrame_;
  bool busy_ = false;
  bool finished_ = false;
  bool paused_ = false;
};

// The camera picture with the scan window drawn over it: a square in the
// pink accent colour with rounded corners (radius 10) and corner strokes of
// 30, of `windowSide` pixels, centred.
class CameraPreview : public QWidget {
  Q_OBJECT

 public:
  explicit CameraPreview(QrScanner* scanner, QWidget* parent = nullptr);
  void setWindowSide(int side);
  int windowSide() const { return side_; }
  QRect scanWindow() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QrScanner* scanner_;
  int side_ = 300;
};

}  // namespace zw::frame
