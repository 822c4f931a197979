#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "database/database.h"

namespace zw::debug {

// What the developer section's database viewer shows of one database:
// every table with its columns and rows as text. A keystore row's body is
// shown without its crypto section (the encrypted private key and its KDF
// parameters), so that no screenshot or screen share carries it.
struct ShownTable {
  QString name;
  QStringList columns;
  std::vector<QStringList> rows;
};

class DatabaseViewerModel {
 public:
  // Reads every table of `database`; runs on a worker.
  static std::vector<ShownTable> read(db::Database& database);
  // A keystore JSON text without its "crypto" member; a text that is no
  // JSON object is replaced by a notice rather than shown as it is.
  static QString withoutCrypto(const std::string& keystoreJson);
};

}  // namespace zw::debug
