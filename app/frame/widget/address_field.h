#pragma once

#include <optional>

#include "frame/defines/fixed_length_input_formatter.h"
#include "frame/defines/text_editing_value.h"
#include "frame/widget/fitted_text_edit.h"

namespace zw::frame {

// The field a recipient's address is typed or pasted into: one paragraph
// that wraps to a second line rather than scroll, so the whole address is
// always in view. Every edit the person makes goes through the formatter
// (the field before and after, caret included); text the program sets is
// taken as it is. Enter submits rather than starting a line, Tab moves on,
// and reaching the field with Tab selects its text, as in a line edit.
class AddressField : public FittedTextEdit {
  Q_OBJECT

 public:
  explicit AddressField(QWidget* parent = nullptr);

  void setFormatter(FixedLengthInputFormatter formatter);
  void setText(const QString& text);

 signals:
  // Enter or Return.
  void submitted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  TextEditingValue current() const;
  void onTextChanged();
  void remember();

  std::optional<FixedLengthInputFormatter> formatter_;
  // The field as the last edit left it: what the next edit starts from.
  TextEditingValue settled_;
  bool applying_ = false;
};

}  // namespace zw::frame
