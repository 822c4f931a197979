#pragma once

#include <QFont>
#include <QString>

namespace zw::frame {

// `text` as it fits in at most `lines` lines of `width` pixels in `font`. A
// text that fits comes back as it is; a longer one keeps its first lines as
// they wrap, and its last line holds what is left, cut with "…" so the
// person sees that the text goes on.
QString elidedLines(const QString& text, const QFont& font, int width, int lines);

}  // namespace zw::frame
