#pragma once

#include <QString>
#include <QTextDocumentFragment>
#include <QWidget>

namespace zw::apptest {

// The characters a widget's tooltip shows, read as Qt reads the tip: as
// HTML when it looks like mark-up, else as it stands.
inline QString shownToolTip(const QWidget* widget) {
  const QString tip = widget->toolTip();
  return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

}  // namespace zw::apptest
