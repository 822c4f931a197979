/*
 * Reads and writes whole files for the configuration code, with FileError as the one error type
 * for both directions. A missing file is an ordinary answer (false), while one that exists but is
 * unusable raises the error.
 */
#include "network/config/atomic_file.h"

#include "common/atomic_file_writer.h"


#include <fstream>
#include <iterator>

namespace zw::config {

void writeFileAtomically(const std::filesystem::path& target, std::string_view content) {
  try {
    AtomicFileWriter::write(target, content, AtomicFileWriter::Existing::Replace);
  } catch (const FileWriteError& e) {
    throw FileError(e.what());
  }
}

bool readWholeFile(const std::filesystem::path& path, std::string& out) {
  std::error_code ec;
  // exists() also answers false when the lookup itself fails; ec tells that case from a file that
  // is simply absent.
  if (!std::filesystem::exists(path, ec)) {
    if (ec) throw FileError("cannot look up " + path.string() + ": " + ec.message());
    return false;
  }
  if (!std::filesystem::is_regular_file(path, ec))
    throw FileError(path.string() + " is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("cannot read " + path.string());
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError("cannot read " + path.string());
  return true;
}

}  // namespace zw::config
