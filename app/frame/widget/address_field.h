#pragma once

#include "frame/defines/address_input.h"
#include "frame/defines/text_editing_value.h"
#include "frame/widget/fitted_text_edit.h"

namespace zw::frame {

// The field a recipient's address is typed, pasted or dropped into: one
// paragraph that wraps to a second line rather than scroll, so the whole
// address is always in view (a text far longer than an address scrolls).
// Every edit, and text the program gives it, goes through AddressInput: the
// field shows exactly what was entered, "0x" once in front of an address.
// Enter submits rather than starting a line, Tab moves on, and reaching the
// field with Tab selects its text, as in a line edit.
class AddressField : public FittedTextEdit {
  Q_OBJECT

 public:
  explicit AddressField(QWidget* parent = nullptr);

  // What a link or a scan gives, as if pasted into the empty field. False
  // (and the field empty) for a text AddressInput refuses.
  bool setText(const QString& text);

 signals:
  // Enter or Return.
  void submitted();
  // An edit was taken; the field shows what it made of it. Also when that
  // is the text it showed before (the same address pasted over itself):
  // an edit after a refused one ends the refusal, whatever it leaves.
  void edited();
  // An edit was not taken: it held a character that draws as nothing.
  void refused();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  TextEditingValue current() const;
  void onTextChanged();
  void remember();
  void display(const AddressInput::Result& result);

  // The field as the last edit left it: what the next edit starts from.
  TextEditingValue settled_;
  // Whether the "0x" in front of it was put there by the field.
  bool ownPrefix_ = false;
  bool applying_ = false;
};

}  // namespace zw::frame
