// The export flow run in a process of its own, so that a test can kill it
// anywhere: exports and backups of the keystores of a file into a folder,
// back to back until killed, or one of each with "once".
//
//   zw_export_kill_child <keystores.json> <folder> <first second> [once]
//
// Writes one byte to standard output before its first export. File names
// come from a clock that moves one second per reading, from <first second>
// on, so no export waits for the next second.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "keystore/keystores.h"
#include "keystore/scrypt_kdf_params.h"
#include "wallet/keystore_io/keystore_export.h"

namespace {

using zw::wallet::ExportFileWriter;

constexpr const char* kPassword = "wallet password";
// A backup repeats the keystores so that its file takes a while to write.
constexpr int kBackupCopies = 40;

class FixedPrompt : public zw::wallet::PasswordPrompt {
 public:
  std::optional<std::string> askPassword(const zw::wallet::PasswordQuestion&) override {
    return kPassword;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: zw_export_kill_child <keystores.json> <folder> <first second> [once]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto keystores = zw::keystore::Keystores::fromJsonString(text.str());
  const std::vector<zw::keystore::Keystore> list(keystores.begin(), keystores.end());
  std::vector<zw::keystore::Keystore> backup;
  for (int i = 0; i < kBackupCopies; ++i) backup.insert(backup.end(), list.begin(), list.end());
  zw::keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});

  std::atomic<int64_t> second{std::stoll(argv[3])};
  const ExportFileWriter::Clock clock{
      [&] { return ExportFileWriter::TimePoint(std::chrono::seconds(second++)); },
      [](ExportFileWriter::TimePoint) {}};
  const zw::wallet::KeystoreExport flow(ExportFileWriter(argv[2], clock));
  FixedPrompt prompt;
  const bool once = argc > 4 && std::string(argv[4]) == "once";

  if (::write(STDOUT_FILENO, "r", 1) != 1) return 3;
  do {
    if (!flow.exportKeystoreToPlatformFileSystem(list, prompt).path) return 4;
    if (!flow.backupKeystoreToPlatformFileSystem(backup).path) return 5;
  } while (!once);
  return 0;
}
