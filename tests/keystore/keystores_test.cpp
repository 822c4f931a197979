/*
 * Tests the list of keystores that a file holds: parsing text into it, writing it out as an array,
 * and which list operations are permitted. A single object in the text becomes a list of one, and
 * one bad element makes the whole read fail. Elements can be replaced and the list shortened, but
 * calls that add, insert or remove single elements throw and must leave the contents as they were.
 * The tests mark each keystore by its name and compare the names in order.
 */
#include "keystore/keystores.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/json_reader.h"
#include "keystore/keystore_error.h"
#include "testnet/hostile_input.h"

namespace zw::keystore {
namespace {

// Reduces the list to its names, so one comparison checks length, order and content together.
std::vector<std::string> names(const Keystores& list) {
  std::vector<std::string> out;
  for (const Keystore& ks : list) out.push_back(ks.name);
  return out;
}

// Three records with nothing but a name; all other members take their defaults, which is enough
// for the list operations.
const char* kThree = R"([{"name": "a"}, {"name": "b"}, {"name": "c"}])";

TEST(KeystoresFromJsonString, ReadsOneObjectOrAnArrayInOrder) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  // Includes the empty array, which is a valid file with no keystores and not an error.
  const Case cases[] = {
      {"[]", {}},
      {R"({"name": "only"})", {"only"}},
      {kThree, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    const Keystores list = Keystores::fromJsonString(c.text);
    EXPECT_EQ(names(list), c.names) << c.text;
    EXPECT_EQ(list.length(), c.names.size());
    EXPECT_EQ(list.isEmpty(), c.names.empty());
    EXPECT_EQ(list.isNotEmpty(), !c.names.empty());
  }
}

// There is no partial result: a good first element does not save the list, so a caller cannot
// mistake a damaged file for a shorter one. The exception type tells the stage: malformed text, a
// wrong JSON type, or a bad crypto section.
TEST(KeystoresFromJsonString, AnyBadElementFailsTheWholeFile) {
  EXPECT_THROW(Keystores::fromJsonString("5"), JsonTypeError);
  EXPECT_THROW(Keystores::fromJsonString(R"("text")"), JsonTypeError);
  EXPECT_THROW(Keystores::fromJsonString(R"([{"name": "a"}, 5])"), JsonTypeError);
  EXPECT_THROW(Keystores::fromJsonString(R"([{"name": "a"}, {"version": "4"}])"), JsonTypeError);
  EXPECT_THROW(Keystores::fromJsonString(R"([{}, {"crypto": {"cipher": "x"}}])"), KeystoreError);
  EXPECT_THROW(Keystores::fromJsonString(R"([{"name": "a"})"), Json::parse_error);
  EXPECT_THROW(Keystores::fromJsonString(""), Json::parse_error);
}

// Each text says in `parses` whether the JSON reader should accept it. If not, only a parse error
// is right; if so, the read may succeed or fail later on the content, but not with a parse error.
// Other exception types are not caught and fail the test.
TEST(KeystoresFromJsonString, HostileFilesFailWithTheReadersErrors) {
  // The issue's keystore file: an object 20,000 deep beside a member.
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    try {
      const Keystores list = Keystores::fromJsonString(c.text);
      // JSON within the limits may still read: an object of unknown members
      // is a keystore of defaults, which the import refuses as incomplete.
      EXPECT_TRUE(c.parses);
      // These texts hold at most one keystore, so a longer list would mean that elements were made
      // up.
      EXPECT_LE(list.length(), 1u);
    } catch (const Json::parse_error&) {
      EXPECT_FALSE(c.parses);
    } catch (const JsonTypeError&) {
      EXPECT_TRUE(c.parses);
    } catch (const KeystoreError&) {
      EXPECT_TRUE(c.parses);
    }
  }
}

// Two records with different values show that order and nested members survive, and reading the
// output again must give equal JSON.
TEST(Keystores, WritesAnArrayThatReadsBack) {
  const Keystores list = Keystores::fromJsonString(R"([
    {"name": "a", "zorId": {"citizenId": "1", "accountNum": 2}, "ethereum": {"address": "ab"}},
    {"name": "b", "zorId": {"citizenId": "3", "accountNum": 4}, "ethereum": {"address": "cd"}}
  ])");
  const Json json = list.toJson();
  ASSERT_TRUE(json.is_array());
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[1]["name"], "b");
  EXPECT_EQ(json[1]["zorId"]["accountNum"], 4);
  EXPECT_EQ(Keystores::fromJsonString(json.dump()).toJson(), json);
}

TEST(Keystores, OperationsThatChangeTheSizeOneByOneAreRefused) {
  Keystores list = Keystores::fromJsonString(kThree);
  // A copy, so the calls below do not hand the list a reference into itself.
  const Keystore extra = list[0];
  // Each operation is wrapped in a function, so one loop can check that all of them throw the same
  // error with the same text.
  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"add", [&] { list.add(extra); }},
      {"addAll", [&] { list.addAll({extra}); }},
      {"insert", [&] { list.insert(0, extra); }},
      {"insertAll",
       [&] {
         list.insertAll(1, {extra, extra});
       }},
      {"remove", [&] { list.remove(extra); }},
      {"removeAt", [&] { list.removeAt(0); }},
      {"removeLast", [&] { list.removeLast(); }},
      {"operator+", [&] { (void)(list + list); }},
  };
  for (const auto& [name, operation] : refused) {
    try {
      operation();
      ADD_FAILURE() << name << " was allowed";
    } catch (const KeystoreError& e) {
      EXPECT_STREQ(e.what(), "not support function.") << name;
    }
    // Checked after each call, so an operation that changed the list before throwing is found
    // under its own name.
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b", "c"})) << name;
  }
}

TEST(Keystores, ReplacingFillingAndShrinkingPassThrough) {
  Keystores list = Keystores::fromJsonString(kThree);
  // A copy too; renaming it leaves the first element "a".
  Keystore z = list[0];
  z.name = "z";

  list[1] = z;
  EXPECT_EQ(names(list), (std::vector<std::string>{"a", "z", "c"}));
  // The end index is exclusive: 0 to 2 fills the elements 0 and 1 with a copy of "c".
  list.fillRange(0, 2, list[2]);
  EXPECT_EQ(names(list), (std::vector<std::string>{"c", "c", "c"}));
  // The end 4 lies past the length 3. Nothing may be written before the throw: element 2 would
  // turn into "z" and show up in the reversed list below.
  EXPECT_THROW(list.fillRange(2, 4, z), std::out_of_range);

  std::vector<std::string> reversed;
  // Indexing gives a reference to the stored keystore, so the new name is seen by the reverse
  // iteration, which ends with it.
  list[0].name = "first";
  for (auto it = list.rbegin(); it != list.rend(); ++it) reversed.push_back(it->name);
  EXPECT_EQ(reversed, (std::vector<std::string>{"c", "c", "first"}));

  // The length can only go down; growing would need keystores that do not exist.
  EXPECT_THROW(list.setLength(4), std::out_of_range);
  list.setLength(1);
  EXPECT_EQ(names(list), (std::vector<std::string>{"first"}));
  // After shrinking to 1, the old index 1 is checked against the new length.
  EXPECT_THROW((void)list[1], std::out_of_range);
  list.clear();
  EXPECT_TRUE(list.isEmpty());
}

}  // namespace
}  // namespace zw::keystore
