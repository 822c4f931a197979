#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "keystore/keystore.h"

namespace zw::sheets {

// One row of the keystore selector, as plain values.
struct KeystoreRow {
  QString name;
  // The badge: the name's first character, "_" for an empty name.
  QString badge;
  QString pubHash;
  QString zorId;
  QString ethereum;
  QString bitcoin;
};

// The state of the keystore selector: the stored keystores, read once (on a
// worker) in the table's priority order. A row that is no keystore ends the
// reading with an empty list; the person can then only close the sheet.
class KeystoreSelectorController : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Reads the keystores; loaded() when done. Call once.
  QCoro::Task<void> load();

  bool isLoaded() const { return loaded_; }
  const std::vector<keystore::Keystore>& keystores() const { return keystores_; }
  const std::vector<KeystoreRow>& rows() const { return rows_; }

  static KeystoreRow rowOf(const keystore::Keystore& keystore, bool mainNet);

 signals:
  void loaded();

 private:
  std::vector<keystore::Keystore> keystores_;
  std::vector<KeystoreRow> rows_;
  bool loaded_ = false;
};

}  // namespace zw::sheets
