#pragma once

#include <QLineEdit>
#include <QObject>
#include <functional>

#include "frame/defines/text_editing_value.h"

namespace zw::frame {

// Applies an edit rule to a line edit: after every edit the user makes, the
// rule gets the value before and the value after, and the field shows what it
// returns, caret included (the text edit sheet refuses an edit past its
// length this way). Text set by the program is taken as it is. Owned by the
// line edit.
class LineEditFormatter : public QObject {
  Q_OBJECT

 public:
  using Format = std::function<TextEditingValue(const TextEditingValue& previous,
                                                const TextEditingValue& next)>;

  LineEditFormatter(QLineEdit* edit, Format format);

 private:
  TextEditingValue current() const;
  void onTextEdited();

  QLineEdit* edit_;
  Format format_;
  TextEditingValue previous_;
  bool applying_ = false;
};

}  // namespace zw::frame
