// Payload bytes and gas of known calls, and what decoding them gives back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "chain_client/test_vectors.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_error.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "chain_client/ztk/ztk_test_calls.h"

namespace zw::chain {
namespace {

// The address whose ten bytes are 00 11 22 .. 99.
const BigInt kEther = BigInt("1000000000000000000");

// One known call with its wire bytes and its price. Gas is the default gas plus the method gas
// plus 680 per payload byte, and list methods multiply the byte part by their number of entries.
// The first row has 24 bytes, so 49,000 + 7,000 + 16,320 = 72,320.
struct Vector {
  const char* name;
  // Deferred, so that a test builds its own object while it runs and shares none with the next
  // test.
  std::function<std::unique_ptr<ZtkStruct>()> build;
  // Hex without a 0x prefix, because it is compared as text with the result of hex::encode and is
  // also parsed by h().
  std::string payload;
  int64_t gas;
};

// In the first row d7 opens a list of 23 bytes, 14 is the standard (20), 01 the method code, d4 a
// parameter list of 20 bytes, 8a announces a ten-byte address and 88 an eight-byte amount. The
// rows read kA, kAHex and kEther during static initialisation, so these have to be defined above
// the array.
const Vector kVectors[] = {
    {"ZTK20 TRANSFER of 10^18", call<Ztk20Struct, Ztk20Transfer>(kA, kEther),
     "d71401d48a" + kAHex + "880de0b6b3a7640000", 49'000 + 7'000 + 680 * 24},
    {"ZTK21 TRANSFER of 10^18", call<Ztk21Struct, Ztk21Transfer>(kA, kEther),
     "d71501d48a" + kAHex + "880de0b6b3a7640000", 73'320},
    {"ZTK20 PAUSE", call<Ztk20Struct, Ztk20Pause>(), "c31407c0", 55'720},
    {"ZTK20 CREATE writes code 0 as 80", call<Ztk20Struct, Ztk20Create>("AB", "A", 1000, kA),
     "d51480d282414241"
     "8203e88a" +
         kAHex,
     8'063'960},
    {"ZTK21 CREATE has five parameters", call<Ztk21Struct, Ztk21Create>("AB", "A", 5, 6, kA),
     "d41580d18241424105068a" + kAHex, 8'000'000 + 50'000 + 680 * 21},
    {"ZTK20 TRANSFER of 0 writes the amount as 80", call<Ztk20Struct, Ztk20Transfer>(kA, 0),
     "cf1401cc8a" + kAHex + "80", 49'000 + 7'000 + 680 * 16},
    {"ZTK40 TRANSFER_OWNER costs ten times ZTK30's", call<Ztk40Struct, Ztk40TransferOwner>(kA),
     "ce2808cb8a" + kAHex, 99'200},
    {"ZTK30 TRANSFER_OWNER", call<Ztk30Struct, Ztk30TransferOwner>(kA), "ce1e07cb8a" + kAHex,
     63'200},
    {"ZTK30 ITEM_PAUSE", call<Ztk30Struct, Ztk30ItemPause>(5), "c41e05c105", 61'400},
    {"ZTK30 CREATE_ITEM of one item",
     call<Ztk30Struct, Ztk30CreateItem>(std::vector{Ztk30Item("T", "B", 5, "C", "D", "E")}),
     "ca1e01c7c6544205434445", 49'000 + 30'000 + 680 * 1 * 11},
    {"ZTK40 CREATE_COUPON of one coupon",
     call<Ztk40Struct, Ztk40CreateCoupon>(std::vector{Ztk40Coupon("T", "B", 5, "C", "D", "E")}),
     "ca2801c7c6544205434445", 49'000 + 30'000 + 680 * 1 * 11},
    {"ZTK50 ADD_POLL_CREATORS squares its list in gas",
     call<Ztk50Struct, Ztk50AddPollCreators>(std::vector{kA, kA}),
     "d93201d68a" + kAHex + "8a" + kAHex, 35'360},
    {"ZTK50 CREATE", call<Ztk50Struct, Ztk50Create>("P", kA, kA),
     "da3280d7508a" + kAHex + "8a" + kAHex, 18'360},
    {"ZTK51 VOTE_IN_POLL yes", call<Ztk51Struct, Ztk51VoteInPoll>(7, true), "c53301c20701", 4'080},
    {"ZTK51 VOTE_IN_POLL no", call<Ztk51Struct, Ztk51VoteInPoll>(7, false), "c53301c20780", 4'080},
    {"ZTK51 FINISH_POLL", call<Ztk51Struct, Ztk51FinishPoll>(), "c33304c0", 2'720},
    {"ZTK51 WRITE_POLL_RESULTS",
     call<Ztk51Struct, Ztk51WritePollResult>(Ztk51Result(1, 2, 3, 4, 5, 6, 7)),
     "ca3305c701020304050607", 7'480},
    {"ZTK51 CREATE_POLL of one poll",
     call<Ztk51Struct, Ztk51Create>(
         std::vector{Ztk51Poll(1, 2, "Q", "R", kA, 3, 4, kA, 5, 6, 7, 8, 9)}),
     "e53380e2e1010251528a" + kAHex + "03048a" + kAHex + "0506070809", 680 * 1 * 38},
};

// The checks use EXPECT with the row's name as message, so a wrong row is identified and the rows
// after it still run.
TEST(ZtkPayload, KnownCallsEncodeAndCost) {
  for (const auto& v : kVectors) {
    const auto payload = v.build();
    EXPECT_EQ(hex::encode(payload->encodeParameters()), v.payload) << v.name;
    EXPECT_EQ(calcZtkNeedGas(*payload), v.gas) << v.name;
  }
}

// Decoding starts from the recorded bytes, not from fresh encoder output, so a mistake made alike
// in encoder and decoder cannot cancel itself out.
TEST(ZtkPayload, KnownPayloadsDecodeToTheSameCall) {
  for (const auto& v : kVectors) {
    const auto built = v.build();
    const auto decoded = ZtkStruct::fromRawData(h(v.payload));
    EXPECT_EQ(typeid(*decoded), typeid(*built)) << v.name;
    // The run-time class has to be compared too: the ZTK20 and ZTK21 TRANSFER rows carry the same
    // address and amount, so equal values alone would not show which standard's class was built.
    EXPECT_EQ(typeid(decoded->method()), typeid(built->method())) << v.name;
    EXPECT_EQ(decoded->type(), built->type()) << v.name;
    EXPECT_EQ(decoded->method().methodType(), built->method().methodType()) << v.name;
    EXPECT_EQ(decoded->method().values(), built->method().values()) << v.name;
    EXPECT_EQ(decoded->method().records(), built->method().records()) << v.name;
    // Encoding again gives the same bytes because these payloads are already in the form the
    // encoder writes. Payloads with a missing or oversized parameter list, tested further down, do
    // not have this property.
    EXPECT_EQ(hex::encode(decoded->encodeParameters()), v.payload) << v.name;
    EXPECT_EQ(calcZtkNeedGas(*decoded), v.gas) << v.name;
  }
}

// Code 0 travels as 80, the empty string, so decoding has to turn no bytes at all into "0x00". The
// parameters follow in the d2 list: 82 4142 is "AB", 41 is "A", 82 03e8 is 1000 and 8a starts the
// address.
TEST(ZtkPayload, DecodedCreateCarriesTheTwoDigitCode) {
  const auto decoded =
      ZtkStruct::fromRawData(h("d51480d282414241"
                               "8203e88a" +
                               kAHex));
  const auto& method = decoded->method();
  EXPECT_EQ(method.name(), "CREATE");
  EXPECT_EQ(method.methodType(), "0x00");
  EXPECT_EQ(method.getMethodType(), 0);
  EXPECT_EQ(method.getZtkType(), 20);
  // ASSERT stops the test here when the count is wrong, since the lines below index four values.
  ASSERT_EQ(method.values().size(), 4u);
  EXPECT_EQ(method.values()[0].asText(), "AB");
  EXPECT_EQ(method.values()[1].asText(), "A");
  EXPECT_EQ(method.values()[2].asNumber(), 1000);
  EXPECT_EQ(method.values()[3].asAddress(), kA);
}

// Zero has two forms. The parameter itself is the single byte 00, while the payload carries it as
// 80, an empty string, and decoding must accept that as the number 0.
TEST(ZtkPayload, TransferOfZeroHoldsTheByteZeroAndReadsBackZero) {
  const Ztk20Transfer transfer(kA, 0);
  ASSERT_EQ(transfer.getParams().size(), 2u);
  EXPECT_EQ(transfer.getParams()[1].bytes(), h("00"));
  const auto decoded = ZtkStruct::fromRawData(Ztk20Struct(transfer).encodeParameters());
  EXPECT_EQ(decoded->method().values()[1].asNumber(), 0);
  // The wire's empty string comes back as the byte 00 once re-encoded.
  EXPECT_EQ(decoded->method().getParams()[1].bytes(), h("00"));
}

// True is written as 01 and false as 80, so the false case checks that an empty string is read as
// a choice and not as a missing parameter.
TEST(ZtkPayload, VoteChoiceSurvivesTheTrip) {
  for (bool choice : {true, false}) {
    const auto decoded =
        ZtkStruct::fromRawData(Ztk51Struct(Ztk51VoteInPoll(7, choice)).encodeParameters());
    // This pointer refers to the method held by decoded, which therefore has to stay in scope
    // while vote is used.
    const auto* vote = dynamic_cast<const Ztk51VoteInPoll*>(&decoded->method());
    ASSERT_NE(vote, nullptr);
    EXPECT_EQ(vote->values()[0].asNumber(), 7);
    EXPECT_EQ(vote->values()[1].asYesNo(), choice);
  }
}

// The two payloads differ in one byte, 1e against 28. The six record fields are identical, so the
// standard number alone decides whether they become a Ztk30Item or a Ztk40Coupon.
TEST(ZtkPayload, RecordsComeBackAsTheirOwnType) {
  const auto items = ZtkStruct::fromRawData(h("ca1e01c7c6544205434445"));
  const auto* createItem = dynamic_cast<const Ztk30CreateItem*>(&items->method());
  ASSERT_NE(createItem, nullptr);
  ASSERT_EQ(createItem->typedRecords().size(), 1u);
  EXPECT_EQ(createItem->typedRecords()[0], Ztk30Item("T", "B", 5, "C", "D", "E"));

  const auto coupons = ZtkStruct::fromRawData(h("ca2801c7c6544205434445"));
  const auto* createCoupon = dynamic_cast<const Ztk40CreateCoupon*>(&coupons->method());
  ASSERT_NE(createCoupon, nullptr);
  // There is no size check before this, so at(0) is used: an empty list then raises an exception
  // instead of reading out of bounds.
  EXPECT_EQ(createCoupon->typedRecords().at(0).type(), "T");
  EXPECT_EQ(createCoupon->typedRecords().at(0).value(), 5);
}

TEST(ZtkPayload, DecodedTextKeepsItsBytes) {
  // CREATE whose name bytes are E9 5C: the texts "é" and U+D55C both end up
  // as these bytes, and the decoded text reads them as U+00E9 U+005C.
  const Ztk20Create built("\xc3\xa9\xed\x95\x9c", "A", 1, kA);
  EXPECT_EQ(built.getParams()[0].bytes(), h("e95c"));
  const auto decoded = ZtkStruct::fromRawData(Ztk20Struct(built).encodeParameters());
  EXPECT_EQ(decoded->method().values()[0].asText(), "\xc3\xa9\\");
  // The parameter bytes agree although the texts do not. Code that compares a decoded call with a
  // built one should compare getParams() when the text may go beyond U+00FF.
  EXPECT_EQ(decoded->method().getParams(), built.getParams());
}

// c2 14 07 holds just the standard and the method code. A method without parameters accepts this,
// and it counts as having an empty list.
TEST(ZtkPayload, PayloadWithoutParameterItemHasNoParameters) {
  const auto pause = ZtkStruct::fromRawData(h("c21407"));
  EXPECT_NE(dynamic_cast<const Ztk20Pause*>(&pause->method()), nullptr);
  EXPECT_EQ(pause->method().getParameterCount(), 0u);
  // The short form is not preserved: encoding adds the empty list c0, so three bytes come in and
  // four go out.
  EXPECT_EQ(hex::encode(pause->encodeParameters()), "c31407c0");
  // TRANSFER in the same short form has no address or amount to read, which is a range error and
  // not an unknown method.
  EXPECT_THROW(ZtkStruct::fromRawData(h("c21401")), ZtkRangeError);
}

// An empty list is c0 and an empty string is 80. Both are accepted in the place of the parameter
// list and give the same call.
TEST(ZtkPayload, EmptyByteStringAsParameterListIsAnEmptyList) {
  for (const char* payload : {"c31407c0", "c3140780"}) {
    const auto decoded = ZtkStruct::fromRawData(h(payload));
    EXPECT_EQ(decoded->method().name(), "PAUSE") << payload;
    EXPECT_EQ(decoded->method().getParameterCount(), 0u) << payload;
  }
  // No creators at all is still ADD_POLL_CREATORS.
  const auto none = ZtkStruct::fromRawData(h("c33201c0"));
  EXPECT_NE(dynamic_cast<const Ztk50AddPollCreators*>(&none->method()), nullptr);
  EXPECT_TRUE(none->method().values().empty());
}

TEST(ZtkPayload, ExtraParametersAreIgnored) {
  // TRANSFER with a third parameter reads the first two.
  const auto decoded = ZtkStruct::fromRawData(h("d01401cd8a" + kAHex + "0509"));
  const auto* transfer = dynamic_cast<const Ztk20Transfer*>(&decoded->method());
  ASSERT_NE(transfer, nullptr);
  EXPECT_EQ(transfer->values()[1].asNumber(), 5);
  // The count is that of the parameters the method keeps, so the trailing 09 is gone and would not
  // be encoded again.
  EXPECT_EQ(transfer->getParameterCount(), 2u);
  // SET_AUTHORITY takes none: what the payload carried is dropped.
  const auto authority = ZtkStruct::fromRawData(h("c51608c20102"));
  EXPECT_NE(dynamic_cast<const Ztk22SetAuthority*>(&authority->method()), nullptr);
  EXPECT_EQ(hex::encode(authority->encodeParameters()), "c31608c0");
  // A ZTK51 FINISH_POLL does not look at its list, nested or not.
  const auto finish = ZtkStruct::fromRawData(h("c53304c2c101"));
  // The list here contains another list, c1 01, which could not be read as a plain value. Decoding
  // succeeds because the method takes nothing from it.
  EXPECT_NE(dynamic_cast<const Ztk51FinishPoll*>(&finish->method()), nullptr);
}

// One payload per standard. The second byte is the standard number and reappears as two-digit hex
// text, for example 1e for ZTK30 becomes "0x1e". The struct and its method must report the same
// text.
TEST(ZtkPayload, StandardNumberBecomesTheStructType) {
  const struct {
    std::string payload;
    std::string type;
  } cases[] = {
      {"c31407c0", "0x14"},   {"c31507c0", "0x15"}, {"c31605c0", "0x16"}, {"c41e05c105", "0x1e"},
      {"c42805c105", "0x28"}, {"c33201c0", "0x32"}, {"c33304c0", "0x33"},
  };
  for (const auto& c : cases) {
    const auto decoded = ZtkStruct::fromRawData(h(c.payload));
    EXPECT_EQ(decoded->type(), c.type);
    EXPECT_EQ(decoded->method().ztkType(), c.type);
    EXPECT_EQ(hex::encode(decoded->encodeParameters()), c.payload);
  }
}

// The same method object goes into both structs, so a difference in type or bytes could come only
// from how the struct was made.
TEST(ZtkStruct, InitNamesTheStandardAsTheSubclassDoes) {
  auto lock = std::make_shared<const Ztk21LockTransfer>(kA, 1, 2);
  const ZtkStruct viaInit = ZtkStruct::init(21, lock);
  const Ztk21Struct viaClass(lock);
  EXPECT_EQ(viaInit.type(), "0x15");
  EXPECT_EQ(viaInit.type(), viaClass.type());
  EXPECT_EQ(viaInit.encodeParameters(), viaClass.encodeParameters());
  EXPECT_EQ(Ztk20Struct::init(Ztk20Transfer(kA, 1)).type(), "0x14");
  // A payload naming one standard and carrying another's method is refused.
  EXPECT_THROW(ZtkStruct::init(20, lock), std::invalid_argument);
}

// The dumped text is compared exactly, so key order counts: "type" comes before "method", which an
// object with sorted keys would reverse.
TEST(ZtkJson, ShowsParametersAsHex) {
  EXPECT_EQ(
      Ztk20Struct(Ztk20Pause()).toJson().dump(),
      R"({"type":"0x14","method":{"name":"PAUSE","ztkType":"0x14","methodType":"0x07","params":[]}})");
  EXPECT_EQ(
      Ztk20Transfer(kA, 1).toJson().dump(),
      R"({"name":"TRANSFER","ztkType":"0x14","methodType":"0x01","params":["0x00112233445566778899","0x01"]})");
  // JSON shows the parameter's own byte 00, not the 80 that the payload would carry.
  EXPECT_EQ(Ztk20Transfer(kA, 0).toJson()["params"][1], "0x00");
  // A record is shown as its list encoding.
  EXPECT_EQ(
      Ztk30CreateItem(std::vector{Ztk30Item("T", "B", 5, "C", "D", "E")}).toJson()["params"][0],
      "0xc6544205434445");
}

// In this input form a parameter is an array of byte values: [0,17,34] is 00 11 22 and becomes the
// address 0x001122. The one-digit code "0x1" is accepted like "0x01", and a missing ztkType means
// ZTK20.
TEST(ZtkJson, DecodedMapWithoutStandardIsZtk20) {
  const auto method = ZtkMethod::fromJson(
      nlohmann::json::parse(R"({"methodType":"0x1","params":[[0,17,34],[5]]})"));
  ASSERT_NE(dynamic_cast<const Ztk20Transfer*>(method.get()), nullptr);
  EXPECT_EQ(method->values()[0].asAddress(), "0x001122");
  EXPECT_EQ(method->values()[1].asNumber(), 5);

  // Records nest one level deeper: params holds a record, the record holds six fields, and a field
  // is an array of bytes, so [84] is "T".
  const auto poll = ZtkMethod::fromJson(nlohmann::json::parse(
      R"({"ztkType":"0x1e","methodType":"0x01","params":[[[84],[66],[5],[67],[68],[69]]]})"));
  EXPECT_EQ(poll->records().at(0), Ztk30Item("T", "B", 5, "C", "D", "E"));

  // 300 does not fit in a byte and is refused instead of being cut to its low eight bits.
  EXPECT_THROW(
      ZtkMethod::fromJson(nlohmann::json::parse(R"({"methodType":"0x1","params":[[300],[5]]})")),
      ZtkTypeError);
  // A methodType of the wrong JSON type is a type error, whereas one that is absent, as in the
  // next check, is an unknown method.
  EXPECT_THROW(ZtkMethod::fromJson(nlohmann::json::parse(R"({"methodType":1})")), ZtkTypeError);
  EXPECT_THROW(ZtkMethod::fromJson(nlohmann::json::parse(R"({"params":[]})")),
               ZtkUnknownMethodError);
}

}  // namespace
}  // namespace zw::chain
