#pragma once

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "wallet/keystore_io/flow_progress.h"
#include "wallet/keystore_io/keystore_file_result.h"
#include "wallet/keystore_io/keystore_import_result.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::services {

// Keystore files: every wallet exported under a new password, and a file
// imported into the wallet list. Both derive keys, so they run on the
// keystore lane; the prompt is asked from there and reports progress to
// `progress`. Failures the flow does not turn into an outcome (a file that
// is no keystore file, a database that does not answer) are thrown.
class KeystoreFileService {
 public:
  // The prompt and the progress sink stay alive until the flow ends.
  struct Person {
    std::shared_ptr<wallet::PasswordPrompt> prompt;
    std::shared_ptr<wallet::FlowProgress> progress;
  };

  static QCoro::Task<wallet::KeystoreFileResult> exportAll(Person person);
  // `chosen`: the file picked; none when the person picked none.
  static QCoro::Task<wallet::KeystoreImportResult> importFile(
      std::optional<std::filesystem::path> chosen, Person person);
};

}  // namespace zw::services
