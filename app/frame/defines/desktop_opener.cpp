#include "frame/defines/desktop_opener.h"

#include <QElapsedTimer>
#include <QProcess>

namespace zw::frame {

void openWithDesktop(const QString& argument, std::function<void()> failed,
                     std::chrono::milliseconds verdict) {
  // No parent: a process object destroyed while its program runs would kill
  // it, and with it a viewer still open. It goes when its program ends.
  auto* process = new QProcess;
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer started;
  started.start();
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, failed](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     failed();
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed, started, verdict](int code, QProcess::ExitStatus status) {
                     const bool failure = status != QProcess::NormalExit || code != 0;
                     if (failure && !started.hasExpired(verdict.count())) failed();
                     process->deleteLater();
                   });
  process->start(QStringLiteral("xdg-open"), {argument});
}

}  // namespace zw::frame
