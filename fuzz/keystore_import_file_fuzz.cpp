// A keystore file chosen by the person, from any bytes: opening it either
// fails with KeystoreImportError or gives at least one keystore, each whole:
// its hash 40 hexadecimal digits, its ciphertext at least 32 bytes and its
// MAC 32.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <typeinfo>

#include "common/hex_prefix.h"
#include "wallet/keystore_io/keystore_import.h"

namespace {

using zw::wallet::KeystoreImport;
using zw::wallet::KeystoreImportError;

const std::filesystem::path& filePath() {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("fuzz-import-" + std::to_string(getpid()) + ".zorkey");
  return path;
}

bool isHash(std::string_view text) {
  text = zw::stripHexPrefix(text);
  return text.size() == 40 && text.find_first_not_of("0123456789abcdefABCDEF") == text.npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(filePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const KeystoreImport import(nullptr);
  KeystoreImport::OpenedFile opened;
  try {
    const auto ended = import.openFile(filePath(), opened);
    std::filesystem::remove(filePath());
    if (ended) std::abort();
  } catch (const KeystoreImportError&) {
    std::filesystem::remove(filePath());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "openFile threw " << typeid(e).name() << ": " << e.what() << std::endl;
    std::abort();
  }
  if (!opened.keystores || opened.keystores->isEmpty()) std::abort();
  for (const auto& keystore : *opened.keystores) {
    if (!isHash(keystore.pubHash) || keystore.crypto.ciphertext().size() < 32 ||
        keystore.crypto.mac().size() != 32)
      std::abort();
  }
  return 0;
}
