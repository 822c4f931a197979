#pragma once

#include <QWidget>

namespace zw::settings {

// A file with a lock on it, labelled "*.zorkey": at the top of every password
// sheet of the keystore export and import, it shows at a glance that the
// password asked for has to do with a keystore file. Its colours are fixed
// ones that read on the light and the dark sheet alike.
class KeystoreFilePicture : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 128;

  explicit KeystoreFilePicture(QWidget* parent = nullptr);

  // The file's label: the ending every keystore file carries.
  static QString label();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zw::settings
