#pragma once

#include <qcoro/qcorotask.h>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/network_type.h"
#include "screens/settings/keystore_file_flows.h"
#include "screens/settings/settings_ports.h"
#include "wallet/keystore_io/keystore_file_result.h"
#include "wallet/keystore_io/keystore_import_result.h"

namespace zw::settings {

enum class SettingsSection { Manage, Desktop, Service, Developer };

// The settings screen's state and flows, without widgets. Every value it
// shows is read back from the preferences (or the window) after a change,
// so a switch always shows what is stored, also after a failure. Changes
// are reported through changed(); what the person should read, through
// message() with a translation key. GUI thread.
class SettingsController : public QObject {
  Q_OBJECT

 public:
  // The developer access code is a preference, so that a build for testers
  // can set its own; absent, the code every build knows.
  static constexpr std::string_view kPrefDeveloperAccessCode = "developer_access_code";
  static constexpr std::string_view kDefaultDeveloperAccessCode = "7310";
  static constexpr int kLockPinDigits = 6;
  static constexpr int kAccessCodeDigits = 4;
  static constexpr int kVersionTapsToUnlock = 10;
  static constexpr int kExtraKeyPressesForTouchSpeed = 3;

  // Cancelled: the person closed a password sheet; nothing failed, and the
  // screen says nothing.
  enum class MessageKind { Info, Success, Error, Progress, Cancelled };
  Q_ENUM(MessageKind)

  explicit SettingsController(std::shared_ptr<SettingsPorts> ports, QObject* parent = nullptr);

  // Reads every value the screen shows.
  void reload();

  std::vector<SettingsSection> sections() const;
  bool isScreenLockOn() const { return screenLockPin_ && !screenLockPin_->empty(); }
  bool isDebugMode() const { return debugMode_; }
  Network network() const { return network_; }
  bool isLogSwitchOn(std::string_view key) const;
  bool isAlwaysOnTop() const { return alwaysOnTop_; }
  int versionTapCount() const { return versionTapCount_; }
  bool isBusy() const { return busy_; }

  // Re-reads "screen_lock".
  void readScreenLockHash();
  // Sets a PIN (typed twice) or removes it (the current PIN typed once). A
  // cancelled pad changes nothing; asking for the state shown does nothing.
  QCoro::Task<void> changeScreenLock(bool on);
  // Stores the salted hash of `pin`, or removes the preference for none;
  // re-reads it in every case. False when the store failed.
  QCoro::Task<bool> writeScreenLockPin(std::optional<SecretBuffer> pin);

  QCoro::Task<void> readAlwaysOnTop();
  QCoro::Task<void> setAlwaysOnTop(bool onTop);
  QCoro::Task<void> toggleAlwaysOnTop();

  QCoro::Task<void> switchDebugMode(bool on);
  // TEST_NET (true) or MAIN_NET (false). The new network's databases are
  // opened and read before the route stack starts over; when anything on the
  // way fails, the previous network is selected and configured again and the
  // screen stays. True when the switch happened.
  QCoro::Task<bool> switchNetwork(bool toTest);
  // On: the switch at once, then the preference true. Off: the switch, then
  // the preference removed. The write runs off the GUI thread; changed()
  // follows it.
  QCoro::Task<void> setLogSwitch(std::string_view key, bool on);
  // Asks first. Keeps the network, deletes every other preference and the
  // wallet's tables, disarms the lock and starts over. True when it ran.
  QCoro::Task<bool> clearDatabases();

  // Every stored keystore into one export file under a new password. The
  // result is also reported through message(). Nothing when it did not run.
  QCoro::Task<std::optional<wallet::KeystoreFileResult>> exportKeystores();
  // The keystores of a chosen export file into the wallet; nothing is
  // written unless all of them are. True when they were stored.
  QCoro::Task<bool> importKeystores();

  // A tap on the version tile.
  QCoro::Task<void> debugSwitchCounter();
  // Whether `typed` is the developer access code, in constant time.
  static bool isDeveloperAccessCode(const SecretBuffer& typed);

 signals:
  void changed();
  // `detail` (a file name, an error's text) goes on a line under the key's
  // text; `values` fill its placeholders.
  void message(QString key, MessageKind kind, QString detail = QString(),
               QMap<QString, QString> values = {});

  // A progress message is done.
  void progressDone();

 private:
  // An always-on-top change that could not be stored: the window goes back
  // to the stored state and the person is told.
  QCoro::Task<void> restoreAlwaysOnTop();
  // The hidden entry's code was accepted: the touch-speed screen after
  // three presses of the extra key, debug mode otherwise.
  QCoro::Task<void> afterAccessCode(PinAnswer answer);
  void setBusy(bool busy);
  // The end of work that replaces the databases: the application starts
  // again at the splash, or the screen (when still there) is usable again
  // and says it failed.
  static bool endReplacingWork(const QPointer<SettingsController>& self, SettingsPorts& ports,
                               bool done, const QString& failureKey);
  // The file flows' progress as messages, and their questions as the ports'.
  KeystoreFileFlows::Progress flowProgress();
  KeystoreFileFlows::Ask flowQuestions();
  void reportExport(const wallet::KeystoreFileResult& result);
  void reportImport(const wallet::KeystoreImportResult& result);

  std::shared_ptr<SettingsPorts> ports_;
  std::optional<std::string> screenLockPin_;
  bool debugMode_ = false;
  Network network_ = Network::MAIN_NET;
  bool alwaysOnTop_ = false;
  int versionTapCount_ = 0;
  bool busy_ = false;
};

}  // namespace zw::settings
