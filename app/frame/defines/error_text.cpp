#include "frame/defines/error_text.h"

#include "bridge/error_key.h"
#include "common/log.h"
#include "frame/defines/translations.h"

namespace zw::frame {

QString errorText(const std::exception_ptr& error) noexcept {
  try {
    QString text = tr_(bridge::errorKey(error));
    const std::string detail = bridge::errorDetail(error);
    if (!detail.empty()) text += QLatin1Char(' ') + QString::fromStdString(detail);
    return text;
  } catch (...) {
    // Out of memory, most likely: no words to show, but the log says so.
    logCaughtFailure(LogChannel::Main, "[ErrorText] wording a failure failed: ");
    return QString();
  }
}

}  // namespace zw::frame
