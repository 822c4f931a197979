#pragma once

#include <QTextEdit>

namespace zw::frame {

// A plain-text edit that wraps anywhere (addresses and hashes have no
// blanks) and is always as tall as its lines at the width it is given, so
// nothing of its text is cut or scrolled away. The base of the selectable
// values and of the address field.
class FittedTextEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit FittedTextEdit(QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Takes the height the text needs now.
  void fitHeight();
};

}  // namespace zw::frame
