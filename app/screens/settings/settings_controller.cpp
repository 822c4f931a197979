/*
 * Carries out what the settings screen asks for: the screen lock, always-on-top, debug mode,
 * network, log switches, clearing the databases, and keystore export and import. Results go back
 * as signals: changed() when shown state must be read again, message() and progressDone() for what
 * the person is told. Most work is a coroutine that may outlive the controller, so a QPointer is
 * tested after a suspension before members are used, and the ports are held by their own shared
 * pointer where they are needed after that. busy_ keeps the long operations from overlapping.
 * After a write, the stored value is read back and not assumed.
 */
#include "screens/settings/settings_controller.h"

#include <QPointer>
#include <exception>

#include "bridge/error_key.h"
#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "frame/defines/background_support.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/start_up.h"
#include "frame/defines/translations.h"
#include "frame/widget/screen_lock_controller.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"
#include "services/config_service.h"
#include "services/lock_pin_service.h"

namespace zw::settings {
namespace {

using bridge::Lane;
using bridge::Tasks;
using keystore::ScreenLockPin;
using services::ConfigService;
using services::LockPinService;

std::shared_ptr<config::SharedPreferences> preferences() { return config::getSharedPreferences(); }

// Gives null for a key that is no log switch. The entry found belongs to the static table, so the
// pointer may be kept across suspensions.
const config::LogSwitchPreference* findLogSwitch(std::string_view key) {
  for (const auto& s : config::kLogSwitchPreferences) {
    if (s.key == key) return &s;
  }
  return nullptr;
}

}  // namespace

SettingsController::SettingsController(std::shared_ptr<SettingsPorts> ports, QObject* parent)
    : QObject(parent), ports_(std::move(ports)) {
  reload();
}

// Reads the cached values again from the preferences and the configuration, then signals once, so
// listeners do not see a mix of old and new.
void SettingsController::reload() {
  const auto prefs = preferences();
  screenLockPin_ = prefs->getString(ScreenLockPin::kPrefScreenLock);
  debugMode_ = config::isDebugMode();
  network_ = config::network();
  emit changed();
}

std::vector<SettingsSection> SettingsController::sections() const {
  // The window of every desktop this program runs on can stay on top, so
  // the desktop section shows on each of them.
  std::vector<SettingsSection> out = {SettingsSection::Manage, SettingsSection::Desktop,
                                      SettingsSection::Service};
  if (debugMode_) out.push_back(SettingsSection::Developer);
  return out;
}

bool SettingsController::isLogSwitchOn(std::string_view key) const {
  return preferences()->getBool(key).value_or(false);
}

// Signals as well as sets, because the screen shows whether work is going on.
void SettingsController::setBusy(bool busy) {
  busy_ = busy;
  emit changed();
}

// The common end of the two operations that replace databases. The ports come in separately
// because `self` may be null by now; the caller's shared pointer keeps them alive. The busy mark
// is cleared and the state reread before the failure is reported, so whoever handles the message
// already finds the controller usable. The return value is `done` unchanged.
bool SettingsController::endReplacingWork(const QPointer<SettingsController>& self,
                                          SettingsPorts& ports, bool done,
                                          const QString& failureKey) {
  if (self) {
    self->setBusy(false);
    self->reload();
    if (!done) emit self->message(failureKey, MessageKind::Error);
  }
  // The screen that started it may be gone; the databases were replaced all
  // the same, and every screen must read them afresh.
  if (done) ports.restartAtSplash();
  return done;
}

void SettingsController::readScreenLockHash() {
  const auto stored = preferences()->getString(ScreenLockPin::kPrefScreenLock);
  // Signals only on a real difference, so calling this after a write that changed nothing causes
  // no redraw.
  if (stored != screenLockPin_) {
    screenLockPin_ = stored;
    emit changed();
  }
}

// Turning the lock on asks for a new PIN twice, through the confirm title; turning it off asks
// once and has the PIN checked against the stored hash. A request for the state already in force,
// or one made during other work, does nothing.
QCoro::Task<void> SettingsController::changeScreenLock(bool on) {
  if (on == isScreenLockOn() || busy_) co_return;
  QPointer<SettingsController> self(this);
  PinRequest request;
  request.digits = kLockPinDigits;
  if (on) {
    request.title = frame::tr_("settings_lock_title");
    request.confirmTitle = frame::tr_("settings_lock_confirm_title");
  } else {
    request.title = frame::tr_("settings_unlock_title");
    // Copied into the check, which therefore needs nothing from the controller while the pad is
    // open.
    const std::string stored = *screenLockPin_;
    request.accepts = [stored](SecretBuffer typed) -> QCoro::Task<PinCheck> {
      using Verdict = LockPinService::Counted::Verdict;
      const LockPinService::Counted counted =
          co_await LockPinService::checkCounted(stored, std::move(typed));
      if (counted.verdict == Verdict::Right)
        co_return PinCheck{.accepted = true, .refusal = {}, .wait = {}};
      // The refusal is left empty so that the pad shows its usual wrong-PIN text. A wait above
      // zero makes the pad count it down before it takes another try.
      co_return PinCheck{.accepted = false, .refusal = {}, .wait = counted.wait};
    };
  }
  std::optional<PinAnswer> answer = co_await ports_->askPin(std::move(request));
  if (!self || !answer) co_return;
  std::optional<SecretBuffer> pin;
  // When the lock is turned off, `pin` stays without a value, and that is what is handed on to be
  // stored. The typed PIN has served its purpose by then and goes with the answer on the next
  // line, before the write begins.
  if (on) pin = std::move(answer->pin);
  answer.reset();
  const bool stored = co_await writeScreenLockPin(std::move(pin));
  if (!self) co_return;
  if (!stored) emit message(QStringLiteral("settings_lock_store_failed"), MessageKind::Error);
}

// Turns an exception into false, so callers need no handler of their own. The hash is reread after
// a failure too, so the switch shows what is really stored.
QCoro::Task<bool> SettingsController::writeScreenLockPin(std::optional<SecretBuffer> pin) {
  QPointer<SettingsController> self(this);
  bool ok = true;
  try {
    co_await LockPinService::store(std::move(pin));
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] storing the lock PIN failed: ");
    ok = false;
  }
  if (self) readScreenLockHash();
  co_return ok;
}

