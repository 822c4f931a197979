#pragma once

#include <QString>

namespace zw::frame {

// A tooltip that shows `text` character for character. A plain QString
// tooltip is read as HTML whenever it looks like mark-up, so a coin name,
// page title or explorer value such as "<img …>" or "<span …>0xa11ce</span>"
// would draw a picture or another text than the one the row holds. Past
// `limit` characters the tip ends in "…": the row's copy button gives the
// whole value, and laying out a contract's bytecode froze the window.
inline QString plainToolTip(const QString& text, qsizetype limit = 1000) {
  if (text.isEmpty()) return {};
  const QString shown = text.size() > limit ? text.left(limit) + QChar(0x2026) : text;
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + shown.toHtmlEscaped() +
         QStringLiteral("</p>");
}

}  // namespace zw::frame
