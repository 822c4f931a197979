#pragma once

#include <QValidator>

#include "frame/defines/address_input.h"

namespace zw::frame {

// For a line edit whose text must read as it is held: an edit that would put
// in a character drawing as nothing or reordering the others (AddressInput's
// hidden characters) is not taken, the field keeps what it had and reports
// it through QLineEdit::inputRejected. Nothing else is judged here.
class VisibleTextValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& /*pos*/) const override {
    return AddressInput::hasHidden(input) ? Invalid : Acceptable;
  }
};

}  // namespace zw::frame