QCoro::Task<void> SettingsController::readAlwaysOnTop() {
  QPointer<SettingsController> self(this);
  // A read that fails shows the switch as off.
  bool onTop = false;
  try {
    onTop = co_await frame::DisplayMetricUtils::getAlwaysOnTop(ports_->windowControl());
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] reading always-on-top failed: ");
  }
  if (!self) co_return;
  alwaysOnTop_ = onTop;
  emit changed();
}

// After a successful write the state is read back from the window; after a failed one it is put
// back to the stored value, which also tells the person.
QCoro::Task<void> SettingsController::setAlwaysOnTop(bool onTop) {
  QPointer<SettingsController> self(this);
  bool stored = true;
  try {
    co_await frame::DisplayMetricUtils::setAlwaysOnTop(ports_->windowControl(), onTop);
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] setting always-on-top failed: ");
    stored = false;
  }
  if (!self) co_return;
  if (!stored) {
    co_await restoreAlwaysOnTop();
    co_return;
  }
  co_await readAlwaysOnTop();
}

QCoro::Task<void> SettingsController::restoreAlwaysOnTop() {
  // Back to what is stored, so that the window, the switch and the next
  // start agree; reading the window again would try the write once more.
  QPointer<SettingsController> self(this);
  const bool onTop =
      co_await frame::DisplayMetricUtils::restoreAlwaysOnTop(ports_->windowControl());
  if (!self) co_return;
  alwaysOnTop_ = onTop;
  emit changed();
  emit message(QStringLiteral("preference_store_failed"), MessageKind::Error);
}

// The same course as setAlwaysOnTop, except that the new state is not chosen here: it is learned
// from the read that follows.
QCoro::Task<void> SettingsController::toggleAlwaysOnTop() {
  QPointer<SettingsController> self(this);
  bool stored = true;
  try {
    co_await frame::DisplayMetricUtils::toggleAlwaysOnTop(ports_->windowControl());
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] toggling always-on-top failed: ");
    stored = false;
  }
  if (!self) co_return;
  if (!stored) {
    co_await restoreAlwaysOnTop();
    co_return;
  }
  co_await readAlwaysOnTop();
}

QCoro::Task<void> SettingsController::switchDebugMode(bool on) {
  if (on == config::isDebugMode()) co_return;
  QPointer<SettingsController> self(this);
  // Captures only the value, not the controller, so the write on the preferences lane does not
  // depend on the screen staying open.
  auto store = [on] { preferences()->setBool(config::kPrefDebugMode, on); };
  bool stored = true;
  try {
    co_await Tasks::run(Lane::Preferences, store);
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] storing debug mode failed: ");
    stored = false;
  }
  if (!self) co_return;
  reload();
  if (!stored) {
    // The success message needs the reread value to match the request. If the store did not throw
    // but debugMode_ still differs from `on`, neither message is sent.
    emit message(QStringLiteral("preference_store_failed"), MessageKind::Error);
  } else if (debugMode_ == on) {
    emit message(on ? QStringLiteral("settings_dev_debug_mode_activate")
                    : QStringLiteral("settings_dev_debug_mode_deactivate"),
                 MessageKind::Info);
  }
}

