#pragma once

#include <QLabel>

namespace zw::frame {

// A one-line label that cuts its text with "…" when it is wider than the
// room its layout gives it, instead of widening that layout. For texts
// without a bound on their length, such as a wallet's name: a long one, with
// no blank to wrap at, pushed the balances beside it out of the window. The
// whole text is its tooltip and its accessible name while it is cut. Plain
// text only.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // Use this, not QLabel::setText: what the label shows is made from it.
  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }
  bool isCut() const { return text() != full_; }

  // As wide as the whole text; it gives way down to the width of "…".
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QSize sizeFor(const QString& text) const;
  void elide();

  QString full_;
};

}  // namespace zw::frame
