#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <optional>

namespace zw::frame {
class Navigator;
}

namespace zw::home {

// The desktop road of the wallet list's scan button: a picture of a QR code,
// dropped or picked, becomes the pending deep link, which the deep-link
// watch hands to the dispatcher.
class QrFileScan {
 public:
  enum class Outcome {
    Closed,         // the dialog ended without a picture: nothing shown
    NoInformation,  // no link in the picture: "file_picker_no_information"
    Delivered,      // the link is pending
    Failed,         // the link could not be stored: "unknown_error"
  };

  // The extensions the dialog takes: the pictures the decoder reads.
  static const QStringList& imageExtensions();

  // Asks for the picture on `navigator` (the application's when none),
  // decodes it under a progress overlay and stores the link it holds.
  static QCoro::Task<Outcome> run(frame::Navigator* navigator = nullptr);
  // The same from an already chosen path (the dialog's result).
  static QCoro::Task<Outcome> fromPath(std::optional<QString> path);
};

}  // namespace zw::home
