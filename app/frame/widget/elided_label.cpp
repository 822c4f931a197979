#include "frame/widget/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

#include "frame/widget/plain_tool_tip.h"

namespace zw::frame {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

void ElidedLabel::setFullText(const QString& text) {
  if (text != full_) {
    full_ = text;
    updateGeometry();
  }
  elide();
}

QSize ElidedLabel::sizeFor(const QString& text) const {
  const QMargins margins = contentsMargins();
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text) + 2 * margin() + margins.left() + margins.right() + 1,
          QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const { return sizeFor(full_); }

QSize ElidedLabel::minimumSizeHint() const { return sizeFor(QStringLiteral("…")); }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    updateGeometry();
    elide();
  }
}

void ElidedLabel::elide() {
  const int room = contentsRect().width() - 2 * margin();
  const QString shown = QFontMetrics(font()).elidedText(full_, Qt::ElideRight, std::max(0, room));
  if (shown != text()) QLabel::setText(shown);
  // The whole text for the pointer's tooltip, and for a screen reader,
  // which would otherwise read the cut one.
  const QString whole = shown == full_ ? QString() : full_;
  setToolTip(plainToolTip(whole));
  setAccessibleName(whole);
}

}  // namespace zw::frame
