#pragma once

// What a broken or hostile sender puts in a body, a file or a link: JSON that
// nests far too deep, numbers past a double, and quantities in every form a
// lenient reader would take. One table that the tests of every reader of
// outside text run through. Header-only, so that the lowest test suites can
// use it without the test network's library.

#include <boost/multiprecision/cpp_int.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zw::testnet {

struct HostileJson {
  std::string name;
  std::string text;
  // Whether the text is JSON the wallet's parser takes (within the nesting
  // limit, every number a double).
  bool parses;
};

// Text of `depth` nested arrays around `inner`.
inline std::string nestedArrays(int depth, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(depth), '[') + inner +
         std::string(static_cast<size_t>(depth), ']');
}

// {"a":{"a":...inner...}} with `depth` objects.
inline std::string nestedObjects(int depth, const std::string& inner = "1") {
  std::string text;
  text.reserve(static_cast<size_t>(depth) * 6 + inner.size() + 1);
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += inner;
  text.append(static_cast<size_t>(depth), '}');
  return text;
}

inline std::vector<HostileJson> hostileJsonTexts() {
  return {
      {"64 nested arrays", nestedArrays(64), true},
      {"64 nested objects", nestedObjects(64), true},
      {"65 nested arrays", nestedArrays(65), false},
      {"65 nested objects", nestedObjects(65), false},
      {"an object 20,000 deep beside a member", "{\"a\":" + nestedObjects(20000 - 1) + ",\"b\":1}",
       false},
      {"a reply whose id is 20,000 nested arrays",
       "{\"jsonrpc\":\"2.0\",\"id\":" + nestedArrays(20000) + ",\"result\":\"0x1\"}", false},
      {"a list 200,000 deep under \"service\"", "{\"service\":" + nestedArrays(200000, "{}") + "}",
       false},
      {"200,000 arrays never closed", std::string(200000, '['), false},
      {"a number past a double, then garbage", "5e55515{l", false},
      {"a member past a double", R"({"gateway":1e400})", false},
      {"a negative member past a double", R"({"gateway":-1e400})", false},
      {"an integer of 400 digits", std::string(400, '9'), false},
      {"an integer of 300 digits", std::string(300, '9'), true},
      {"a fraction that underflows", R"({"gateway":1e-400})", true},
      {"a text of 2 MiB", "\"" + std::string(2 * 1024 * 1024, 'x') + "\"", true},
  };
}

struct HostileQuantity {
  std::string text;
  // The value a strict reader gives; none when it must refuse the text.
  std::optional<boost::multiprecision::cpp_int> strict;
};

inline std::vector<HostileQuantity> hostileQuantities() {
  using boost::multiprecision::cpp_int;
  const cpp_int widest = (cpp_int(1) << 256) - 1;
  return {
      {"0x0", cpp_int(0)},
      {"0x1F", cpp_int(31)},
      {"0x1f", cpp_int(31)},
      {"0xde0b6b3a7640000", cpp_int("1000000000000000000")},
      {"0x" + std::string(64, 'f'), widest},
      {"0x" + std::string(63, '0') + "1", cpp_int(1)},
      {"0x-1", std::nullopt},
      {"0x+1", std::nullopt},
      {"-0x1", std::nullopt},
      {"123", std::nullopt},
      {"0x", std::nullopt},
      {"", std::nullopt},
      {"0X1F", std::nullopt},
      {" 0x1", std::nullopt},
      {"0x1 ", std::nullopt},
      {"0x 1", std::nullopt},
      {"0x0x1", std::nullopt},
      {"0xg", std::nullopt},
      {"0x" + std::string(64, '0') + "1", std::nullopt},
      {"0x1" + std::string(64, '0'), std::nullopt},
      {"0x" + std::string(200000, 'f'), std::nullopt},
      {"0x" + std::string(4 * 1000 * 1000, '7'), std::nullopt},
  };
}

struct HostileHash {
  std::string text;
  // Whether it is a transaction hash: "0x" and 64 hexadecimal digits.
  bool isHash;
};

// What a node may answer a sent transaction with.
inline std::vector<HostileHash> transactionHashAnswers() {
  return {
      {"0x" + std::string(64, 'a'), true},
      {"0x" + std::string(32, '0') + std::string(32, 'F'), true},
      {"0x0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789AbCdEf", true},
      {"0x" + std::string(63, 'a'), false},
      {"0x" + std::string(65, 'a'), false},
      {"0X" + std::string(64, 'a'), false},
      {std::string(64, 'a'), false},
      {"0x" + std::string(62, 'a') + "zz", false},
      {" 0x" + std::string(64, 'a'), false},
      {"0x" + std::string(64, 'a') + "\n", false},
      {"0x", false},
      {"", false},
      {"<img src=x onerror=alert(1)>", false},
      {"https://elsewhere.example/tx", false},
      {"0x" + std::string(200000, 'a'), false},
  };
}

}  // namespace zw::testnet
