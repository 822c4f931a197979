#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace zw::services {

// The databases a developer may look into.
enum class StoredDatabase { Memory, LocalStore, Services, Personal };

// One table as the developer section's database viewer shows it: its
// columns and rows as text.
struct ShownTable {
  QString name;
  QStringList columns;
  std::vector<QStringList> rows;
};

// Reads whole databases for the developer section. A keystore row's body
// is shown without its crypto section (the encrypted private key and its
// KDF parameters), so that no screenshot or screen share carries it.
class StoredTablesService {
 public:
  // Whether the database is open now (the local channel store is not
  // before the start-up).
  static bool isOpen(StoredDatabase which);
  // Every table of the database, read on the pool lane. A database that is
  // not open is thrown.
  static QCoro::Task<std::vector<ShownTable>> read(StoredDatabase which);
  // A keystore JSON text without its "crypto" member; a text that is no
  // JSON object is replaced by a notice rather than shown as it is.
  static QString withoutCrypto(const std::string& keystoreJson);
};

}  // namespace zw::services
