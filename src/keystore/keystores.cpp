/*
 * Turns keystore JSON into a list and back, and guards the operations that change the list. Text
 * is parsed first and then takes the same path as parsed JSON, where a single object becomes a
 * list of one. Writing produces an array even for that one.
 */
#include "keystore/keystores.h"

#include <stdexcept>

#include "keystore/keystore_error.h"

namespace zw::keystore {
namespace {

// Being [[noreturn]], it lets operator+ end without returning a list.
[[noreturn]] void refuse() {
  throw KeystoreError(KeystoreError::Kind::UnsupportedOperation, "not support function.");
}

}  // namespace

Keystores Keystores::fromJsonString(std::string_view text) {
  return fromJson(json::parse<Json>(text));
}

Keystores Keystores::fromJson(const Json& value) {
  std::vector<Keystore> items;
  if (value.is_array()) {
    items.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      // The index goes into the label, so a bad second entry is reported as "keystores[1]".
      json::requireObject(value[i], "keystores[" + std::to_string(i) + "]");
      items.push_back(Keystore::fromJson(value[i]));
    }
  } else {
    json::requireObject(value, "keystores");
    items.push_back(Keystore::fromJson(value));
  }
  return Keystores(std::move(items));
}

Json Keystores::toJson() const {
  Json json = Json::array();
  for (const Keystore& keystore : items_) json.push_back(keystore.toJson());
  return json;
}

void Keystores::fillRange(size_t start, size_t end, const Keystore& value) {
  // Both tests together also bound start, and they run before any write, so a refused range
  // changes nothing. On three elements, (1, 3) replaces the last two and (3, 3) none.
  if (start > end || end > items_.size()) throw std::out_of_range("fillRange outside the list");
  for (size_t i = start; i < end; ++i) items_[i] = value;
}

void Keystores::setLength(size_t length) {
  if (length > items_.size()) throw std::out_of_range("a keystore list cannot grow");
  // A length equal to the size erases nothing; 0 empties the list.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(length), items_.end());
}

void Keystores::add(const Keystore&) { refuse(); }
void Keystores::addAll(const std::vector<Keystore>&) { refuse(); }
void Keystores::insert(size_t, const Keystore&) { refuse(); }
void Keystores::insertAll(size_t, const std::vector<Keystore>&) { refuse(); }
void Keystores::remove(const Keystore&) { refuse(); }
void Keystores::removeAt(size_t) { refuse(); }
void Keystores::removeLast() { refuse(); }
Keystores Keystores::operator+(const Keystores&) const { refuse(); }

}  // namespace zw::keystore
