#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace zw::frame {

// A QR code of a text, drawn square in the widget: dark modules on white
// with a quiet margin of four modules, as large as the widget allows.
class QrCodeWidget : public QWidget {
  Q_OBJECT

 public:
  explicit QrCodeWidget(QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  void setDarkColor(QColor color);
  // Shows nothing, and overwrites the text and the drawn code first: for a
  // code that showed a secret (a private key).
  void wipe();

  // The code of `text` as an image about `side` pixels wide (whole pixels
  // per module); a null image when the text does not fit in a QR code.
  static QImage render(const QString& text, int side, QColor dark = Qt::black);

  QSize sizeHint() const override { return {160, 160}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return width; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor dark_ = Qt::black;
  QImage image_;
};

}  // namespace zw::frame
