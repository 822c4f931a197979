#pragma once

#include <QLineEdit>
#include <QObject>
#include <functional>

#include "frame/defines/amount_input_formatter.h"
#include "frame/defines/fixed_length_input_formatter.h"
#include "frame/defines/text_editing_value.h"

namespace zw::frame {

// Applies a text-input formatter to a line edit: after every edit the user
// makes, the formatter gets the value before and the value after, and the
// field shows what it returns, caret included. Text set by the program is
// taken as it is. Owned by the line edit.
class LineEditFormatter : public QObject {
  Q_OBJECT

 public:
  using Format = std::function<TextEditingValue(const TextEditingValue& previous,
                                                const TextEditingValue& next)>;

  LineEditFormatter(QLineEdit* edit, Format format);

  static LineEditFormatter* attach(QLineEdit* edit, AmountInputFormatter formatter);
  static LineEditFormatter* attach(QLineEdit* edit, FixedLengthInputFormatter formatter);

 private:
  TextEditingValue current() const;
  void onTextEdited();

  QLineEdit* edit_;
  Format format_;
  TextEditingValue previous_;
  bool applying_ = false;
};

}  // namespace zw::frame
