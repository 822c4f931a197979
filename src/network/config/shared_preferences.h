#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace zw::config {

// A preferences file that is not a JSON object of texts and booleans (it
// names the file, so the person can find it), or a value that cannot be
// written (it names none).
class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  PreferencesError(const std::string& message, std::filesystem::path file)
      : std::runtime_error(message), file_(std::move(file)) {}

  // The file not understood; empty for a value that cannot be written.
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// Texts and booleans by key, kept in one JSON file. Every change is written
// through at once (atomically, mode 0600), so a crash never loses a change
// that has returned. Thread-safe.
class SharedPreferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Reads `file` when it exists; a missing file is an empty store.
  // Throws PreferencesError for a file it cannot understand, FileError when
  // it cannot be read.
  explicit SharedPreferences(std::filesystem::path file);

  // The store on "preferences.json" in the configuration folder; the same
  // object for as long as that folder does not change.
  static std::shared_ptr<SharedPreferences> getInstance();

  // Nothing when the key is missing or holds the other kind of value.
  std::optional<std::string> getString(std::string_view key) const;
  std::optional<bool> getBool(std::string_view key) const;
  bool containsKey(std::string_view key) const;

  // Throw FileError when the file cannot be written, PreferencesError for a
  // text that is not valid UTF-8; the store then keeps its previous value.
  void setString(std::string_view key, std::string value);
  void setBool(std::string_view key, bool value);
  void remove(std::string_view key);
  void clear();

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<std::string, bool>;
  using Map = std::map<std::string, Value, std::less<>>;

  void commit(Map next);  // caller holds mutex_

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  Map values_;
};

}  // namespace zw::config
