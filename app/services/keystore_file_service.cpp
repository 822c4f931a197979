/*
 * Exports all stored keystores to a file and imports keystores from one, each as a single job on
 * the keystore lane that hands the person's prompt and progress on to the wallet classes.
 */
#include "services/keystore_file_service.h"

#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "database/db_config.h"
#include "wallet/keystore_io/keystore_export.h"
#include "wallet/keystore_io/keystore_import.h"

namespace zw::services {
namespace {

using bridge::Lane;
using bridge::Tasks;

}  // namespace

QCoro::Task<wallet::KeystoreFileResult> KeystoreFileService::exportAll(Person person) {
  // `person` is captured by value, so the job has its own copy. Its prompt is dereferenced
  // untested and must be set.
  auto run = [person] {
    std::vector<keystore::Keystore> keystores;
    for (const db::KeystoreData& row : db::serviceDb()->allKeystoreList().get()) {
      // A row that throws while being parsed ends the export before the file step begins.
      keystores.push_back(keystore::Keystore::fromJson(json::parse<Json>(row.body)));
    }
    return wallet::KeystoreExport().exportKeystoreToPlatformFileSystem(keystores, *person.prompt,
                                                                       person.progress.get());
  };
  co_return co_await Tasks::run(Lane::Keystore, run);
}

QCoro::Task<wallet::KeystoreImportResult> KeystoreFileService::importFile(
    std::optional<std::filesystem::path> chosen, Person person) {
  auto run = [chosen, person] {
    return wallet::KeystoreImport().importKeystoreFromPlatformFile(chosen, *person.prompt,
                                                                   person.progress.get());
  };
  co_return co_await Tasks::run(Lane::Keystore, run);
}

}  // namespace zw::services
