#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace zw::sheets {

// The few icons the sheets draw, painted in the colour of the text beside
// them so that they follow the theme.
enum class SheetGlyph { History, Close, Copy, OpenInNew };

QIcon sheetGlyph(SheetGlyph glyph, const QColor& color, int size);

// The style sheet of a bare glyph button: no box, a grey wash under the
// pointer, and a ring of `focus` (the look's focus colour) while it holds
// the keyboard, a wash being too faint to tell where the keyboard is.
QString glyphButtonStyle(const QColor& focus);

}  // namespace zw::sheets
