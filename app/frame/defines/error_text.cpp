#include "frame/defines/error_text.h"

#include "bridge/error_key.h"
#include "common/log.h"
#include "frame/defines/translations.h"

namespace zw::frame {

QString errorText(const std::exception_ptr& error) noexcept {
  try {
    const std::string library = bridge::missingLibrary(error);
    QString text = library.empty()
                       ? tr_(bridge::errorKey(error))
                       : tr_("error_library_missing", {{"library", QString::fromStdString(library)}});
    const std::string detail = bridge::errorDetail(error);
    // Lines of their own (hashes) begin with their line break; words follow
    // on the message's line.
    if (!detail.empty() && detail.front() != '\n') text += QLatin1Char(' ');
    text += QString::fromStdString(detail);
    return text;
  } catch (...) {
    // Out of memory, most likely: no words to show, but the log says so.
    logCaughtFailure(LogChannel::Main, "[ErrorText] wording a failure failed: ");
    return QString();
  }
}

}  // namespace zw::frame
