#include "screens/intro/import_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <future>
#include <mutex>

#include "services/keystore_file_service.h"
#include "common/secure_memory.h"
#include "frame/defines/translations.h"
#include "network/config/log_print.h"
#include "frame/widget/feedback.h"
#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/password_field_ex.h"
#include "frame/widget/sheet_host.h"

namespace zw::screens {
namespace {

// The password question as a small sheet of its own, until the wallet's
// password sheet serves imports too: one field, or two that must match.
class PasswordQuestionSheet : public QWidget {
 public:
  explicit PasswordQuestionSheet(bool typedTwice) {
    auto* column = new QVBoxLayout(this);
    frame::PasswordFieldEx::Options first;
    first.labelText = frame::tr_("sm10_a20_text_04");
    first.showVisibilityToggle = true;
    first_ = new frame::PasswordFieldEx(first, this);
    column->addWidget(first_);
    if (typedTwice) {
      frame::PasswordFieldEx::Options second;
      second.labelText = frame::tr_("sm10_a20_text_05");
      second.errorText = frame::tr_("wallet_send_input_password_error");
      second.showVisibilityToggle = true;
      second_ = new frame::PasswordFieldEx(second, this);
      column->addWidget(second_);
      connect(second_->lineEdit(), &QLineEdit::textChanged, this, [this] { check(); });
    }
    connect(first_->lineEdit(), &QLineEdit::textChanged, this, [this] { check(); });
    ok_ = new QPushButton(frame::tr_("ok"), this);
    ok_->setObjectName(QStringLiteral("passwordQuestionOk"));
    ok_->setDefault(true);
    ok_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, [this] {
      const QString text = first_->takeText();
      if (second_) second_->takeText();
      frame::SheetHost::close(this, text);
    });
    column->addWidget(ok_);
  }

 private:
  void check() {
    bool ok = !first_->text().isEmpty();
    if (second_) {
      second_->bloc()->onConfirmationChanged(first_->text(), second_->text());
      ok = ok && first_->text() == second_->text();
    }
    ok_->setEnabled(ok);
  }

  frame::PasswordFieldEx* first_;
  frame::PasswordFieldEx* second_ = nullptr;
  QPushButton* ok_;
};

QString titleOf(wallet::PasswordQuestion::Purpose purpose) {
  using Purpose = wallet::PasswordQuestion::Purpose;
  switch (purpose) {
    case Purpose::ImportFilePassword:
      return frame::tr_("importing_keystores_input_password");
    case Purpose::ImportNewWalletPassword:
      return frame::tr_("importing_keystores_input_new_password");
    default:
      return frame::tr_("import_keystore");
  }
}

class DesktopImportPrompts : public ImportPrompts {
 public:
  QCoro::Task<std::optional<std::filesystem::path>> pickFile() override {
    const std::optional<QString> file =
        co_await frame::pickKeystoreFile(QApplication::activeWindow(), frame::tr_("import_keystore"));
    if (!file || file->isEmpty()) co_return std::nullopt;
    co_return std::filesystem::path(file->toStdString());
  }

  QCoro::Task<std::optional<QString>> askPassword(wallet::PasswordQuestion question) override {
    auto* sheet = new PasswordQuestionSheet(question.typedTwice);
    frame::SheetOptions options(titleOf(question.purpose));
    const frame::RouteResult answer = co_await frame::SheetHost::open(sheet, options);
    if (!answer || !answer->canConvert<QString>()) co_return std::nullopt;
    co_return answer->toString();
  }
};

std::mutex gPromptsMutex;
std::shared_ptr<ImportPrompts> gPrompts;

// Asks on the GUI thread for the import's worker and waits for the answer.
class GuiPasswordPrompt : public wallet::PasswordPrompt {
 public:
  explicit GuiPasswordPrompt(std::shared_ptr<ImportPrompts> prompts)
      : prompts_(std::move(prompts)) {}

  std::optional<std::string> askPassword(const wallet::PasswordQuestion& question) override {
    auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
    std::future<std::optional<std::string>> future = answer->get_future();
    auto prompts = prompts_;
    QMetaObject::invokeMethod(
        qApp, [prompts, question, answer] { ask(prompts, question, answer); },
        Qt::QueuedConnection);
    return future.get();
  }

 private:
  static QCoro::Task<void> ask(std::shared_ptr<ImportPrompts> prompts,
                               wallet::PasswordQuestion question,
                               std::shared_ptr<std::promise<std::optional<std::string>>> answer) {
    std::optional<std::string> text;
    try {
      std::optional<QString> typed = co_await prompts->askPassword(question);
      if (typed && !typed->isEmpty()) text = typed->toStdString();
      if (typed) typed->fill(QChar(0));
    } catch (const std::exception& error) {
      config::logPrint(std::string("[Import] password question failed: ") + error.what());
    }
    answer->set_value(std::move(text));
  }

  std::shared_ptr<ImportPrompts> prompts_;
};

// The import's progress as the application's progress overlay.
class OverlayProgress : public wallet::FlowProgress {
 public:
  void show(wallet::FlowStep) override {
    QMetaObject::invokeMethod(
        qApp, [] { gShown = frame::Feedback::instance().showProgress(frame::tr_("processing")); },
        Qt::QueuedConnection);
  }
  void dismiss() override {
    QMetaObject::invokeMethod(
        qApp, [] { frame::Feedback::instance().dismiss(gShown); }, Qt::QueuedConnection);
  }

 private:
  static inline int gShown = 0;
};

}  // namespace

void setImportPrompts(std::shared_ptr<ImportPrompts> prompts) {
  std::lock_guard lock(gPromptsMutex);
  gPrompts = std::move(prompts);
}

std::shared_ptr<ImportPrompts> importPrompts() {
  std::lock_guard lock(gPromptsMutex);
  if (!gPrompts) gPrompts = std::make_shared<DesktopImportPrompts>();
  return gPrompts;
}

QCoro::Task<bool> importKeystoreFromPlatformFile() {
  const std::shared_ptr<ImportPrompts> prompts = importPrompts();
  const std::optional<std::filesystem::path> chosen = co_await prompts->pickFile();
  services::KeystoreFileService::Person person;
  person.prompt = std::make_shared<GuiPasswordPrompt>(prompts);
  person.progress = std::make_shared<OverlayProgress>();
  try {
    const wallet::KeystoreImportResult result =
        co_await services::KeystoreFileService::importFile(chosen, person);
    co_return result.stored();
  } catch (const std::exception& error) {
    config::logPrint(std::string("[Import] ") + error.what());
    co_return false;
  }
}

}  // namespace zw::screens
