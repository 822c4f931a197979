#include "screens/join/key_creation_controller.h"

#include <QPointer>
#include <chrono>

#include "bridge/error_key.h"
#include "common/log.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/error_text.h"
#include "frame/defines/secret_text.h"
#include "frame/defines/start_up.h"
#include "frame/defines/translations.h"
#include "frame/widget/close_hold.h"
#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/pinned_notice.h"
#include "keystore/new_key.h"
#include "services/keystore_service.h"

namespace zw::screens {
namespace {

using services::KeyCreationService;
using services::KeystoreService;
using namespace std::chrono_literals;

}  // namespace

KeyCreationController::KeyCreationController(QObject* parent) : QObject(parent) {}

void KeyCreationController::fail(const std::exception_ptr& error) {
  lastError_ = QString::fromUtf8(bridge::errorKey(error).data());
  lastErrorText_ = frame::errorText(error);
}

void KeyCreationController::fail(const QString& key) {
  lastError_ = key;
  lastErrorText_ = frame::tr_(key.toStdString());
}

QCoro::Task<std::optional<keystore::Keystore>> KeyCreationController::generateKey(
    QString name, QString password) {
  QPointer<KeyCreationController> self(this);
  lastError_.clear();
  lastErrorText_.clear();
  // The key lives on the heap, shared by the steps, and is wiped with it.
  std::shared_ptr<const keystore::NewKey> key;
  try {
    key = std::make_shared<const keystore::NewKey>(keystore::NewKey::generate());
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[KeyCreation] making the key failed: ");
    fail(std::current_exception());
    frame::wipeText(password);
    co_return std::nullopt;
  }
  const std::string userName = name.toStdString();
  const std::string pubHash = key->pubHash();
  const KeyCreationService::CitizenPoll poll = poll_;
  // From the registration on, the server knows the citizen by this key
  // alone: a window closed before the keystore is sealed and stored
  // (postCreate) would lose it for good. The caller stores it with no turn
  // of the event loop in between.
  const frame::CloseHold held(frame::tr_("join_create_close_held"));
  std::optional<KeyCreationService::Registration> registration;
  try {
    registration = co_await KeyCreationService::registerCitizen(userName, pubHash, poll);
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[KeyCreation] registering the citizen failed: ");
    if (self) fail(std::current_exception());
    frame::wipeText(password);
    co_return std::nullopt;
  }
  if (!self || !registration) {
    if (self) fail(QStringLiteral("join_create_failed"));
    frame::wipeText(password);
    co_return std::nullopt;
  }

  keystore::KeystoreProfile profile;
  profile.zorId = registration->zorId;
  profile.name = userName;
  profile.role = registration->role;
  profile.state = registration->state;
  // Through a wiped buffer: toStdString's own UTF-8 copy would be freed as
  // it is. The core wipes the string once the key is sealed.
  auto secret = std::make_shared<std::string>(frame::takeSecret(password).view());
  try {
    keystore::Keystore sealed = co_await KeyCreationService::seal(key, secret, profile);
    co_return sealed;
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[KeyCreation] sealing the keystore failed: ");
    if (self) fail(std::current_exception());
    co_return std::nullopt;
  }
}

QCoro::Task<bool> KeyCreationController::postCreate(keystore::Keystore keystore) {
  QPointer<KeyCreationController> self(this);
  lastError_.clear();
  lastErrorText_.clear();
  backupFile_.reset();
  auto& feedback = frame::Feedback::instance();
  {
    frame::ProgressScope progress(frame::tr_("processing"));
    const frame::CloseHold held(frame::tr_("join_create_close_held"));
    try {
      co_await KeystoreService::storeLast(keystore);
    } catch (...) {
      logCaughtFailure(LogChannel::Main, "[KeyCreation] storing the keystore failed: ");
      if (!self) co_return false;
      fail(std::current_exception());
      // In place of the progress, which the scope then leaves.
      feedback.showError(lastErrorText_, 500ms);
      co_return false;
    }
  }
  if (!self) co_return true;

  // The wallet is stored; the backup is offered on top of it and its
  // failure undoes nothing.
  std::optional<std::filesystem::path> written;
  try {
    written = co_await KeyCreationService::backup(keystore);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[KeyCreation] backup failed: ");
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
    auto* window = frame::DisplayMetricUtils::windowControlOf(qobject_cast<QWidget*>(parent()));
    co_await frame::resetMainConfigs(window);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[KeyCreation] configuration reset failed: ");
  }
  if (auto* navigator = frame::appGlobalKey()) navigator->reset(QStringLiteral("/"));
  co_return true;
}

}  // namespace zw::screens
