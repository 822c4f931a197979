// What the fuzz targets share: outside JSON read as the wallet reads it, and
// a stop that says what threw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "common/json_reader.h"

namespace zw::fuzz {

// The input as JSON, with the wallet's limits on nesting and numbers; none
// when it is no JSON at all.
inline std::optional<Json> outsideJson(const uint8_t* data, size_t size) {
  try {
    return json::parse<nlohmann::ordered_json>(
        std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const nlohmann::json::parse_error&) {
    return std::nullopt;
  }
}

// Stops the run from inside a catch block, naming the step and what it threw.
[[noreturn]] inline void abortOnCaught(const std::string& step) {
  std::string what = "something that is no std::exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = std::string(typeid(e).name()) + ": " + e.what();
  } catch (...) {
  }
  std::cerr << step << " threw " << what << std::endl;
  std::abort();
}

// A record that reads must write a form that reads back to the same record.
template <class Record>
void roundTrip(const Json& json) {
  try {
    const Record record = Record::fromJson(json);
    if (!(Record::fromJson(record.toJson()) == record)) std::abort();
  } catch (const JsonTypeError&) {
  }
}

}  // namespace zw::fuzz
