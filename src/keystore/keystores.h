#pragma once

#include <string_view>
#include <vector>

#include "keystore/keystore.h"

namespace zw::keystore {

// The keystores of one keystore file, in file order. The list's size is
// fixed by the file: reading, replacing elements, fillRange, clear and
// shrinking pass through; the operations that add or remove elements one by
// one or by lists fail with KeystoreError "not support function." and leave
// the list unchanged.
class Keystores {
 public:
  using const_iterator = std::vector<Keystore>::const_iterator;
  using iterator = std::vector<Keystore>::iterator;

  // One keystore object or a JSON array of them. Malformed JSON:
  // nlohmann::json::parse_error; anything but an object or an array of
  // objects: JsonTypeError; a keystore that does not read fails the whole
  // call (errors as Keystore::fromJson).
  static Keystores fromJsonString(std::string_view text);
  // The same for JSON already parsed (JsonTypeError and keystore errors only).
  static Keystores fromJson(const Json& value);
  // The JSON array of every keystore's toJson(), in order.
  Json toJson() const;

  size_t length() const { return items_.size(); }
  bool isEmpty() const { return items_.empty(); }
  bool isNotEmpty() const { return !items_.empty(); }
  const Keystore& operator[](size_t index) const { return items_.at(index); }
  Keystore& operator[](size_t index) { return items_.at(index); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  std::vector<Keystore>::const_reverse_iterator rbegin() const { return items_.rbegin(); }
  std::vector<Keystore>::const_reverse_iterator rend() const { return items_.rend(); }

  // Sets [start, end) to copies of value; a range outside the list:
  // std::out_of_range.
  void fillRange(size_t start, size_t end, const Keystore& value);
  void clear() { items_.clear(); }
  // Only shrinking is possible: there is no default keystore to grow with
  // (std::out_of_range).
  void setLength(size_t length);

  [[noreturn]] void add(const Keystore& keystore);
  [[noreturn]] void addAll(const std::vector<Keystore>& keystores);
  [[noreturn]] void insert(size_t index, const Keystore& keystore);
  [[noreturn]] void insertAll(size_t index, const std::vector<Keystore>& keystores);
  [[noreturn]] void remove(const Keystore& keystore);
  [[noreturn]] void removeAt(size_t index);
  [[noreturn]] void removeLast();
  [[noreturn]] Keystores operator+(const Keystores& other) const;

 private:
  explicit Keystores(std::vector<Keystore> items) : items_(std::move(items)) {}

  std::vector<Keystore> items_;
};

}  // namespace zw::keystore
