// Method codes as texts, and payloads that must be refused with a typed error.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "chain_client/test_vectors.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_error.h"
#include "chain_client/ztk/ztk_struct.h"
#include "chain_client/ztk/ztk_test_calls.h"

namespace zw::chain {
namespace {

// A payload-shaped start wrapped in `depth` lists, as hex.
std::string nestedLists(size_t depth) {
  // Starts from the empty list c0 and puts one more header in front on each turn. The total grows
  // by one byte a turn up to 56 and by three after that, so depth 100 ends at 191 bytes, well
  // within the two length bytes of f9.
  Bytes inner = {0xc0};
  for (size_t i = 0; i < depth; ++i) {
    Bytes outer;
    if (inner.size() <= 55) {
      outer.push_back(static_cast<uint8_t>(0xc0 + inner.size()));
    } else {
      // f9 announces two length bytes, high byte first. For sizes from 56 to 255 the high byte is
      // zero, a longer form than needed, but the decoder reads such forms, so the depth stays the
      // only reason for refusal.
      outer = {0xf9, static_cast<uint8_t>(inner.size() >> 8), static_cast<uint8_t>(inner.size())};
    }
    outer.insert(outer.end(), inner.begin(), inner.end());
    inner = std::move(outer);
  }
  return hex::encode(inner);
}

TEST(ZtkMethodCode, TextsAreComparedExactly) {
  using S = ZtkStandard;
  struct Case {
    S standard;
    std::optional<std::string_view> text;
    const char* name;  // nullptr: no method
  };
  // 0x1 and 0x01 are the same code, but a letter digit needs the two-digit form: for Ztk21, 0x0a
  // matches and 0xa does not. For code zero a bare 0x counts as well. Text is neither trimmed nor
  // changed in case. The same text can name different methods: 0x03 is APPROVE in Ztk20 and MINT
  // in Ztk22.
  const Case cases[] = {
      {S::Ztk20, "0x", "CREATE"},
      {S::Ztk20, "0x0", "CREATE"},
      {S::Ztk20, "0x00", "CREATE"},
      {S::Ztk20, "0x000", nullptr},
      {S::Ztk20, "0x1", "TRANSFER"},
      {S::Ztk20, "0x01", "TRANSFER"},
      {S::Ztk20, "0x001", nullptr},
      {S::Ztk20, "0X01", nullptr},
      {S::Ztk20, " 0x01", nullptr},
      {S::Ztk20, "0x01 ", nullptr},
      {S::Ztk20, "1", nullptr},
      {S::Ztk20, "0x03", "APPROVE"},
      {S::Ztk20, "0x9", "TRANSFER_OWNER"},
      {S::Ztk20, "0x0a", nullptr},
      {S::Ztk20, "", nullptr},
      {S::Ztk20, std::nullopt, nullptr},
      {S::Ztk21, "0x0a", "LOCK_TRANSFER"},
      {S::Ztk21, "0x0A", nullptr},
      {S::Ztk21, "0xa", nullptr},
      {S::Ztk21, "0x0f", "ACCOUNT_LOCK"},
      {S::Ztk21, "0xf", nullptr},
      {S::Ztk21, "0x10", "ACCOUNT_UNLOCK"},
      {S::Ztk21, "0x010", nullptr},
      {S::Ztk21, "0x11", nullptr},
      {S::Ztk22, "0x03", "MINT"},
      {S::Ztk22, "0x8", "SET_AUTHORITY"},
      {S::Ztk22, "0x09", nullptr},
      {S::Ztk30, "0x05", "ITEM_PAUSE"},
      {S::Ztk30, "0x08", nullptr},
      {S::Ztk40, "0x05", "COUPON_USE"},
      {S::Ztk40, "0x8", "TRANSFER_OWNER"},
      {S::Ztk50, "0x0", "CREATE"},
      {S::Ztk50, "0x03", nullptr},
      {S::Ztk51, "0x0", "CREATE_POLL"},
      {S::Ztk51, "0x5", "WRITE_POLL_RESULTS"},
      {S::Ztk51, "0x6", nullptr},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(ztkStandardInfo(c.standard).typeText) + " " +
                              (c.text ? "\"" + std::string(*c.text) + "\"" : "(none)");
    // The text is optional; when there is none the answer is a null pointer, as for an unknown
    // code.
    const ZtkMethodInfo* info = matchZtkMethodCode(c.standard, c.text);
    if (c.name == nullptr) {
      EXPECT_EQ(info, nullptr) << label;
    } else {
      // This has to be an ASSERT, since the next check dereferences info.
      ASSERT_NE(info, nullptr) << label;
      EXPECT_EQ(info->name, c.name) << label;
    }
  }
}

TEST(ZtkMethodCode, FromBuildsTheCallOrNamesTheFamily) {
  const std::vector<Bytes> params = {h(kAHex), h("05")};
  const auto one = Ztk20Method::from("0x1", params);
  const auto two = Ztk20Method::from("0x01", params);
  ASSERT_NE(dynamic_cast<const Ztk20Transfer*>(one.get()), nullptr);
  // Both spellings must build equal calls, and methodType gives the two-digit form even though
  // this call was built from "0x1".
  EXPECT_EQ(*one, *two);
  EXPECT_EQ(one->methodType(), "0x01");
  EXPECT_NE(dynamic_cast<const Ztk22Mint*>(Ztk22Method::from("0x03", params).get()), nullptr);
  EXPECT_NE(dynamic_cast<const Ztk20Approve*>(Ztk20Method::from("0x03", params).get()), nullptr);

  // The calls are wrapped in functions so that each one throws inside the try below. The 30, 40
  // and 51 families take a decoded list, since their parameters can hold lists themselves (items,
  // coupons, polls); the others are given flat byte strings.
  const struct {
    std::function<void()> call;
    const char* family;
  } unknown[] = {
      {[&] { Ztk20Method::from("0x0a", params); }, "ztk20method"},
      {[&] { Ztk21Method::from("0x0A", params); }, "ztk21method"},
      {[&] { Ztk22Method::from(std::nullopt, params); }, "ztk22method"},
      {[&] { Ztk30Method::from("0x8", RlpValue::List{}); }, "ztk30method"},
      {[&] { Ztk40Method::from("0x9", RlpValue::List{}); }, "ztk40method"},
      {[&] { Ztk50Method::from("0x3", params); }, "ztk50method"},
      {[&] { Ztk51Method::from("0x06", RlpValue::List{}); }, "ztk51method"},
  };
  for (const auto& u : unknown) {
    try {
      u.call();
      ADD_FAILURE() << "accepted a code of " << u.family;
    } catch (const ZtkUnknownMethodError& e) {
      EXPECT_NE(std::string(e.what()).find(u.family), std::string::npos) << e.what();
    }
  }
}

// Stands for the three exception types: ZtkRangeError for something missing or cut off,
// ZtkTypeError for a list where bytes belong or the reverse, ZtkUnknownMethodError for a standard
// or code that matches nothing.
enum class DecodeFault { Range, Type, Unknown };

TEST(ZtkDecode, MalformedPayloadsFailWithATypedError) {
  struct Case {
    const char* name;
    std::string payload;
    DecodeFault fault;
    const char* mentions;  // a text the message must hold, or ""
  };
  // A payload is a list of standard, method code and parameter list. In ce1401cb8a the outer list
  // holds 14 bytes: standard 14, code 01, and a list of 11 bytes with one 10-byte address, so the
  // amount is missing. Standard and code are matched as bytes: 820014 is not 14 and 820007 is not
  // 07, while the empty code 80 means CREATE. A nested c0 is read as an empty string, so c1c0
  // fails at item 1 and not at item 0.
  const Case cases[] = {
      {"empty input", "", DecodeFault::Range, ""},
      {"truncated list", "c51407c2", DecodeFault::Range, ""},
      {"length beyond the input", "f9ffff", DecodeFault::Range, ""},
      {"lists nested beyond the decoder's depth", nestedLists(100), DecodeFault::Range, ""},
      {"a byte string, not a list", "05", DecodeFault::Type, ""},
      {"empty list", "c0", DecodeFault::Range, "item 0"},
      {"only the standard", "c114", DecodeFault::Range, "item 1"},
      {"only an empty item", "c1c0", DecodeFault::Range, "item 1"},
      {"standard is a list", "c3c11407", DecodeFault::Type, "item 0"},
      {"code is a list", "c314c101", DecodeFault::Type, "item 1"},
      {"parameters are a byte string", "c6140183010203", DecodeFault::Type, "item 2"},
      {"unknown standard 0x20", "c32007c0", DecodeFault::Unknown, "ztkMethod"},
      {"standard with a leading zero byte", "c582001407c0", DecodeFault::Unknown, "ztkMethod"},
      {"empty standard", "c38007c0", DecodeFault::Unknown, "ztkMethod"},
      {"ZTK20 code 0x0a", "c3140ac0", DecodeFault::Unknown, "ztk20method"},
      {"ZTK20 two-byte code", "c514820007c0", DecodeFault::Unknown, "ztk20method"},
      {"ZTK51 code 0x06", "c33306c0", DecodeFault::Unknown, "ztk51method"},
      {"ZTK20 TRANSFER with one parameter", "ce1401cb8a" + kAHex, DecodeFault::Range, "Ztk20Transfer"},
      {"ZTK20 CREATE with none", "c31480c0", DecodeFault::Range, "Ztk20Create"},
      {"ZTK20 nested list even where unread", "c51407c2c101", DecodeFault::Type, "ztk20method"},
      {"ZTK21 nested list", "c61501c3c10105", DecodeFault::Type, "ztk21method"},
      {"ZTK22 nested list", "c51605c2c101", DecodeFault::Type, "ztk22method"},
      {"ZTK50 nested address", "c53201c2c101", DecodeFault::Type, "ztk50method"},
      {"ZTK30 TRANSFER amount as a list", "d01e02cd8a" + kAHex + "c105", DecodeFault::Type,
       "parameter 1"},
      {"ZTK30 item as a byte string", "cb1e01c887c6544205434445", DecodeFault::Type, "Ztk30Item"},
      {"ZTK30 item with five fields", "c91e01c6c55442054344", DecodeFault::Range, "Ztk30Item"},
      {"ZTK30 item with a list field", "cb1e01c8c7c1544205434445", DecodeFault::Type, "field 0"},
      {"ZTK30 empty item is a byte string", "c41e01c1c0", DecodeFault::Type, "Ztk30Item"},
      {"ZTK40 coupon as a byte string", "c52801c281ff", DecodeFault::Type, "Ztk40Coupon"},
      {"ZTK51 poll with twelve fields", "d03380cdcc0102030405060708090a0b0c", DecodeFault::Range,
       "Ztk51Poll"},
      {"ZTK51 VOTE_IN_POLL without choice", "c43301c107", DecodeFault::Range, "Ztk51VoteInPoll"},
      {"ZTK51 UNSTAKE_TOKENS amount as a list", "c53302c2c107", DecodeFault::Type, ""},
  };
  for (const auto& c : cases) {
    // A row that decodes is reported and the loop goes on. An exception of some other type is not
    // caught here and fails the whole test.
    try {
      ZtkStruct::fromRawData(h(c.payload));
      ADD_FAILURE() << c.name << ": decoded";
    } catch (const ZtkRangeError& e) {
      EXPECT_EQ(c.fault, DecodeFault::Range) << c.name << ": " << e.what();
      // An empty text is found at position 0, so rows with "" pass this check whatever the message
      // says.
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
          << c.name << ": " << e.what();
    } catch (const ZtkTypeError& e) {
      EXPECT_EQ(c.fault, DecodeFault::Type) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
          << c.name << ": " << e.what();
    } catch (const ZtkUnknownMethodError& e) {
      EXPECT_EQ(c.fault, DecodeFault::Unknown) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

TEST(ZtkDecode, RlpFaultsSayWhereTheyAre) {
  try {
    // The outer list claims five bytes and only three follow. The failure must arrive as a
    // ZtkRangeError whose message points to the RLP layer.
    ZtkStruct::fromRawData(h("c51407c2"));
    FAIL() << "decoded a truncated payload";
  } catch (const ZtkRangeError& e) {
    EXPECT_NE(std::string(e.what()).find("not valid RLP"), std::string::npos) << e.what();
  }
}

TEST(ZtkConstruct, RefusesValuesThatCannotTravel) {
  try {
    Ztk20Transfer("0xnothex", 1);
    FAIL() << "accepted a non-hex address";
  } catch (const FormatError& e) {
    EXPECT_STREQ(e.what(), "It is not hex decimal.");
  }
  // A negative amount has no byte form, so it is refused when the call is built and not later when
  // it is encoded.
  EXPECT_THROW(Ztk20Transfer("0x" + kAHex, -1), FormatError);
  // Parts that do not fit the method raise std::invalid_argument, not the FormatError used for a
  // value without a byte form. The last check hands a Ztk30Item to a Ztk51 call.
  EXPECT_THROW(Ztk20Transfer(ZtkParts{{ZtkValue::number(1)}, {}}), std::invalid_argument);
  EXPECT_THROW(Ztk50AddPollCreators(ZtkParts{{ZtkValue::number(1)}, {}}), std::invalid_argument);
  EXPECT_THROW(Ztk51Create(ZtkParts{{}, {Ztk30Item("T", "B", 5, "C", "D", "E")}}),
               std::invalid_argument);
}

}  // namespace
}  // namespace zw::chain
