#include "screens/settings/keystore_file_flows.h"

#include <memory>
#include <vector>

#include "bridge/error_key.h"
#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "frame/defines/translations.h"
#include "frame/widget/elided_label.h"
#include "services/keystore_service.h"
#include "wallet/keystore_io/keystore_export.h"
#include "wallet/keystore_io/keystore_import.h"

namespace zw::settings {
namespace {

using bridge::Lane;
using bridge::Tasks;

// Characters of a damaged wallet's name in the export's refusal.
constexpr qsizetype kLongestNamedWallet = 40;
using Purpose = wallet::PasswordQuestion::Purpose;

// A step's progress for as long as the step works, taken down on every way
// out of it.
class StepShown {
 public:
  StepShown(const KeystoreFileFlows::Progress& progress, const char* key) : progress_(progress) {
    if (progress_) progress_(QString::fromLatin1(key));
  }
  ~StepShown() {
    if (progress_) progress_(QString());
  }
  StepShown(const StepShown&) = delete;
  StepShown& operator=(const StepShown&) = delete;

 private:
  const KeystoreFileFlows::Progress& progress_;
};

// The person's answer as the buffer the steps share; empty when none.
QCoro::Task<std::shared_ptr<const SecretBuffer>> askFor(const KeystoreFileFlows::Ask& ask,
                                                        wallet::PasswordQuestion question) {
  std::optional<SecretBuffer> typed = co_await ask(question);
  auto secret = std::make_shared<SecretBuffer>();
  if (typed) *secret = std::move(*typed);
  co_return secret;
}

wallet::KeystoreFileResult exportEnded(wallet::KeystoreFileResult::Outcome outcome) {
  wallet::KeystoreFileResult result;
  result.outcome = outcome;
  return result;
}

wallet::KeystoreImportResult importEnded(wallet::KeystoreImportResult::Outcome outcome) {
  wallet::KeystoreImportResult result;
  result.outcome = outcome;
  return result;
}

}  // namespace

QCoro::Task<wallet::KeystoreFileResult> KeystoreFileFlows::exportAll(Ask ask, Progress progress) {
  using Outcome = wallet::KeystoreFileResult::Outcome;
  services::KeystoreService::Listing stored = co_await services::KeystoreService::listEach();
  // A backup without a damaged wallet could be taken for one of them all:
  // nothing is written until every wallet reads.
  if (!stored.unreadable.empty()) {
    wallet::KeystoreFileResult refused = exportEnded(Outcome::Unreadable);
    for (const services::KeystoreService::Unreadable& row : stored.unreadable) {
      if (!refused.detail.empty()) refused.detail += ", ";
      // The name comes from the damaged body itself: written out, so that a
      // mark that reverses text cannot turn the rest of the sentence round,
      // and cut, so that the sentence still fits the window.
      const QString name = frame::oneLine(QString::fromStdString(row.name));
      refused.detail += row.name.empty()
                            ? row.pubHash
                            : frame::cutToLength(name, kLongestNamedWallet).toStdString();
    }
    co_return refused;
  }
  const auto keystores =
      std::make_shared<const std::vector<keystore::Keystore>>(std::move(stored.readable));
  if (keystores->empty()) co_return exportEnded(Outcome::EmptyList);

  // A mistyped wallet password is asked again, saying so, as an import's
  // are, until the person gives the right one or none. Asked again, it is
  // typed: a remembered password that was wrong would only be wrong again.
  std::shared_ptr<const SecretBuffer> walletPassword;
  for (bool again = false;; again = true) {
    wallet::PasswordQuestion walletQuestion{Purpose::ExportWalletPassword,
                                            /*offerDeviceAuthentication=*/!again,
                                            /*typedTwice=*/false};
    walletQuestion.askedAgain = again;
    walletPassword = co_await askFor(ask, walletQuestion);
    if (walletPassword->empty()) co_return exportEnded(Outcome::PasswordEmpty);
    auto check = [keystores, walletPassword] {
      return wallet::KeystoreExport::checkWalletPassword(*keystores, *walletPassword);
    };
    bool opens = false;
    {
      const StepShown shown(progress, "wallet_send_input_password_check");
      opens = co_await Tasks::run(Lane::Keystore, check);
    }
    if (opens) break;
  }

  const wallet::PasswordQuestion exportQuestion{Purpose::ExportNewPassword,
                                                /*offerDeviceAuthentication=*/false,
                                                /*typedTwice=*/true};
  const auto exportPassword = co_await askFor(ask, exportQuestion);
  if (exportPassword->empty()) co_return exportEnded(Outcome::PasswordEmpty);
  auto write = [keystores, walletPassword, exportPassword] {
    return wallet::KeystoreExport().exportUnder(*keystores, *walletPassword, *exportPassword);
  };
  const StepShown shown(progress, "exporting_keystores");
  co_return co_await Tasks::run(Lane::Keystore, write);
}

QCoro::Task<wallet::KeystoreImportResult> KeystoreFileFlows::importFile(
    std::optional<std::filesystem::path> chosen, Ask ask, Progress progress) {
  using Outcome = wallet::KeystoreImportResult::Outcome;
  using Opened = wallet::KeystoreImport::OpenedFile;
  const auto importer = std::make_shared<const wallet::KeystoreImport>();
  const auto opened = std::make_shared<Opened>();
  auto open = [importer, opened, chosen] { return importer->openFile(chosen, *opened); };
  const std::optional<wallet::KeystoreImportResult> unopened =
      co_await Tasks::run(Lane::Pool, open);
  if (unopened) co_return *unopened;

  // A mistyped file password is asked again, saying so, until the person
  // gives the right one or none.
  std::shared_ptr<const SecretBuffer> filePassword;
  for (bool again = false;; again = true) {
    filePassword = co_await askFor(ask, wallet::KeystoreImport::fileQuestion(again));
    if (filePassword->empty()) co_return importEnded(Outcome::PasswordEmpty);
    auto check = [importer, opened, filePassword] {
      return importer->checkFilePassword(*opened, *filePassword);
    };
    std::optional<wallet::KeystoreImportResult> refused;
    {
      const StepShown shown(progress, "importing_keystores");
      refused = co_await Tasks::run(Lane::Keystore, check);
    }
    if (!refused) break;
    if (refused->outcome != Outcome::PasswordWrong) co_return *refused;
  }

  // So is the wallet's own: the file and its password are given already.
  for (bool again = false;; again = true) {
    const std::shared_ptr<const SecretBuffer> walletPassword =
        co_await askFor(ask, wallet::KeystoreImport::walletQuestion(*opened, again));
    if (walletPassword->empty()) co_return importEnded(Outcome::PasswordEmpty);
    auto store = [importer, opened, filePassword, walletPassword] {
      return importer->importWith(*opened, *filePassword, *walletPassword);
    };
    wallet::KeystoreImportResult result;
    {
      const StepShown shown(progress, "importing_keystores");
      result = co_await Tasks::run(Lane::Keystore, store);
    }
    if (!wallet::KeystoreImport::wrongWalletPassword(result)) co_return result;
  }
}

QString KeystoreFileFlows::unusableFileDetail(const QString& path,
                                              const std::exception_ptr& failure) {
  const std::string_view reason = bridge::unusableFileReasonKey(failure);
  if (reason.empty()) return path;
  return path + QLatin1Char('\n') + frame::tr_(reason);
}

}  // namespace zw::settings
