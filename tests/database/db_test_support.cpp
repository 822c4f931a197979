/*
 * Gives database tests a throwaway folder and a second, independent way into the files. SetUp
 * points the application-support directory and the network at known values, and TearDown puts them
 * back before deleting the folder. RawDb runs SQL over its own SQLite connection and turns
 * failures into exceptions.
 */
#include "db_test_support.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/app_config.h"
#include "database/app_support_dir.h"

namespace zw::db::testing {

void DbTest::SetUp() {
  // mkdtemp writes the unique name over the six X's in place, so it needs this writable string,
  // which then holds the real path.
  std::string pattern = (fs::temp_directory_path() / "zw_db_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  setApplicationSupportDirectory(appDir());
  config::setNetwork(Network::MAIN_NET);
}

void DbTest::TearDown() {
  setApplicationSupportDirectory(std::nullopt);
  config::setNetwork(Network::MAIN_NET);
  std::error_code ec;
  // With an error code a failed removal does not throw out of the teardown.
  fs::remove_all(root_, ec);
}

RawDb::RawDb(const fs::path& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    throw std::runtime_error("test cannot open " + path.string());
  }
  // Waits up to five seconds for another connection's lock instead of failing at once.
  sqlite3_busy_timeout(db_, 5000);
}

RawDb::~RawDb() { sqlite3_close(db_); }

void RawDb::exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error("test SQL failed: " + message + " in " + sql);
  }
}

std::vector<std::string> RawDb::column(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("test SQL failed: ") + sqlite3_errmsg(db_));
  }
  std::vector<std::string> out;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
  }
  sqlite3_finalize(stmt);
  return out;
}

int RawDb::userVersion() { return std::stoi(column("PRAGMA user_version").at(0)); }

std::vector<std::string> RawDb::tables() {
  return column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

unsigned fileMode(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  // Drops the file type and keeps the permission bits: 0100600 becomes 0600.
  return st.st_mode & 07777;
}

}  // namespace zw::db::testing
