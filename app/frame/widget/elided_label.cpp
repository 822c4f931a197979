/*
 * Keeps a label's text on one line, cut to the width at hand. setFullText stores the text and its
 * escaped one-line form; sizeHint measures that form, not the cut text QLabel holds, so a narrowed
 * label still asks for its full width. New text, resizes and font or style changes all end in
 * elide, which cuts afresh from the stored line.
 */
#include "frame/widget/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

#include "common/utf8_text.h"
#include "frame/widget/plain_tool_tip.h"

namespace zw::frame {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

QString oneLine(const QString& text) {
  return QString::fromStdString(Utf8Text::escaped(text.toStdString()));
}

QString cutToLength(const QString& text, qsizetype characters) {
  const qsizetype whole = text.toUcs4().size();
  if (whole <= characters) return text;
  qsizetype kept = 0;
  qsizetype at = 0;
  // One place is kept for the "…": "abcdef" at 4 keeps "abc" and gives "abc…".
  while (kept < characters - 1) {
    at += text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    ++kept;
  }
  return text.left(at) + QChar(0x2026);
}

void ElidedLabel::setFullText(const QString& text) {
  if (text != full_) {
    full_ = text;
    line_ = oneLine(text);
    updateGeometry();
  }
  elide();
}

QSize ElidedLabel::sizeFor(const QString& text) const {
  const QMargins margins = contentsMargins();
  const QFontMetrics metrics(font());
  // The height comes from QLabel's own minimumSizeHint by name: this class's override calls
  // sizeFor and would recurse.
  return {metrics.horizontalAdvance(text) + 2 * margin() + margins.left() + margins.right() + 1,
          QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const { return sizeFor(line_); }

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
  const QString shown = QFontMetrics(font()).elidedText(line_, Qt::ElideRight, std::max(0, room));
  // QLabel::setText can ask for a new layout, so an unchanged text is not set again on each
  // resize.
  if (shown != text()) QLabel::setText(shown);
  // The whole text for the pointer's tooltip, and for a screen reader,
  // which would otherwise read the cut one.
  const QString whole = shown == line_ ? QString() : full_;
  setToolTip(plainToolTip(whole));
  setAccessibleName(whole);
}

}  // namespace zw::frame
