#pragma once

#include <QColor>
#include <QIcon>

namespace zw::sheets {

// The few icons the sheets draw, painted in the colour of the text beside
// them so that they follow the theme.
enum class SheetGlyph { History, Close, Copy, OpenInNew };

QIcon sheetGlyph(SheetGlyph glyph, const QColor& color, int size);

}  // namespace zw::sheets
