/*
 * Reads start-up replies with InitResponse::fromJson and, where it matters, writes them back with
 * toJson. Together the tests fix how tolerant the reader is: missing, null and unknown keys are
 * accepted, but a value of the wrong type throws JsonTypeError. Writing is stricter than reading,
 * since every known key comes out, in a fixed order, with null for what was absent.
 */
#include <string>

#include <gtest/gtest.h>

#include "network/initialize/init_response.h"

namespace zw::net {
namespace {

using zw::Json;
using zw::JsonTypeError;

// A start-up reply in the service's shape (hand-written): two pop-ups, the
// version, device and notice records.
const Json kReply = Json::parse(R"({
  "pupup": [
    {"link_Path": "https://example.invalid/event", "contents": "<p>Event</p>",
     "image_url": "https://example.invalid/a.png", "create_dt": "2021-05-03",
     "title": "Event", "seq": "12", "link_Type": "WEB"},
    {"link_Path": "zorwallet://settings", "contents": null, "title": "Update", "seq": "13",
     "link_Type": "IN"}
  ],
  "version": {"msg": "new", "date": "2021-05-01", "country": "kr", "ver": "1.2.0", "code": "120",
              "update": "N", "check_token": "4821", "user_zorid": ""},
  "APIDevice": {"date": "2021-05-03", "type": "Linux"},
  "notice": {"contents": "c", "linkpath": "p", "linktype": "WEB", "title": "t", "seq": "9"}
})");

TEST(InitResponse, FullReplyReadsAndWritesBackInKeyOrder) {
  InitResponse reply = InitResponse::fromJson(kReply);
  ASSERT_EQ(reply.popup().size(), 2u);
  const Popup& first = reply.popup()[0];
  EXPECT_EQ(first.title(), "Event");
  EXPECT_EQ(first.linkType(), "WEB");
  EXPECT_EQ(first.linkPath(), "https://example.invalid/event");
  EXPECT_EQ(first.imageUrl(), "https://example.invalid/a.png");
  EXPECT_EQ(first.contents(), "<p>Event</p>");
  EXPECT_EQ(first.seq(), "12");
  const Popup& second = reply.popup()[1];
  // This pop-up has contents set to null and no image_url at all; both must read as an empty
  // optional.
  EXPECT_FALSE(second.contents().has_value());
  EXPECT_FALSE(second.imageUrl().has_value());
  ASSERT_TRUE(reply.apiDevice().has_value());
  EXPECT_EQ(reply.apiDevice()->type(), "Linux");

  Json written = reply.toJson();
  // The texts are compared rather than the values, so a change in key order fails too.
  EXPECT_EQ(written["version"].dump(), kReply["version"].dump());
  EXPECT_EQ(written["APIDevice"].dump(), kReply["APIDevice"].dump());
  EXPECT_EQ(written["notice"].dump(), kReply["notice"].dump());
  EXPECT_EQ(written["pupup"][0].dump(), kReply["pupup"][0].dump());
  // Missing pop-up keys come back as null, in the pop-up's key order.
  EXPECT_EQ(written["pupup"][1].dump(),
            R"({"link_Path":"zorwallet://settings","contents":null,"image_url":null,)"
            R"("create_dt":null,"title":"Update","seq":"13","link_Type":"IN"})");
  std::string order;
  for (auto it = written.begin(); it != written.end(); ++it) order += it.key() + ",";
  EXPECT_EQ(order, "pupup,version,APIDevice,notice,");
}

TEST(InitResponse, PopupsOnlyUnderTheServicesSpelling) {
  struct Case {
    Json reply;
    std::size_t popups;
  };
  // The list is found only under the exact key pupup. Other spellings, including a different case,
  // count as unknown keys and give no pop-ups instead of an error. An empty object in the list
  // still counts as a pop-up, so the last case gives two.
  const Case cases[] = {
      {Json::object(), 0},
      {{{"pupup", nullptr}}, 0},
      {{{"pupup", Json::array()}}, 0},
      {{{"popup", {{{"title", "x"}}}}}, 0},
      {{{"Pupup", {{{"title", "x"}}}}}, 0},
      {{{"pupup", {{{"title", "x"}}, Json::object()}}}, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InitResponse::fromJson(c.reply).popup().size(), c.popups) << c.reply.dump();
}

TEST(InitResponse, MissingRecordsAreWrittenAsNull) {
  // An explicit null and an absent key end up the same. The pop-ups differ from the three records
  // here: with none, they are written as an empty list, not as null.
  EXPECT_EQ(InitResponse::fromJson({{"version", nullptr}}).toJson().dump(),
            R"({"pupup":[],"version":null,"APIDevice":null,"notice":null})");
  // One known field is enough to make the record present, and its other four keys are then written
  // as null.
  InitResponse onlyNotice = InitResponse::fromJson({{"notice", {{"title", "t"}}}});
  EXPECT_FALSE(onlyNotice.version().has_value());
  EXPECT_EQ(onlyNotice.toJson()["notice"].dump(),
            R"({"contents":null,"linkpath":null,"linktype":null,"title":"t","seq":null})");
}

TEST(InitResponse, NonTextValuesFail) {
  // The number of braces decides the JSON type: {{"title", "x"}} is an object, while one more pair
  // around it makes a list holding that object. Each entry has one value of the wrong type, either
  // a field that is not text or a container of the wrong shape.
  const Json bad[] = {
      {{"pupup", {{{"seq", 12}}}}},
      {{"pupup", {{{"title", Json::array()}}}}},
      {{"pupup", {"not a pop-up"}}},
      {{"pupup", {{"title", "x"}}}},  // an object, not a list
      {{"pupup", "none"}},
      {{"version", {{"ver", 1.2}}}},
      {{"version", "1.2.0"}},
      {{"APIDevice", {{"type", true}}}},
      {{"notice", {{"seq", 9}}}},
      {{"notice", {{{"title", "t"}}}}},  // a list, not one object
  };
  for (const Json& reply : bad)
    EXPECT_THROW(InitResponse::fromJson(reply), JsonTypeError) << reply.dump();
  // This is the first bad entry with its 12 in quotes. That it reads shows the failure there comes
  // from the number and not from the nesting.
  EXPECT_NO_THROW(InitResponse::fromJson({{"pupup", {{{"seq", "12"}}}}}));
}

}  // namespace
}  // namespace zw::net
