/*
 * Edits one short text in a field with a save button below it. Each change passes the length rule
 * first, and the button is enabled only while the text can be saved. Saving only emits the text;
 * closing the sheet is left to whoever listens.
 */
#include "sheets/text_edit_bottom_widget.h"

#include <QLabel>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include "frame/defines/translations.h"
#include "frame/widget/line_edit_formatter.h"

namespace zw::sheets {

// Counts graphemes rather than QChars, so a letter with a combining accent is one. Empty text
// gives 0, as no boundary follows the start.
int TextEditController::length(const QString& text) {
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (graphemes.toNextBoundary() > 0) ++count;
  return count;
}

// An over-long text may still shrink or keep its length: with a limit of 16, 20 characters may
// become 19 but not 21.
bool TextEditController::acceptsEdit(const QString& before, const QString& after) {
  const int now = length(after);
  return now <= kMaxLength || now <= length(before);
}

TextEditBottomWidget::TextEditBottomWidget(std::optional<QString> initial, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* description =
      new QLabel(frame::tr_("wallet_send_address_book_edit_name_description"), this);
  description->setTextFormat(Qt::PlainText);
  description->setWordWrap(true);
  column->addWidget(description);

  const QString text = initial.value_or(QString());
  frame::PasswordFieldEx::Options options;
  options.isPlainText = true;
  options.hintText = text;
  options.labelText = text;
  options.onChanged = [this](const QString& now) {
    // The field gets this callback before the button is created, hence the check.
    if (save_) save_->setEnabled(TextEditController::canSave(now));
  };
  field_ = new frame::PasswordFieldEx(options, this);
  column->addWidget(field_);
  save_ = new QPushButton(frame::tr_("save"), this);
  save_->setFixedHeight(36);
  save_->setDefault(true);
  column->addWidget(save_);
  // Enter clicks the default button while it is enabled, and does nothing
  // otherwise.
  connect(save_, &QPushButton::clicked, this, &TextEditBottomWidget::save);
  // The whole initial text shows; only edits are held to the limit.
  field_->lineEdit()->setText(text);
  // Returning `before` drops the whole edit, so a paste that is too long is refused rather than
  // cut.
  new frame::LineEditFormatter(field_->lineEdit(), [](const frame::TextEditingValue& before,
                                                      const frame::TextEditingValue& after) {
    return TextEditController::acceptsEdit(before.text, after.text) ? after : before;
  });
  save_->setEnabled(TextEditController::canSave(field_->text()));
  setFocusProxy(field_);
}

void TextEditBottomWidget::save() {
  if (!TextEditController::canSave(field_->text())) return;
  emit saved(field_->text());
}

}  // namespace zw::sheets