// Selects the target, rebuilds the configuration on it, and proves that its databases open, in
// that order. `switched` is set only after all three, so a failure at any of them leads to the
// restoring part. Gives true only when the new network is in force; a switch to the current
// network, or one made during other work, gives false and changes nothing.
QCoro::Task<bool> SettingsController::switchNetwork(bool toTest) {
  const Network current = config::network();
  const Network target = toTest ? Network::TEST_NET : Network::MAIN_NET;
  if (current == target || busy_) co_return false;
  QPointer<SettingsController> self(this);
  // The screen may close while the databases are replaced; what the work
  // needs of the window is taken now.
  const std::shared_ptr<SettingsPorts> ports = ports_;
  frame::WindowControl* const window = ports->windowControl();
  setBusy(true);
  // Taken before selectNetwork overwrites it. A missing preference is kept as missing, so what is
  // restored is the exact earlier state and not a network written out in its place.
  const std::optional<std::string> previous = preferences()->getString(config::kPrefNetwork);
  // The reset stops the delivery of links; a switch restarts at the splash,
  // whose home starts it again, but after a failure the home stays as it was.
  const bool delivering = frame::BackgroundSupport::instance().isDeliverWatch();
  bool switched = false;
  try {
    co_await ConfigService::selectNetwork(target);
    co_await frame::resetMainConfigs(window);
    // The network's databases must open and read before any screen is
    // shown them: a file that cannot be opened fails here, not on the splash.
    co_await ConfigService::probeDatabases();
    switched = true;
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] switching the network failed: ");
  }
  if (!switched) {
    // The previous network's files are untouched: select it again and make
    // its databases the configuration's once more.
    try {
      co_await ConfigService::restoreNetwork(previous);
      // Another reset is needed only if the configuration does not already stand on the earlier
      // network. If the failure came before it moved away, its databases are left as they are.
      if (config::network() != current) co_await frame::resetMainConfigs(window);
      // Started again only if it was running before; a delivery that was off stays off.
      if (delivering) co_await frame::BackgroundSupport::instance().startDeliverWatch();
    } catch (...) {
      logCaughtFailure(LogChannel::Main, "[Settings] restoring the network failed: ");
    }
  }
  co_return endReplacingWork(self, *ports, switched,
                             QStringLiteral("settings_dev_network_switch_failed"));
}

QCoro::Task<void> SettingsController::setLogSwitch(std::string_view key, bool on) {
  // Looked up before the first suspension: the entry is static, the key may not be.
  const config::LogSwitchPreference* s = findLogSwitch(key);
  if (!s) co_return;
  QPointer<SettingsController> self(this);
  // The channel follows at once, before the write is done. That is why a failed write has to set
  // it back below.
  setLogEnabled(s->channel, on);
  auto store = [s, on] {
    if (on) {
      preferences()->setBool(s->key, true);
    } else {
      // Off is stored as no entry at all, which isLogSwitchOn reads as false. Turning a switch on
      // and off again thus leaves the preferences as they were.
      preferences()->remove(s->key);
    }
  };
  bool stored = true;
  try {
    co_await Tasks::run(Lane::Preferences, store);
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] storing a log switch failed: ");
    stored = false;
  }
  if (!self) co_return;
  if (!stored) {
    // The switch reads the stored value: the channel follows it back, so
    // what the screen shows is what is logged.
    setLogEnabled(s->channel, preferences()->getBool(s->key).value_or(false));
    emit message(QStringLiteral("preference_store_failed"), MessageKind::Error);
  }
  emit changed();
}

// Nothing is touched until the person has agreed, and the busy mark is set only after that. Gives
// false for a refusal, for a failure, and when the controller went away during the question.
QCoro::Task<bool> SettingsController::clearDatabases() {
  if (busy_) co_return false;
  QPointer<SettingsController> self(this);
  const std::shared_ptr<SettingsPorts> ports = ports_;
  const bool agreed = co_await ports->confirm(frame::tr_("settings_dev_clear_database"),
                                              frame::tr_("settings_dev_clear_database_warning"));
  if (!self || !agreed) co_return false;
  setBusy(true);
  bool cleared = false;
  try {
    co_await ConfigService::clearStoredData();
    // Part of the same attempt: if this throws after the data was cleared, the whole is reported
    // as failed and there is no restart at the splash.
    co_await frame::ScreenLockController::setLaunchState(false);
    cleared = true;
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] clearing the databases failed: ");
  }
  co_return endReplacingWork(self, *ports, cleared,
                             QStringLiteral("settings_dev_clear_database_failed"));
}

