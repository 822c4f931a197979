// The longest stall of the GUI thread's event loop while a keystore of the
// program's own cost (scrypt n = 262144) is unlocked the way the screens
// unlock it: on the keystore lane, with the main window up and a progress
// overlay spinning. Prints "unlock_ms N", "longest_stall_ms N" and the same
// for two idle stretches as baselines: 1.5 s before, and as long as the
// unlock took after it; and "gui_thread_cpu_ms N", the GUI thread's own CPU
// time during the unlock, and "own_longest_stall_ms N" (the longest stall
// less the GUI thread's waits for a CPU within it), for the unlock and both
// idle stretches: neither is inflated by the machine's load;
// "key_restored_at_ms N", when the worker had the key back (scrypt's memory
// released), from the start of the unlock, to place the longest stall.
#include <qcoro/qcorotimer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <optional>

#include "bridge/tasks.h"
#include "chain_client/crypto/ec_key_pair.h"
#include "common/secure_memory.h"
#include "keystore/keystore.h"
#include "stall_probe.h"
#include "frame/widget/app_window.h"
#include "frame/widget/feedback.h"

namespace {

using namespace zw;

using appspeed::StallProbe;

// The CPU time the calling thread has used, in milliseconds: what the GUI
// thread itself spends during the unlock, whatever else the machine runs.
double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

QCoro::Task<void> measure(keystore::Keystore* keystore) {
  StallProbe probe;
  probe.start();
  co_await QCoro::sleepFor(std::chrono::milliseconds(1500));
  const double idle = probe.stop();
  const double ownIdle = probe.ownLongest();

  QElapsedTimer unlock;
  double restored = 0;
  const double cpuBefore = threadCpuMs();
  probe.start();
  unlock.start();
  {
    std::optional<frame::ProgressScope> progress;
    if (!qEnvironmentVariableIsSet("NO_PROGRESS")) progress.emplace(QStringLiteral("unlocking"));
    auto restore = [keystore, &unlock, &restored] {
      chain::Bytes key = keystore->crypto.asyncRestoreKey("demo password").get();
      // scrypt's memory is released by now (on this worker).
      restored = static_cast<double>(unlock.nsecsElapsed()) / 1e6;
      keystore->checkPrivateKey(key);
      secureWipe(key);
    };
    co_await bridge::Tasks::run(bridge::Lane::Keystore, restore);
  }
  const double unlockMs = static_cast<double>(unlock.nsecsElapsed()) / 1e6;
  const double guiCpuMs = threadCpuMs() - cpuBefore;
  const double stall = probe.stop();
  const double stallAt = probe.at();
  const double ownStall = probe.ownLongest();
  const double ownStallAt = probe.ownAt();
  // The same stretch again with nothing running: on a busy machine the
  // scheduler alone makes stalls, and more of them the longer one looks.
  probe.start();
  co_await QCoro::sleepFor(std::chrono::milliseconds(static_cast<qint64>(unlockMs)));
  const double idleAsLong = probe.stop();
  const double ownIdleAsLong = probe.ownLongest();
  std::printf(
      "unlock_ms %.1f\nlongest_stall_ms %.2f (at %.0f ms)\nidle_longest_stall_ms %.2f\n"
      "idle_as_long_longest_stall_ms %.2f\ngui_thread_cpu_ms %.1f (%.2f ms a second)\n"
      "own_longest_stall_ms %.2f (at %.0f ms)\nown_idle_longest_stall_ms %.2f\n"
      "own_idle_as_long_longest_stall_ms %.2f\nkey_restored_at_ms %.0f\n",
      unlockMs, stall, stallAt, idle, idleAsLong, guiCpuMs, guiCpuMs * 1000 / unlockMs, ownStall,
      ownStallAt, ownIdle, ownIdleAsLong, restored);
  std::fflush(stdout);
  QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The keystore is made before anything is measured (at the same cost).
  chain::Bytes privateKey(32, 0x11);
  keystore::Keystore keystore;
  chain::Bytes derived = keystore.crypto.asyncDeriveKey("demo password").get();
  keystore.crypto.encryptPrivateKey(derived, privateKey);
  secureWipe(derived);
  keystore.pubHash = chain::hex::encode(chain::ECKeyPair(privateKey).pubKeyHash());
  std::printf("scrypt_n %lld\n", static_cast<long long>(keystore.crypto.getKdfParams().n()));

  frame::AppWindow window(frame::RouteTable{{"/", [] { return new QWidget; }}});
  window.start();
  window.show();
  QTimer::singleShot(200, [&] { measure(&keystore); });
  return app.exec();
}
