#pragma once

#include <filesystem>
#include <string>

namespace zw::apptest {

// While it lives, one table of a database file refuses every new row, as a
// full disk refuses a write. Another connection's trigger does it, so the
// wallet's own code runs unchanged; the trigger goes with this object.
class RefusedWrites {
 public:
  RefusedWrites(const std::filesystem::path& database, const std::string& table);
  ~RefusedWrites();
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

 private:
  std::filesystem::path database_;
};

}  // namespace zw::apptest
