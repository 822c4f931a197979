/*
 * Runs a keystore import from the file choice to a translated outcome, and supplies the desktop
 * dialogs it asks through. The prompts are looked up on a window and wrapped in two callbacks, one
 * for passwords and one for progress, which importFile() calls as it works. Its result, or the
 * exception it throws, is then reduced to stored, cancelled or refused.
 */
#include "screens/intro/import_prompts.h"

#include <QPointer>

#include "bridge/error_key.h"
#include "common/log.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/file_drop_widget_window.h"
#include "frame/widget/navigator.h"
#include "frame/widget/ports.h"
#include "screens/settings/keystore_file_flows.h"
#include "screens/settings/keystore_file_sheet.h"
#include "sheets/sheets.h"

namespace zw::screens {
namespace {

class DesktopImportPrompts : public ImportPrompts {
 public:
  explicit DesktopImportPrompts(QWidget* window) : window_(window) {}

  QCoro::Task<std::optional<std::filesystem::path>> pickFile() override {
    const std::optional<QString> file =
        co_await frame::pickKeystoreFile(window_, frame::tr_("import_keystore"));
    // A dialog that was closed and an empty name both count as no choice.
    if (!file || file->isEmpty()) co_return std::nullopt;
    co_return std::filesystem::path(file->toStdString());
  }

  QCoro::Task<std::optional<SecretBuffer>> askPassword(wallet::PasswordQuestion question) override {
    co_return co_await sheets::askPassword(settings::keystoreFileSheet(question),
                                           frame::Navigator::of(window_));
  }

 private:
  // Not owned. It turns null if the window is destroyed while a running import still shares these
  // prompts.
  QPointer<QWidget> window_;
};

}  // namespace

std::shared_ptr<ImportPrompts> desktopImportPrompts(QWidget* window) {
  return std::make_shared<DesktopImportPrompts>(window);
}

QCoro::Task<ImportOutcome> importKeystoreFromPlatformFile(const QWidget* from) {
  // `from` is used only here, before the first suspension, so the widget need not outlive the
  // import.
  const std::shared_ptr<ImportPrompts> prompts = frame::portOf<ImportPrompts>(from);
  const std::optional<std::filesystem::path> chosen = co_await prompts->pickFile();
  // The lambda holds its own share of the prompts, keeping them alive for as long as the callback
  // exists.
  const settings::KeystoreFileFlows::Ask ask = [prompts](wallet::PasswordQuestion question) {
    return prompts->askPassword(question);
  };
  // One overlay while a step works, saying what the step does.
  auto shown = std::make_shared<frame::ProgressScope>();
  // An empty key takes the overlay down, and any other key is translated and shown on the same
  // shared scope.
  const settings::KeystoreFileFlows::Progress progress = [shown](const QString& key) {
    if (key.isEmpty()) {
      shown->dismiss();
    } else {
      shown->show(frame::tr_(key.toStdString()));
    }
  };
  // Kept beyond the catch block because both the message key and the file detail below depend on
  // it.
  std::exception_ptr failure;
  try {
    const wallet::KeystoreImportResult result =
        co_await settings::KeystoreFileFlows::importFile(chosen, ask, progress);
    using Outcome = wallet::KeystoreImportResult::Outcome;
    const bridge::KeyedText said = bridge::outcomeText(result);
    switch (result.outcome) {
      case Outcome::Imported:
      // Keystores that were already in the wallet count as stored, so the caller goes on as after
      // a fresh import; only the text can differ.
      case Outcome::AlreadyPresent:
        co_return ImportOutcome{ImportEnd::Stored, frame::tr_(said.key, said.values)};
      case Outcome::NoFile:
      case Outcome::PasswordEmpty:
        co_return ImportOutcome{ImportEnd::Cancelled, {}};
      case Outcome::PasswordWrong:
      case Outcome::PasswordsDiffer:
        co_return ImportOutcome{ImportEnd::Refused, frame::tr_(said.key, said.values)};
      case Outcome::Unusable:
        // Leaves the switch with no failure set, to share the refusal text below with the caught
        // exceptions.
        break;
    }
  } catch (...) {
    failure = std::current_exception();
    logCaughtFailure(LogChannel::Main, "[Import] ");
  }
  // Unusable without a failure: the file is no keystore file.
  const std::string_view key = failure ? bridge::importFailureKey(failure) : "can_not_use";
  QString message = frame::tr_(key);
  // Only a file the wallet cannot use is named back to the person; a
  // failure of the wallet's own is not the file's.
  if (chosen && key == "can_not_use") {
    message += QLatin1Char('\n') + settings::KeystoreFileFlows::unusableFileDetail(
                                       QString::fromStdString(chosen->string()), failure);
  }
  co_return ImportOutcome{ImportEnd::Refused, message};
}

}  // namespace zw::screens
