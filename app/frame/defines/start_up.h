#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <exception>

#include "frame/defines/window_control.h"

namespace zw::frame {

// A class with a constructor rather than an aggregate, so that it can be
// made inside a co_await expression (see Tasks::run).
struct StartUpOptions {
  explicit StartUpOptions(QStringList arguments, WindowControl* window = nullptr)
      : arguments(std::move(arguments)), window(window) {}

  // The command line without the program's name; only the first text can be
  // a deep link.
  QStringList arguments;
  // The main window; none when started without one.
  WindowControl* window = nullptr;
};

struct StartUpResult {
  // False: this process is a later instance (or could not start) and ends
  // with `exitCode` before showing anything.
  bool run = true;
  int exitCode = 0;
};

// The start-up of the main program, in this order: the local channel store,
// the translations, the instance tag, the data and configuration folders
// made the person's own (a symbolic link or another user's folder is
// refused: ConfigService::checkFolders), the link recognition (origins and
// the selected network), the single-instance guard with the hand-over of a link
// to the running instance, the minimum window size and the configuration
// reset, then the font's licence entry. A later instance hands over its link (when it has one) and
// gets {run = false, exitCode = 0}. Every failure, a guard that cannot even try its lock (a
// GuardError naming the data folder) included, is thrown to the caller, which reports it and
// exits.
class StartUp {
 public:
  static QCoro::Task<StartUpResult> run(StartUpOptions options);

  // The instance tag: the wall-clock time of the start-up in whole
  // milliseconds since the epoch, as decimal digits; empty before.
  static QString instanceId();
};

// What a person reads when the start-up failed: "shell_start_failed", the
// message of the failure's kind, and the path of a refused folder or of a
// settings file that cannot be read.
QString startFailureText(const std::exception_ptr& error);

// The configuration reset, each step finished before the next: the
// configuration (preferences, origins, network, databases, log switches),
// the User-Agent, the server lists, deep-link delivery off, the status-bar
// height, the always-on-top state. Catches nothing: the first failure ends
// it. Session announces the new databases (as the core reports them).
// `window`: the window the always-on-top state is applied to (nullptr: the
// state is read only); it must outlive the reset.
QCoro::Task<void> resetMainConfigs(WindowControl* window);

}  // namespace zw::frame
