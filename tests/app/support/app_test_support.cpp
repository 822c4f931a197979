/*
 * Drives the Qt event loop by hand for tests and swaps process-wide state for the length of a
 * scope. The waits pump events on the calling thread, so queued work runs inside the call. The
 * scope guards save what they find on construction and put it back on destruction, so nested
 * guards must end in reverse order. Environments link to the one they cover, which lets an ending
 * one hand the configuration back to it.
 */
#include "support/app_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/utils/hex.h"
#include "common/app_config.h"
#include "database/app_support_dir.h"
#include "database/db_config.h"
#include "network/config/asset_bundle.h"
#include "network/config/config_dir.h"

namespace zw::apptest {

double contrastRatio(uint32_t a, uint32_t b) {
  const auto channel = [](uint32_t value) {
    // Only the low byte counts, so callers shift the wanted channel down and the alpha byte never
    // enters.
    const double c = (value & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const auto luminance = [&](uint32_t argb) {
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
  };
  const double x = luminance(a);
  const double y = luminance(b);
  // Lighter over darker makes the argument order irrelevant: white against black gives 1.05 / 0.05
  // = 21, equal colours give 1.
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

fs::path sourceDir() {
  const char* dir = std::getenv("ZW_SOURCE_DIR");
  if (!dir || !*dir)
    throw std::runtime_error("ZW_SOURCE_DIR is not set; run the test through ctest");
  return dir;
}

std::chrono::milliseconds processorTime() {
  timespec spent{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec));
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    // Asks once more, as the condition may have come true since the loop's test; `done` must
    // therefore bear repeated calls.
    if (timer.elapsed() > timeout.count()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

void spin(std::chrono::milliseconds duration) {
  QElapsedTimer timer;
  timer.start();
  // At least one round however late the thread runs: on a loaded machine
  // the whole duration can pass before the first look at the clock, and
  // what was posted just before (a closed sheet's resumption) would then be
  // delivered only after the caller has gone.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  } while (timer.elapsed() < duration.count());
}

void settleEvents() {
  // A delivered event may post another (a resumed coroutine ends a route,
  // which deletes its widget later): a few rounds reach the end of such
  // chains without waiting on anything that has yet to happen.
  for (int round = 0; round < 8; ++round) {
    QCoreApplication::sendPostedEvents();
    // Deferred deletions are asked for by type, since the plain calls leave them queued when no
    // exec() is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

namespace {

// Each test starts from a settled event loop, and nothing a test queued is
// left undelivered when the program ends.
class SettleAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { settleEvents(); }
};

}  // namespace

// GoogleTest's listener list takes ownership of the listener. Each call appends another, so one
// call before the tests run is enough.
void settleAfterEachTest() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new SettleAfterEachTest);
}

namespace detail {

void runUntil(const bool& done, std::chrono::milliseconds timeout) {
  QElapsedTimer timer;
  timer.start();
  QTimer wake;  // a waiting loop looks at `done` at least this often
  wake.start(20);
  while (!done) {
    if (timer.elapsed() > timeout.count()) {
      throw std::runtime_error("a task did not finish within " +
                               std::to_string(timeout.count() / 1000) + " s");
    }
    // Blocks until an event arrives, so without the timer's ticks a quiet queue would keep the
    // timeout from being checked.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace detail

ScopedTimeZone::ScopedTimeZone(const char* zone) {
  // Copied before setenv, which may invalidate the pointer; an unset TZ stays distinct from an
  // empty one.
  if (const char* now = std::getenv("TZ")) previous_ = now;
  setenv("TZ", zone, 1);
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (previous_) {
    setenv("TZ", previous_->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

namespace {
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
}  // namespace

ScopedLocale::ScopedLocale(const char* lang) {
  // Saved in the array's order, which the destructor relies on to match values by index. LC_ALL
  // and LC_MESSAGES take precedence over LANG, so they must be unset for `lang` to count.
  for (const char* name : kLocaleVariables) {
    const char* now = std::getenv(name);
    previous_.push_back(now ? std::optional<std::string>(now) : std::nullopt);
    unsetenv(name);
  }
  setenv("LANG", lang, 1);
}

ScopedLocale::~ScopedLocale() {
  for (size_t i = 0; i < std::size(kLocaleVariables); ++i) {
    if (previous_[i]) {
      setenv(kLocaleVariables[i], previous_[i]->c_str(), 1);
    } else {
      unsetenv(kLocaleVariables[i]);
    }
  }
}

namespace {
AppEnvironment* g_innermost = nullptr;
}  // namespace

AppEnvironment::AppEnvironment() : outer_(g_innermost) {
  std::random_device random;
  root_ = fs::temp_directory_path() / ("zw-app-" + std::to_string(random()) + "-" +
                                       std::to_string(QCoreApplication::applicationPid()));
  fs::create_directories(configDir());
  install();
  g_innermost = this;
}

AppEnvironment::~AppEnvironment() {
  g_innermost = outer_;
  if (outer_) {
    outer_->install();
  } else {
    db::setApplicationSupportDirectory(std::nullopt);
    config::setConfigDir({});
    config::setAssetRoot({});
    config::setNetwork(Network::MAIN_NET);
  }
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(root_, ec);
}

// Also runs when a nested environment ends, so the outer one comes back on MAIN_NET even if
// another network had been chosen meanwhile.
void AppEnvironment::install() const {
  db::setApplicationSupportDirectory(appDir());
  config::setConfigDir(configDir());
  config::setAssetRoot(sourceDir());
  config::setNetwork(Network::MAIN_NET);
}

// Binary mode keeps the bytes as stored; a file that cannot be opened reads as an empty string.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

keystore::Keystore walletOf(int number) {
  chain::Bytes key(32, 0);
  key[0] = 0x5a;
  // One byte tells the keys apart: 257 would wrap to 1 and share wallet 1's key and addresses,
  // though not its name.
  key[31] = static_cast<uint8_t>(number);
  keystore::Keystore wallet;
  wallet.pubHash = chain::hex::encode(chain::ECKeyPair(key).pubKeyHash());
  wallet.ethereum = keystore::Ethereum::fromPrivateKey(key);
  wallet.address = wallet.ethereum->address;
  wallet.bitcoin = keystore::Bitcoin::fromPrivateKey(key);
  wallet.zorId = keystore::ZorId{"100000000000000" + std::to_string(number), 1};
  wallet.name = "Wallet " + std::to_string(number);
  return wallet;
}

CutKeystore::CutKeystore(const std::string& pubHash)
    : stored_(db::serviceDb()->findKeystore(pubHash).getSingle()) {
  db::KeystoreData cut = stored_;
  cut.body.resize(cut.body.size() / 2);
  db::serviceDb()->keystore().insertOrUpdate(cut);
}

// Writes the whole saved record back, so other changes made to it while the guard lived are
// overwritten too.
CutKeystore::~CutKeystore() { db::serviceDb()->keystore().insertOrUpdate(stored_); }

}  // namespace zw::apptest
