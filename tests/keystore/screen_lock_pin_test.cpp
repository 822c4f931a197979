/*
 * Checks the stored form of a screen lock PIN: what hash() writes, how verify() judges a typed PIN
 * against it, and what happens to a stored text that is neither a hash nor a clear PIN. The stored
 * text is a row of fields parted by '$', and the last table takes a good hash, changes one or two
 * fields and expects no match and no exception. The tests share no state, since each one makes its
 * own hash.
 */
#include "keystore/screen_lock_pin.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zw::keystore {
namespace {

TEST(ScreenLockPinTest, AHashTellsTheRightPinFromAWrongOne) {
  const std::string stored = ScreenLockPin::hash("204816");
  EXPECT_TRUE(ScreenLockPin::isHashed(stored));
  EXPECT_EQ(stored.find("204816"), std::string::npos) << "the PIN is never stored";
  EXPECT_NE(ScreenLockPin::hash("204816"), stored) << "a fresh salt each time";
  EXPECT_EQ(ScreenLockPin::length(stored), 6);
  // The wrong PINs are near misses: last digit changed, one digit short, one digit long, and
  // empty. A comparison that stopped at the shorter length would take some of them.
  const std::vector<std::pair<std::string, bool>> table = {
      {"204816", true}, {"204817", false}, {"20481", false}, {"2048160", false}, {"", false}};
  for (const auto& [typed, right] : table) {
    EXPECT_EQ(ScreenLockPin::verify(stored, typed), right) << typed;
  }
}

TEST(ScreenLockPinTest, AClearPinFromAnOlderFileStillUnlocks) {
  EXPECT_TRUE(ScreenLockPin::isClear("0042"));
  EXPECT_FALSE(ScreenLockPin::isHashed("0042"));
  EXPECT_EQ(ScreenLockPin::length("0042"), 4);
  EXPECT_TRUE(ScreenLockPin::verify("0042", "0042"));
  // PINs compare as text, not as numbers: 0042 and 042 are both 42, yet only the first may unlock.
  EXPECT_FALSE(ScreenLockPin::verify("0042", "042"));
  EXPECT_FALSE(ScreenLockPin::verify("0042", "0043"));
}

TEST(ScreenLockPinTest, AStoredValueOfNeitherFormMatchesNothing) {
  const std::string good = ScreenLockPin::hash("1234");
  const auto part = [&](int skip) {  // `good` with its field `skip` replaced
    std::vector<std::string> fields;
    size_t start = 0;
    // Each '$' closes one field. The text after the last '$' never enters the loop and is pushed
    // below it.
    for (size_t at; (at = good.find('$', start)) != std::string::npos; start = at + 1) {
      fields.push_back(good.substr(start, at - start));
    }
    fields.push_back(good.substr(start));
    return fields;
  };
  const auto join = [](std::vector<std::string> f) {
    std::string out;
    // The separator goes before each field but the first, so joining unchanged fields gives `good`
    // back exactly.
    for (size_t i = 0; i < f.size(); ++i) out += (i ? "$" : "") + f[i];
    return out;
  };
  // `good` with the given fields replaced.
  auto tampered = [&](std::initializer_list<std::pair<size_t, std::string>> changes) {
    auto f = part(0);
    for (const auto& [field, value] : changes) f[field] = value;
    return join(f);
  };
  const std::vector<std::pair<const char*, std::string>> table = {
      {"empty", ""},
      {"letters", "abcd"},
      {"another scheme", tampered({{0, "pbkdf2"}})},
      {"cost not a power of two", tampered({{2, "1000"}})},
      {"cost beyond the bound", tampered({{2, "4194304"}})},
      // scrypt takes no N below 2: a derivation of it fails instead of
      // matching nothing.
      {"cost of one", tampered({{2, "1"}})},
      {"r beyond the bound", tampered({{3, "64"}})},
      // Each within its own bound, together 128·16·2^20 = 2 GiB of working
      // memory: more than a keystore file may ask for.
      {"n and r past the memory bound", tampered({{2, "1048576"}, {3, "16"}})},
      {"salt not hex", tampered({{5, "zz"}})},
      {"hash cut short", tampered({{6, "abcd"}})},
      {"a field too many", good + "$1"},
  };
  for (const auto& [name, stored] : table) {
    EXPECT_FALSE(ScreenLockPin::isHashed(stored)) << name;
    // Starts as true so that a verify() which throws before assigning also fails the check below.
    bool matched = true;
    EXPECT_NO_THROW(matched = ScreenLockPin::verify(stored, "1234")) << name;
    EXPECT_FALSE(matched) << name;
  }
}

TEST(ScreenLockPinTest, EqualityIsDecidedByTheBytesOnly) {
  EXPECT_TRUE(ScreenLockPin::constantTimeEquals("abc", "abc"));
  EXPECT_TRUE(ScreenLockPin::constantTimeEquals("", ""));
  EXPECT_FALSE(ScreenLockPin::constantTimeEquals("abc", "abd"));
  EXPECT_FALSE(ScreenLockPin::constantTimeEquals("abc", "ab"));
  // The explicit length keeps the NUL and the b in the view. A comparison that ended at the first
  // NUL would see "a" on both sides and call them equal.
  EXPECT_FALSE(ScreenLockPin::constantTimeEquals(std::string_view("a\0b", 3), "a"));
}

}  // namespace
}  // namespace zw::keystore
