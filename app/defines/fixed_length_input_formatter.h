#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

#include "defines/text_editing_value.h"

namespace zw::frame {

// Keeps a field to a fixed prefix followed by at most `fixedLength`
// characters; with an allowed pattern, only its matches are kept (when the
// text holds any). The address fields use prefix "0x" and hexadecimal digits.
class FixedLengthInputFormatter {
 public:
  FixedLengthInputFormatter(QString prefix, int fixedLength,
                            std::optional<QRegularExpression> allowedPattern = std::nullopt);

  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const;

 private:
  QString prefix_;
  int fixedLength_;
  std::optional<QRegularExpression> allowedPattern_;
};

}  // namespace zw::frame
