#pragma once

#include <QString>

#include "frame/widget/elided_label.h"

namespace zw::frame {

// A tooltip that shows `text` character for character. A plain QString
// tooltip is read as HTML whenever it looks like mark-up, so a coin name,
// page title or explorer value such as "<img …>" or "<span …>0xa11ce</span>"
// would draw a picture or another text than the one the row holds. A text
// longer than `limit` characters and one shows its first `limit` and "…":
// the row's copy button gives the whole value, and laying out a contract's
// bytecode froze the window.
inline QString plainToolTip(const QString& text, qsizetype limit = 1000) {
  if (text.isEmpty()) return {};
  const QString shown = cutToLength(text, limit + 1);
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + shown.toHtmlEscaped() +
         QStringLiteral("</p>");
}

}  // namespace zw::frame
