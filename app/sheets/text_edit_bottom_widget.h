#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <optional>

#include "frame/widget/password_field_ex.h"

namespace zw::sheets {

// The rules of the text edit sheet: a short text (at most 16 characters
// typed), saved as typed (not trimmed) as long as it is not empty.
class TextEditController {
 public:
  static constexpr int kMaxLength = 16;
  static bool canSave(const QString& text) { return !text.isEmpty(); }
  // Characters as a person counts them: a letter with its marks, or an
  // emoji, is one.
  static int length(const QString& text);
  // The limit holds what is typed, not what the sheet was opened with: a
  // longer initial name shows whole and may be shortened or kept, but no
  // edit makes a text over the limit longer than it was.
  static bool acceptsEdit(const QString& before, const QString& after);
};

// The text edit sheet's content: the description, one plain field that
// starts with the initial text (also its hint and label), and "save".
class TextEditBottomWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TextEditBottomWidget(std::optional<QString> initial, QWidget* parent = nullptr);

  frame::PasswordFieldEx* field() const { return field_; }
  QPushButton* saveButton() const { return save_; }

 signals:
  void saved(const QString& text);

 private:
  void save();

  frame::PasswordFieldEx* field_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace zw::sheets
