/*
 * Loads a JSON file into a map once, answers reads from that map, and rewrites the whole file on
 * each change. A setter copies the map, edits the copy and hands it to commit, which serializes
 * it, writes the file and only then replaces the map. One mutex per store covers the map and the
 * write, so changes reach the file one at a time. A separate mutex guards the shared instance.
 */
#include "network/config/shared_preferences.h"

#include <nlohmann/json.hpp>

#include "common/json_reader.h"
#include "network/config/atomic_file.h"
#include "network/config/config_dir.h"

namespace zw::config {
namespace {

std::mutex g_instanceMutex;
std::shared_ptr<SharedPreferences> g_instance;

}  // namespace

SharedPreferences::SharedPreferences(std::filesystem::path file) : file_(std::move(file)) {
  std::string text;
  if (!readWholeFile(file_, text)) return;
  nlohmann::json doc;
  try {
    doc = json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw PreferencesError(file_.string() + " is not JSON: " + e.what(), file_);
  }
  if (!doc.is_object()) throw PreferencesError(file_.string() + " is not a JSON object", file_);
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      values_.emplace(key, value.get<std::string>());
    } else if (value.is_boolean()) {
      values_.emplace(key, value.get<bool>());
    } else {
      // One value of another kind, null and numbers included, rejects the whole file. Skipping it
      // instead would let the next commit erase it from disk.
      throw PreferencesError(file_.string() + ": \"" + key + "\" is neither a text nor a boolean",
                             file_);
    }
  }
}

std::shared_ptr<SharedPreferences> SharedPreferences::getInstance() {
  const std::filesystem::path file = configDir() / kFileName;
  std::lock_guard lock(g_instanceMutex);
  // A changed folder gives a new store, while callers that hold the old one keep using the old
  // file. If construction throws, g_instance is left as it was and the next call tries again.
  if (!g_instance || g_instance->file() != file) {
    ensureConfigDir();
    g_instance = std::make_shared<SharedPreferences>(file);
  }
  return g_instance;
}

std::optional<std::string> SharedPreferences::getString(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::nullopt;
}

std::optional<bool> SharedPreferences::getBool(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* flag = std::get_if<bool>(&it->second)) return *flag;
  return std::nullopt;
}

bool SharedPreferences::containsKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void SharedPreferences::setString(std::string_view key, std::string value) {
  std::lock_guard lock(mutex_);
  // Edits go to a copy so that a failed commit leaves values_ untouched.
  Map next = values_;
  next.insert_or_assign(std::string(key), std::move(value));
  commit(std::move(next));
}

void SharedPreferences::setBool(std::string_view key, bool value) {
  std::lock_guard lock(mutex_);
  Map next = values_;
  next.insert_or_assign(std::string(key), value);
  commit(std::move(next));
}

void SharedPreferences::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  Map next = values_;
  const auto it = next.find(key);
  // An absent key returns before commit, so the file is not rewritten.
  if (it == next.end()) return;
  next.erase(it);
  commit(std::move(next));
}

void SharedPreferences::clear() {
  std::lock_guard lock(mutex_);
  commit(Map{});
}

void SharedPreferences::commit(Map next) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& entry : next) {
    const std::string& key = entry.first;
    // Stores the text or the boolean as its own JSON type, which the constructor relies on to tell
    // them apart.
    std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
  }
  std::string text;
  try {
    // dump throws on invalid UTF-8, and it runs before the file is touched.
    text = doc.dump(2) + "\n";
  } catch (const nlohmann::json::type_error& e) {
    throw PreferencesError(std::string("a value is not valid UTF-8: ") + e.what());
  }
  // The write comes first: when it fails, memory still matches the file.
  writeFileAtomically(file_, text);
  values_ = std::move(next);
}

}  // namespace zw::config
