#include "screens/join/key_creation_controller.h"

#include <QPointer>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "bridge/error_key.h"
#include "bridge/tasks.h"
#include "common/locale_platform.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "database/db_config.h"
#include "frame/defines/start_up.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/pinned_notice.h"
#include "keystore/keystores.h"
#include "keystore/new_key.h"
#include "wallet/keystore_io/keystore_export.h"

namespace zw::screens {
namespace {

using bridge::Lane;
using bridge::Tasks;
using namespace std::chrono_literals;

// The registered identity and the chain's record of the citizen.
struct Registration {
  Registration() = default;
  keystore::ZorId zorId;
  std::string role;
  std::string state;
};

}  // namespace

KeyCreationController::KeyCreationController(QObject* parent) : QObject(parent) {}

QCoro::Task<std::optional<keystore::Keystore>> KeyCreationController::generateKey(
    QString name, QString password) {
  QPointer<KeyCreationController> self(this);
  lastError_.clear();
  // The key lives on the heap, shared by the steps, and is wiped with it.
  auto key = std::make_shared<keystore::NewKey>(keystore::NewKey::generate());
  const std::string userName = name.toStdString();
  const std::string pubHash = key->pubHash();
  const key_creation::CitizenPoll poll = poll_;
  auto registerAndWait = [userName, pubHash, poll]() -> std::optional<Registration> {
    const auto request =
        key_creation::registrationRequest(userName, pubHash, LocalePlatform::formedLocaleName());
    const std::optional<std::string> zorId = key_creation::registerCitizen(request);
    if (!zorId) return std::nullopt;
    const auto sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
    const auto citizen =
        key_creation::pollCitizen(key_creation::chainCitizenQuery(*zorId), poll, sleep);
    const auto identity = key_creation::registeredZorId(*zorId);
    if (!citizen || !identity) return std::nullopt;
    Registration registration;
    registration.zorId = *identity;
    registration.role = citizen->role();
    registration.state = citizen->status();
    return registration;
  };
  std::optional<Registration> registration;
  try {
    registration = co_await Tasks::run(Lane::Pool, registerAndWait);
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[KeyCreation] registering the citizen");
    if (self) lastError_ = QString::fromUtf8(bridge::errorKey(std::current_exception()).data());
    password.fill(QChar(0));
    co_return std::nullopt;
  }
  if (!self || !registration) {
    if (self) lastError_ = QStringLiteral("join_create_failed");
    password.fill(QChar(0));
    co_return std::nullopt;
  }

  keystore::KeystoreProfile profile;
  profile.zorId = registration->zorId;
  profile.name = userName;
  profile.role = registration->role;
  profile.state = registration->state;
  auto secret = std::make_shared<std::string>(password.toStdString());
  password.fill(QChar(0));
  auto seal = [key, secret, profile] {
    WipeOnExit wipe(*secret);
    return key->seal(*secret, profile);
  };
  try {
    keystore::Keystore sealed = co_await Tasks::run(Lane::Keystore, seal);
    co_return sealed;
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[KeyCreation] sealing the keystore");
    if (self) lastError_ = QString::fromUtf8(bridge::errorKey(std::current_exception()).data());
    co_return std::nullopt;
  }
}

QCoro::Task<bool> KeyCreationController::postCreate(keystore::Keystore keystore) {
  QPointer<KeyCreationController> self(this);
  lastError_.clear();
  backupFile_.reset();
  auto& feedback = frame::Feedback::instance();
  {
    frame::ProgressScope progress(frame::tr_("processing"));
    auto store = [keystore] {
      const auto services = db::serviceDb();
      const std::optional<int64_t> latest =
          services->latestKeystorePriority().getSingleOrNull().value_or(std::nullopt);
      const int64_t priority = latest.value_or(-1) + 1;
      services->keystore().insertOrUpdate(
          db::KeystoreData(keystore.pubHash, priority, keystore.toJson().dump()));
    };
    try {
      co_await Tasks::run(Lane::Pool, store);
    } catch (...) {
      logPrint(LogChannel::Main, "[KeyCreation] the keystore was not stored");
      if (!self) co_return false;
      lastError_ = QStringLiteral("unknown_error");
      progress.dismiss();
      feedback.showError(frame::tr_("unknown_error"), 500ms, false);
      co_return false;
    }
  }
  if (!self) co_return true;

  // The wallet is stored; the backup is offered on top of it and its
  // failure undoes nothing.
  auto backup = [keystore]() -> std::optional<std::filesystem::path> {
    const wallet::KeystoreFileResult result =
        wallet::KeystoreExport().backupKeystoreToPlatformFileSystem({keystore});
    logPrint(LogChannel::Main,
             "File export path : " + (result.path ? result.path->string() : std::string()));
    if (!result.path || !backupHolds(*result.path, keystore)) return std::nullopt;
    return result.path;
  };
  std::optional<std::filesystem::path> written;
  try {
    written = co_await Tasks::run(Lane::Pool, backup);
  } catch (const std::exception& error) {
    logPrint(LogChannel::Main, std::string("[KeyCreation] backup failed: ") + error.what());
  }
  if (!self) co_return true;
  if (written) {
    backupFile_ = written;
    // Where the only copy of the new key outside the wallet went (or that
    // there is none) stays in sight until the person has seen it and says so.
    frame::PinnedNotice::instance().show(
        frame::tr_("join_backup_written",
                   {{"file", QString::fromStdString(written->filename().string())}}),
        QString::fromStdString(written->string()));
  } else {
    frame::PinnedNotice::instance().show(frame::tr_("exporting_keystores_fail"));
  }

  try {
    co_await frame::resetMainConfigs();
  } catch (const std::exception& error) {
    logPrint(LogChannel::Main,
             std::string("[KeyCreation] configuration reset failed: ") + error.what());
  }
  if (auto* navigator = frame::appGlobalKey()) navigator->reset(QStringLiteral("/"));
  co_return true;
}

bool backupHolds(const std::filesystem::path& file, const keystore::Keystore& keystore) {
  try {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return false;
    const keystore::Keystores read = keystore::Keystores::fromJsonString(text.str());
    return read.length() == 1 && read.begin()->toJson() == keystore.toJson();
  } catch (const std::exception& error) {
    logPrint(LogChannel::Main,
             std::string("[KeyCreation] backup does not read back: ") + error.what());
    return false;
  }
}

}  // namespace zw::screens