// The callback may be called after the screen is gone and then does nothing. An empty key means
// that no step is at work, so it becomes progressDone() and not a message without text.
KeystoreFileFlows::Progress SettingsController::flowProgress() {
  QPointer<SettingsController> self(this);
  return [self](const QString& key) {
    if (!self) return;
    if (key.isEmpty()) {
      emit self->progressDone();
    } else {
      emit self->message(key, MessageKind::Progress);
    }
  };
}

// Holds the ports and not the controller, so a flow can still put its questions once the
// controller is deleted.
KeystoreFileFlows::Ask SettingsController::flowQuestions() {
  std::shared_ptr<SettingsPorts> ports = ports_;
  return [ports](wallet::PasswordQuestion question) { return ports->askPassword(question); };
}

// No value means that the export did not run, because other work was going on, or that it threw.
// An ordinary refusal such as a wrong password is a result with its own outcome.
QCoro::Task<std::optional<wallet::KeystoreFileResult>> SettingsController::exportKeystores() {
  if (busy_) co_return std::nullopt;
  QPointer<SettingsController> self(this);
  setBusy(true);
  const KeystoreFileFlows::Ask ask = flowQuestions();
  const KeystoreFileFlows::Progress progress = flowProgress();
  std::optional<wallet::KeystoreFileResult> result;
  try {
    result = co_await KeystoreFileFlows::exportAll(ask, progress);
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] exporting the keystores failed: ");
  }
  // The file may have been written although the screen is gone, so the result is still returned;
  // only the signals are left out.
  if (!self) co_return result;
  setBusy(false);
  // Sent here as well, since a flow that threw may not have reported the end of its last step.
  emit progressDone();
  if (result) {
    reportExport(*result);
  } else {
    emit message(QStringLiteral("exporting_keystores_not_exported"), MessageKind::Error);
  }
  co_return result;
}

void SettingsController::reportExport(const wallet::KeystoreFileResult& result) {
  using Outcome = wallet::KeystoreFileResult::Outcome;
  const QString key = QString::fromUtf8(bridge::outcomeKey(result.outcome));
  switch (result.outcome) {
    case Outcome::Written:
      // The path is shown where the result has one, else its detail text takes its place.
      emit message(key, MessageKind::Success,
                   QString::fromStdString(result.path ? result.path->string() : result.detail));
      break;
    case Outcome::WriteFailed:
      // The writer's own words stay in the log: the person reads that the
      // file could not be written.
      logCaughtFailure(LogChannel::Main, "[Settings] exporting the keystores : ", result.detail);
      emit message(key, MessageKind::Error, frame::tr_("error_file"));
      break;
    case Outcome::PasswordEmpty:
      emit message(key, MessageKind::Cancelled);
      break;
    case Outcome::Unreadable:
      // Here the detail names wallets and fills the "wallets" placeholder of the translation, so
      // it is not passed as the message's detail.
      emit message(key, MessageKind::Error, QString(),
                   {{QStringLiteral("wallets"), QString::fromStdString(result.detail)}});
      break;
    case Outcome::EmptyList:
    case Outcome::PasswordWrong:
    case Outcome::PasswordShort:
      emit message(key, MessageKind::Error);
      break;
  }
}

