/*
 * Parses the JSON body of each keystore row in the services database into a Keystore, keeping the
 * order of the query.
 */
#include "sheets/stored_keystores.h"

#include "common/json_reader.h"
#include "database/db_config.h"

namespace zw::sheets {

std::vector<keystore::Keystore> storedKeystores() {
  std::vector<keystore::Keystore> keystores;
  for (const db::KeystoreData& row : db::serviceDb()->allKeystoreList().get()) {
    keystores.push_back(keystore::Keystore::fromJson(zw::json::parse<zw::Json>(row.body)));
  }
  return keystores;
}

}  // namespace zw::sheets
