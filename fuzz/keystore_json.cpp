// Keystore files from outside: whatever the text, reading either fails with
// an exception or gives keystores whose written form reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "common/json_reader.h"
#include "keystore/keystores.h"

namespace {

using zw::Json;
using zw::keystore::Crypto;
using zw::keystore::Keystores;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

void checkKeystores(std::string_view text) {
  const Keystores first = Keystores::fromJsonString(text);
  // The first write turns absent records into empty ones, which read back as
  // records of defaults; from then on the form is fixed.
  const Json once = Keystores::fromJsonString(first.toJson().dump()).toJson();
  const Json twice = Keystores::fromJsonString(once.dump()).toJson();
  require(once == twice);
  require(once.size() == first.length());
}

void checkCrypto(const Json& json) {
  const Crypto crypto = Crypto::fromJson(json);
  const Json written = crypto.toJson();
  require(Crypto::fromJson(Json::parse(written.dump())).toJson() == written);
  require(written["cipherparams"]["iv"].get<std::string>().size() <= 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    checkKeystores(text);
  } catch (const std::exception&) {
  }

  // The crypto section alone: the whole text, or each keystore's "crypto".
  Json json;
  try {
    json = zw::json::parse<Json>(text);
  } catch (const std::exception&) {
    return 0;
  }
  const auto tryCrypto = [](const Json& value) {
    try {
      checkCrypto(value);
    } catch (const std::exception&) {
    }
  };
  tryCrypto(json);
  if (json.is_object() && json.contains("crypto")) tryCrypto(json["crypto"]);
  if (json.is_array()) {
    for (const Json& element : json) {
      if (element.is_object() && element.contains("crypto")) tryCrypto(element["crypto"]);
    }
  }
  return 0;
}
