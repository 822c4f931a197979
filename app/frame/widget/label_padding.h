#pragma once

#include <QMargins>

class QLabel;

namespace zw::frame {

// Keeps `padding` between a label's edges and its text, in every look. A
// label is a frame, and a frame sets its contents margins again when it is
// polished: margins set directly that do not fit its first, small size are
// dropped then, and wrapped text runs to its edges. Padding given in the
// label's style sheet is applied anew with each style. Adds to what the
// label's style sheet already says.
void padLabel(QLabel* label, QMargins padding);

}  // namespace zw::frame
