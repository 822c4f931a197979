#pragma once

#include <QTextEdit>
#include <map>

namespace zw::frame {

// A plain-text edit that wraps anywhere (addresses and hashes have no
// blanks) and is as tall as its lines at the width it is given, up to a
// number of lines: past that it keeps that height and scrolls, so a text of
// any length leaves what follows it (the message that says what is wrong
// with it) in sight. Nothing of its text is cut. The base of the selectable
// values and of the address field.
class FittedTextEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit FittedTextEdit(QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }

  // The most lines it grows to; 0 for no bound.
  void setMaxLines(int lines);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Takes the height the text needs now.
  void fitHeight();
  // Wraps `text` at its blanks where it has them, and anywhere in a run
  // too long for a word. Set before the text: Qt's wrapping at blanks costs
  // time in the square of the longest run without one (a second for a run of
  // 100,000 characters, at every layout).
  void wrapFor(const QString& text);
  void setWrapAnywhere(bool anywhere);
  // Wraps a text shown whole at the narrowest width that takes no more
  // lines, so a hash does not leave a few characters alone on its last line.
  // For values only: an edit's lines would jump as a person types.
  void setEvenLines(bool even);

 private:
  // Applies the even wrap for the current width, or the widget's own.
  void evenOutLines();

  // The height of the text laid out `textWidth` wide.
  int textHeight(int textWidth) const;

  int maxLines_ = 0;
  bool evenLines_ = false;
  // Text heights by width, for the text as it is: a layout of a long text
  // costs, and the widget's layout asks for the same widths again and again.
  mutable std::map<int, int> heights_;
};

}  // namespace zw::frame
