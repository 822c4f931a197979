#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <exception>
#include <filesystem>
#include <optional>

#include "keystore/keystore.h"
#include "services/key_creation_service.h"

namespace zw::screens {

// Makes a new wallet and puts it in place. generateKey: a new key pair, its
// citizen registration, the wait until the chain knows the citizen, and the
// keystore under the password (scrypt on the keystore lane, so the window
// keeps turning). postCreate: the keystore stored as the last of the list,
// a backup file written and read back, the configuration reset and the
// application restarted at "/". Progress shows meanwhile; failures are
// reported as translated messages. GUI thread.
class KeyCreationController : public QObject {
  Q_OBJECT
 public:
  explicit KeyCreationController(QObject* parent = nullptr);

  void setPoll(const services::KeyCreationService::CitizenPoll& poll) { poll_ = poll; }

  // The keystore, or nothing when the creation did not succeed (the reason
  // is in lastError()). `password` is handed over: the caller keeps no copy.
  QCoro::Task<std::optional<keystore::Keystore>> generateKey(QString name, QString password);
  // Stores and backs up `keystore`; true when it is stored (a failed backup
  // is reported and does not undo that). Restarts at "/" when stored.
  QCoro::Task<bool> postCreate(keystore::Keystore keystore);

  // The translation key of the last failure; empty when there was none.
  const QString& lastError() const { return lastError_; }
  // What a person reads of it (frame::errorText).
  const QString& lastErrorText() const { return lastErrorText_; }
  // The backup file of the last postCreate, once written and read back.
  const std::optional<std::filesystem::path>& backupFile() const { return backupFile_; }

 private:
  void fail(const std::exception_ptr& error);
  void fail(const QString& key);

  services::KeyCreationService::CitizenPoll poll_;
  QString lastError_;
  QString lastErrorText_;
  std::optional<std::filesystem::path> backupFile_;
};

// Reads the backup file back: true when it holds exactly `keystore`.
using services::backupHolds;

}  // namespace zw::screens
