#include "frame/widget/elided_lines.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

namespace zw::frame {
namespace {

// Where each line of `paragraph` starts, wrapped at `width`; a word longer
// than the width is broken, as the label showing the lines would not.
QList<int> lineStarts(const QString& paragraph, const QFont& font, int width) {
  QList<int> starts;
  QTextLayout layout(paragraph, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    starts << line.textStart();
  }
  layout.endLayout();
  if (starts.isEmpty()) starts << 0;
  return starts;
}

}  // namespace

QString elidedLines(const QString& text, const QFont& font, int width, int lines) {
  if (width <= 0 || lines <= 0) return {};
  const QStringList paragraphs = text.split(u'\n');
  QList<QList<int>> starts;
  qsizetype count = 0;
  for (const QString& paragraph : paragraphs) {
    starts << lineStarts(paragraph, font, width);
    count += starts.back().size();
  }
  if (count <= lines) return text;

  QStringList shown;
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    const QString& paragraph = paragraphs[p];
    for (qsizetype l = 0; l < starts[p].size(); ++l) {
      if (shown.size() + 1 == lines) {
        // What is left, on one line, cut with "…" where it no longer fits.
        QStringList rest = paragraphs.mid(p + 1);
        rest.prepend(paragraph.mid(starts[p][l]));
        shown << QFontMetrics(font).elidedText(rest.join(u' ').simplified(), Qt::ElideRight, width);
        return shown.join(u'\n');
      }
      const int end = l + 1 < starts[p].size() ? starts[p][l + 1] : int(paragraph.size());
      shown << paragraph.mid(starts[p][l], end - starts[p][l]).trimmed();
    }
  }
  return shown.join(u'\n');
}

}  // namespace zw::frame