// Asks for a file, runs the import on it and reports the outcome. True means that keystores were
// stored, as the result itself judges it; a result without stored keystores gives false even
// though nothing threw. If the controller goes away during the import, false is returned and
// nothing is reported.
QCoro::Task<bool> SettingsController::importKeystores() {
  if (busy_) co_return false;
  QPointer<SettingsController> self(this);
  // Busy from the file dialog on: a second tap meanwhile starts nothing.
  setBusy(true);
  const std::optional<QString> chosen = co_await ports_->chooseKeystoreFile();
  if (!self) co_return false;
  // Without a chosen file the path stays empty and the flow is called all the same, so a closed
  // dialog comes back as an outcome like the others.
  std::optional<std::filesystem::path> path;
  if (chosen) path = std::filesystem::path(chosen->toStdString());
  const KeystoreFileFlows::Ask ask = flowQuestions();
  const KeystoreFileFlows::Progress progress = flowProgress();
  std::optional<wallet::KeystoreImportResult> result;
  std::exception_ptr failure;
  try {
    result = co_await KeystoreFileFlows::importFile(path, ask, progress);
  } catch (...) {
    // Kept beyond the catch block, because both the message key and the detail about the file are
    // derived from it further down.
    failure = std::current_exception();
    logCaughtFailure(LogChannel::Main, "[Settings] importing the keystores failed: ");
  }
  if (!self) co_return false;
  setBusy(false);
  emit progressDone();
  if (result) {
    reportImport(*result);
  } else {
    const QString key = QString::fromUtf8(bridge::importFailureKey(failure));
    // A file the wallet cannot use is named back to the person; a failure
    // of the wallet's own is not the file's.
    const bool fileAtFault = key == QLatin1String("can_not_use");
    emit message(key, MessageKind::Error,
                 fileAtFault
                     ? KeystoreFileFlows::unusableFileDetail(chosen.value_or(QString()), failure)
                     : QString());
  }
  co_return result && result->stored();
}

void SettingsController::reportImport(const wallet::KeystoreImportResult& result) {
  using Outcome = wallet::KeystoreImportResult::Outcome;
  // Gives the key together with the values its translation needs, so the cases below choose only
  // the kind of message and its detail.
  const bridge::KeyedText text = bridge::outcomeText(result);
  const QString key = QString::fromUtf8(text.key);
  switch (result.outcome) {
    case Outcome::Imported:
      emit message(key, MessageKind::Success, QString(), text.values);
      break;
    case Outcome::AlreadyPresent:
      // Nothing failed, and nothing changed.
      emit message(key, MessageKind::Info, QString(), text.values);
      break;
    case Outcome::Unusable:
      // The file the person chose, named back to them.
      emit message(
          key, MessageKind::Info,
          KeystoreFileFlows::unusableFileDetail(QString::fromStdString(result.detail), nullptr));
      break;
    case Outcome::NoFile:
    case Outcome::PasswordEmpty:
      // The file dialog closed, or the password sheet, by the person.
      emit message(key, MessageKind::Cancelled);
      break;
    case Outcome::PasswordWrong:
    case Outcome::PasswordsDiffer:
      emit message(key, MessageKind::Error);
      break;
  }
}

// Counts taps on the version and opens the code pad when the count reaches the threshold. Taps do
// not count while debug mode is on.
QCoro::Task<void> SettingsController::debugSwitchCounter() {
  if (config::isDebugMode()) co_return;
  if (++versionTapCount_ != kVersionTapsToUnlock) co_return;
  // Set back before the pad opens, so a cancelled pad or a wrong code calls for the full number of
  // taps again.
  versionTapCount_ = 0;
  PinRequest request;
  request.digits = kAccessCodeDigits;
  request.title = frame::tr_("settings_dev_debug_mode_activate");
  request.extraKey = true;
  request.accepts = [](SecretBuffer typed) -> QCoro::Task<PinCheck> {
    co_return PinCheck{.accepted = isDeveloperAccessCode(typed), .refusal = {}, .wait = {}};
  };
  // The pad stays beneath the touch-speed screen until the person comes
  // back from it.
  request.whileOpen = [this](PinAnswer answer) { return afterAccessCode(std::move(answer)); };
  // The answer is not used here: afterAccessCode has already acted on it while the pad was open.
  co_await ports_->askPin(std::move(request));
}

QCoro::Task<void> SettingsController::afterAccessCode(PinAnswer answer) {
  // The number must match exactly. One press too few or too many counts as an ordinary code entry
  // and turns debug mode on.
  if (answer.extraKeyPresses == kExtraKeyPressesForTouchSpeed) {
    co_await ports_->launchSpeedTouch();
    co_return;
  }
  co_await switchDebugMode(true);
}

bool SettingsController::isDeveloperAccessCode(const SecretBuffer& typed) {
  // The default applies when no code is stored and also when reading it throws; a stored code
  // replaces it entirely.
  std::string code = std::string(kDefaultDeveloperAccessCode);
  try {
    if (auto stored = preferences()->getString(kPrefDeveloperAccessCode)) code = *stored;
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Settings] reading the developer access code failed: ");
  }
  // The comparison is made in constant time, so how long it takes does not tell how much of the
  // code was right.
  return typed.withString(
      [&](const std::string& text) { return ScreenLockPin::constantTimeEquals(code, text); });
}

}  // namespace zw::settings
