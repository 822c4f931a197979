/*
 * Makes a uniquely named folder for a test and deletes it in the destructor, and reads whole files
 * back as raw bytes.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zw::wallet::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zw_wallet_XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

TempDir::~TempDir() {
  // Taking an error code keeps a failed removal from throwing out of the destructor, which would
  // end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace zw::wallet::testing
