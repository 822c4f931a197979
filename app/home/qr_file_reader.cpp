/*
 * Decodes the picture on a pool thread and turns every standard exception into an empty result,
 * inside the task as well as around the wait for it.
 */
#include "home/qr_file_reader.h"

#include "bridge/tasks.h"
#include "common/log.h"

namespace zw::home {

QCoro::Task<std::optional<QString>> QrFileReader::readFile(QString path,
                                                           frame::QrDecodeLimits limits) {
  using frame::QrDecodeError;
  // Path and limits are copied in, because the task runs on another thread.
  auto decode = [path, limits]() -> std::optional<QString> {
    try {
      return frame::QrImageDecoder::decodeFile(path.toStdString(), limits);
    } catch (const QrDecodeError& e) {
      // Picking a file that is no image is an ordinary mistake, so it leaves no log entry.
      if (e.kind() != QrDecodeError::Kind::NotAnImage) logCaughtFailure(LogChannel::Main, "");
    } catch (const std::exception&) {
      logCaughtFailure(LogChannel::Main, "");
    }
    return std::nullopt;
  };
  try {
    co_return co_await bridge::Tasks::run(bridge::Lane::Pool, decode);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "");
  }
  co_return std::nullopt;
}

}  // namespace zw::home
