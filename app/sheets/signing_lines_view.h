#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <vector>

#include "sheets/partner_signing_sheet.h"

namespace zw::sheets {

// The lines of a long bill (hundreds or thousands of orders), each a caption
// and its value, wrapped as the sheet's own rows are. A widget per line cost
// the window seconds to build and lay out; a view measures each row once and
// paints only the rows in sight, so opening grows with the bill no faster
// than the bill. Rows are selected with the mouse or the keyboard and
// Ctrl+C copies their values, one a line.
class SigningLinesView : public QListView {
  Q_OBJECT

 public:
  explicit SigningLinesView(std::vector<SigningLine> lines, QWidget* parent = nullptr);

  const std::vector<SigningLine>& lines() const;
  // The captions' width, so that values start where the sheet's other rows
  // start theirs; until set, captions take a fifth of the width.
  void setCaptionWidth(int width);
  int captionWidth() const { return captionWidth_; }

  QSize sizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QAbstractListModel* model_;  // holds the lines
  int captionWidth_ = 0;
};

}  // namespace zw::sheets
