/*
 * Lays out a label, a line edit and an error line, and ties them to the options. Text changes go
 * to the bloc with the pattern; its passed and failed signals come back to showError, which hides
 * or fills the error line. The reveal button flips obscure_, and applyMasking turns that into the
 * echo mode. takeSecret and wipe both empty the field through takeText, which blocks the edit's
 * signals, so neither the check nor onChanged runs then.
 */
#include "frame/widget/password_field_ex.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frame/defines/secret_text.h"
#include "frame/defines/translations.h"

namespace zw::frame {
namespace {

// The style sheet takes the code point as a decimal number: U+2022 is written as 8226.
constexpr char16_t kMaskCharacter = u'\u2022';

// The rules report their failure in English; the field shows it in the
// language of the screens. A syntax error of a pattern is a developer's
// text and stays as it is.
QString shownFailure(const QString& failure) {
  return failure == QLatin1String(Validation::kInvalidFormat) ? tr_("password_field_invalid_format")
                                                              : failure;
}

}  // namespace

PasswordFieldEx::PasswordFieldEx(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      bloc_(new PasswordBloc(this)),
      label_(new QLabel(options_.labelText.value_or(tr_("password_field_label")), this)),
      edit_(new QLineEdit(this)),
      error_(new QLabel(this)) {
  // As plain text, a "<" in a caller's label is shown as it is and not read as markup.
  label_->setTextFormat(Qt::PlainText);
  label_->setObjectName(QStringLiteral("passwordLabel"));
  error_->setTextFormat(Qt::PlainText);
  error_->setObjectName(QStringLiteral("passwordError"));
  error_->setWordWrap(true);
  if (options_.reserveErrorLine) {
    // Its room is that of its own words, held while it is hidden.
    error_->setText(options_.errorText.value_or(QStringLiteral(" ")));
    QSizePolicy policy = error_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    error_->setSizePolicy(policy);
  }
  error_->hide();
  edit_->setObjectName(QStringLiteral("passwordEdit"));
  if (options_.hintText) edit_->setPlaceholderText(*options_.hintText);
  if (options_.maxLength) edit_->setMaxLength(*options_.maxLength);
  // The bullet, whatever the style's own mask character.
  edit_->setStyleSheet(
      QStringLiteral("lineedit-password-character: %1;").arg(static_cast<int>(kMaskCharacter)));
  setFocusProxy(edit_);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(edit_, 1);
  if (options_.showVisibilityToggle) {
    reveal_ = new QToolButton(this);
    reveal_->setObjectName(QStringLiteral("passwordReveal"));
    reveal_->setAutoRaise(true);
    // Pressing the button leaves the focus, and so the cursor, in the edit.
    reveal_->setFocusPolicy(Qt::NoFocus);
    reveal_->setIconSize(QSize(20, 20));
    // Qt also emits released when the pointer slides off the held button, so the text is masked
    // again there too.
    connect(reveal_, &QToolButton::pressed, this, [this] {
      obscure_ = false;
      applyMasking();
    });
    connect(reveal_, &QToolButton::released, this, [this] {
      obscure_ = true;
      applyMasking();
    });
    row->addWidget(reveal_);
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(label_);
  column->addLayout(row);
  column->addWidget(error_);

  connect(bloc_, &PasswordBloc::passed, this, [this] { showError(std::nullopt); });
  connect(bloc_, &PasswordBloc::failed, this,
          [this](const QString& failure) { showError(failure); });
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Only an absent pattern becomes ".*", which even an empty text matches; an empty pattern is
    // handed on unchanged. The bloc gets the text before onChanged does.
    bloc_->onPasswordChanged(options_.pattern.value_or(QStringLiteral(".*")), text);
    if (options_.onChanged) options_.onChanged(text);
  });
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    if (options_.onSubmitted) options_.onSubmitted(edit_->text());
  });
  applyMasking();
}

QString PasswordFieldEx::takeText() {
  QString text = edit_->text();
  // setText, unlike clear(), also drops the undo history.
  const QSignalBlocker quiet(edit_);
  edit_->setText(QString());
  return text;
}

SecretBuffer PasswordFieldEx::takeSecret() {
  QString text = takeText();
  // Qualified, since the member of the same name hides the free function.
  return frame::takeSecret(text);
}

void PasswordFieldEx::wipe() {
  QString text = takeText();
  wipeText(text);
}

bool PasswordFieldEx::isObscured() const { return edit_->echoMode() == QLineEdit::Password; }

QString PasswordFieldEx::errorLine() const {
  // Asked relative to this field, so the answer holds before the window is shown; a reserved
  // line's text is not reported while hidden.
  return error_->isVisibleTo(this) ? error_->text() : QString();
}

void PasswordFieldEx::applyMasking() {
  // isPlainText outranks obscure_: with it set, the reveal button changes nothing.
  edit_->setEchoMode(!options_.isPlainText && obscure_ ? QLineEdit::Password : QLineEdit::Normal);
  if (reveal_)
    reveal_->setIcon(glyphIcon(Glyph::Visibility, palette().color(QPalette::WindowText), 20));
}

void PasswordFieldEx::showError(const std::optional<QString>& failure) {
  if (!failure) {
    error_->hide();
    // A reserved line keeps its last text while hidden, since that text gives it its height.
    if (!options_.reserveErrorLine) error_->clear();
    return;
  }
  error_->setText(options_.errorText.value_or(shownFailure(*failure)));
  error_->show();
}

void PasswordFieldEx::showFailure(const QString& text) {
  // Set directly, so options_.errorText does not replace it as in showError.
  error_->setText(text);
  error_->show();
}

void PasswordFieldEx::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) applyMasking();
}

}  // namespace zw::frame
