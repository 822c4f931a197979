/*
 * Pins down how the records exchanged with outside services are read from JSON, what their getters
 * report and the exact text they write back. The fromJson functions check member types, while some
 * contents, such as hex signature halves, are checked later by the getter that needs them. Absent
 * members do not fail: depending on the member they become an empty optional, a default or an
 * empty nested record. Most checks compare dumped text, so member order and the choice between
 * null, zero and an empty array are part of the contract.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extinterface/bgw_send_raw_tx_result.h"
#include "extinterface/push_bill.h"
#include "extinterface/response.h"
#include "extinterface/send_sign_request.h"
#include "extinterface/type_data.h"

namespace zw::extinterface {
namespace {

using zw::JsonTypeError;

Json parse(const std::string& text) { return Json::parse(text); }

TEST(TypeData, EmptyObjectGivesAbsentTextsAndAnEmptyBill) {
  const auto t = TypeData::fromJson(Json::object());
  EXPECT_EQ(t.session(), std::nullopt);
  EXPECT_EQ(t.pull(), std::nullopt);
  EXPECT_TRUE(t.bill().orders().empty());
  EXPECT_EQ(t.bill().storeName(), std::nullopt);
  // Absent texts are written as null, but an absent bill is written as a full record whose orders
  // are an empty array.
  EXPECT_EQ(t.toJson().dump(),
            R"({"session":null,"callback":null,"endpoint":null,"contract":null,"ztk":null,)"
            R"("method":null,"scope":null,"pull":null,)"
            R"("bill":{"billingDes":null,"billingNum":null,"orders":[],"storeName":null}})");
}

TEST(TypeData, ReadsABillWithOrdersAndWritesItBack) {
  const Json input = parse(
      R"({"session":"s","callback":"https://cb","endpoint":"https://ep","contract":"ab",)"
      R"("ztk":"20","method":"1","scope":"https://scope","pull":"https://pull",)"
      R"("bill":{"storeName":"shop","orders":[{"orderNum":"1","input":"x","orderDes":"d"}],)"
      R"("billingNum":"B1","billingDes":"desc"}})");
  const auto t = TypeData::fromJson(input);
  ASSERT_EQ(t.bill().orders().size(), 1u);
  EXPECT_EQ(t.bill().orders()[0].orderNum(), "1");
  EXPECT_EQ(t.ztk(), "20");
  // The bill comes out with its keys in alphabetical order although the input began with
  // storeName; the outer record keeps an order of its own, as the dump in the test above shows.
  EXPECT_EQ(t.toJson()["bill"].dump(),
            R"({"billingDes":"desc","billingNum":"B1",)"
            R"("orders":[{"input":"x","orderDes":"d","orderNum":"1"}],"storeName":"shop"})");
  EXPECT_EQ(TypeData::fromJson(t.toJson()), t);
}

TEST(ExternalRecords, WrongJsonTypesFail) {
  // Each text has one value of the wrong type, at growing depth: a member of the record, the bill,
  // its orders, an order, and a member of an order. All must fail in fromJson itself.
  const char* typeData[] = {
      R"({"ztk":20})",           R"({"session":1})",           R"({"bill":"x"})",
      R"({"bill":{"orders":{}}})", R"({"bill":{"orders":[1]}})", R"({"bill":{"orders":[{"input":2}]}})",
  };
  for (const char* text : typeData) {
    EXPECT_THROW(TypeData::fromJson(parse(text)), JsonTypeError) << text;
  }
  // A text where the array belongs fails on reading. An array with a wrong element does not; the
  // Vesk test below shows that it fails in the getter.
  EXPECT_THROW(Vesk::fromJson(parse(R"({"unsignedRawTxs":"aa"})")), JsonTypeError);
  EXPECT_THROW(Message::fromJson(parse(R"({"nonce":5})")), JsonTypeError);
  EXPECT_THROW(Certificate::fromJson(parse(R"({"r":5})")), JsonTypeError);
  EXPECT_THROW(BgwSendRawTxResult::fromJson(parse(R"({"reqNo":"1"})")), JsonTypeError);
  EXPECT_THROW(SendSignResponse::fromJson(parse(R"({"result":[]})")), JsonTypeError);
  EXPECT_THROW(NonceResponse::fromJson(parse(R"({"result":{"message":"m"}})")), JsonTypeError);
}

TEST(Vesk, ZtkIsPresentAsAnIntegerOrATextAndRawTransactionsAreCheckedWhenRead) {
  struct Case {
    const char* ztk;  // JSON text of the value; nullptr for a missing key
    bool present;
    std::optional<int64_t> number;
  };
  // Presence and number are separate answers. An empty or quoted text counts as present but gives
  // no number, so "20" in quotes yields nullopt while a bare 20 yields 20; null counts as absent,
  // like a missing key.
  const Case cases[] = {
      {nullptr, false, std::nullopt}, {"null", false, std::nullopt}, {"20", true, 20},
      {R"("")", true, std::nullopt},  {R"("20")", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ztk ? c.ztk : "<missing>");
    Json json = parse(R"({"method":3,"unsignedRawTxs":["aa","bb"]})");
    // The value is parsed as JSON before it is stored, so the quotes in a case decide between text
    // and integer. A nullptr leaves the key out altogether.
    if (c.ztk) json["ztk"] = parse(c.ztk);
    const auto v = Vesk::fromJson(json);
    EXPECT_EQ(v.hasZtk(), c.present);
    EXPECT_EQ(v.ztk(), c.number);
    EXPECT_EQ(v.unsignedRawTxs(), (std::vector<std::string>{"aa", "bb"}));
    // Written back as it was read.
    EXPECT_EQ(v.toJson()["ztk"], c.present ? parse(c.ztk) : Json(nullptr));
    EXPECT_EQ(Vesk::fromJson(v.toJson()), v);
  }
  // Values that are neither integer, text nor null are refused on reading, including the fraction
  // 1.5 and an array around a valid number.
  for (const char* ztk : {"true", "1.5", "{}", "[20]"}) {
    EXPECT_THROW(Vesk::fromJson(parse(std::string(R"({"ztk":)") + ztk + "}")), JsonTypeError)
        << ztk;
  }
  // The whole send-sign reply reads with an empty "ztk" in its operation.
  const auto reply = SendSignResponse::fromJson(parse(
      R"({"result":{"authKey":"k","singleVesk":{"ztk":"","contract":"ab","unsignedRawTx":"00"}}})"));
  EXPECT_TRUE(reply.result().singleVesk().hasZtk());
  EXPECT_EQ(reply.result().singleVesk().contract(), "ab");

  // Elements are checked when the list is asked for, so the record can still be read and written
  // back unchanged with the integer 1 in it.
  const auto mixed = Vesk::fromJson(parse(R"({"unsignedRawTxs":["aa",1]})"));
  EXPECT_THROW(mixed.unsignedRawTxs(), JsonTypeError);
  EXPECT_EQ(mixed.toJson()["unsignedRawTxs"].dump(), R"(["aa",1])");

  const auto none = Vesk::fromJson(Json::object());
  EXPECT_TRUE(none.unsignedRawTxs().empty());
  // The getter gives an empty list for an absent array, but the output says null, so absence is
  // not turned into [].
  EXPECT_EQ(none.toJson().dump(),
            R"({"callback":null,"endpoint":null,"contract":null,"ztk":null,"method":null,)"
            R"("unsignedRawTx":null,"unsignedRawTxs":null})");

  const Vesk built("cb", "ep", "c", std::nullopt, std::nullopt, "aa",
                   std::vector<std::string>{"x"});
  EXPECT_EQ(Vesk::fromJson(built.toJson()), built);
}

TEST(Message, AbsentMembersReadAsDefaultsButSerializeAndWriteAsNull) {
  const auto m = Message::fromJson(Json::object());
  // The getters substitute "0x" and "0", while serializeValue() and toJson() work from the stored
  // absence. Code that serializes what the getters return would therefore produce a different
  // text.
  EXPECT_EQ(m.zorId(), "0x");
  EXPECT_EQ(m.timestamp(), "0");
  EXPECT_EQ(m.nonce(), std::nullopt);
  EXPECT_EQ(m.serializeValue(), "nullnullnull");
  EXPECT_EQ(m.toJson().dump(), R"({"zorId":null,"timestamp":null,"nonce":null})");
}

TEST(Message, SerializeValueAndReturnMessage) {
  Message m("00000000000000010001", "1700000000", "ab");
  // The three members are joined without separators: the 20-digit id, the 10-digit timestamp, then
  // the nonce. An absent nonce adds the four letters "null", as the next check shows.
  EXPECT_EQ(m.serializeValue(), "000000000000000100011700000000ab");
  Message back = m.returnMessage();
  EXPECT_EQ(back.serializeValue(), "000000000000000100011700000000null");
  // Changes the returned message alone; the last line checks that the original still has its nonce
  // "ab".
  back.setNonce("cd");
  EXPECT_EQ(back.serializeValue(), "000000000000000100011700000000cd");
  EXPECT_EQ(m.nonce(), "ab");
}

TEST(Certificate, VAcceptsIntegersAndIntegerTextsAndOtherwiseGivesZero) {
  struct Case {
    const char* v;  // JSON text of the value, or nullptr for a missing key
    int64_t expected;
  };
  // Texts may carry blanks around them, a sign and a 0x prefix in either case: "-0x1c" is -(16 +
  // 12) = -28. The rest gives 0 instead of an exception: a bare prefix, trailing characters as in
  // "0x1g", the floating-point 28.0, and twenty nines, which exceed the int64_t maximum of about
  // 9.2e18.
  const Case cases[] = {
      {"28", 28},        {R"("28")", 28},      {R"("0x1c")", 28},   {R"("0X1C")", 28},
      {R"(" +28 ")", 28}, {R"("-0x1c")", -28}, {"-3", -3},          {nullptr, 0},
      {"null", 0},       {R"("abc")", 0},      {"28.0", 0},         {"true", 0},
      {R"("0x")", 0},    {R"("")", 0},         {R"("1 2")", 0},     {R"("99999999999999999999")", 0},
      {"[28]", 0},       {R"({"v":28})", 0},   {R"("0x1g")", 0},
  };
  for (const auto& c : cases) {
    Json j = Json::object();
    if (c.v) j["v"] = parse(c.v);
    const auto cert = Certificate::fromJson(j);
    EXPECT_EQ(cert.v(), c.expected) << (c.v ? c.v : "<missing>");
    // Whatever form was read, v is written as an integer, so a missing or unreadable one becomes 0
    // and not null.
    EXPECT_TRUE(cert.toJson()["v"].is_number_integer());
  }
}

TEST(Certificate, SignatureHalvesAreDecodedWhenRead) {
  // Reading succeeds although "zz" is not hex, since decoding waits for s(). The dump below keeps
  // both texts as received, including the mixed case of "0A0b".
  const auto cert = Certificate::fromJson(parse(R"({"zorId":"0x01","r":"0A0b","s":"zz"})"));
  EXPECT_EQ(cert.r(), (chain::Bytes{0x0a, 0x0b}));
  EXPECT_THROW(cert.s(), chain::FormatError);
  EXPECT_TRUE(Certificate::fromJson(Json::object()).r().empty());
  EXPECT_EQ(cert.toJson().dump(), R"({"zorId":"0x01","v":0,"r":"0A0b","s":"zz"})");
}

TEST(Responses, StatusComesFromHttpStatusOrOnlyForSendSignFromCode) {
  // An integer code becomes its decimal text and a text code is taken as it is. With neither
  // member the status is the text "null", not an empty optional, and httpStatus wins when both are
  // there.
  EXPECT_EQ(SendSignResponse::fromJson(parse(R"({"code":200})")).httpStatus(), "200");
  EXPECT_EQ(SendSignResponse::fromJson(parse(R"({"code":"E1"})")).httpStatus(), "E1");
  EXPECT_EQ(SendSignResponse::fromJson(Json::object()).httpStatus(), "null");
  EXPECT_EQ(SendSignResponse::fromJson(parse(R"({"httpStatus":"201","code":200})")).httpStatus(),
            "201");
  EXPECT_EQ(NonceResponse::fromJson(parse(R"({"code":200})")).httpStatus(), std::nullopt);
  EXPECT_EQ(PullResponse::fromJson(parse(R"({"code":200})")).httpStatus(), std::nullopt);
  // A numeric status is accepted under "code" but not under "httpStatus", which must be text in
  // all three responses.
  EXPECT_THROW(SendSignResponse::fromJson(parse(R"({"httpStatus":200})")), JsonTypeError);
  EXPECT_THROW(NonceResponse::fromJson(parse(R"({"httpStatus":200})")), JsonTypeError);
  EXPECT_THROW(PullResponse::fromJson(parse(R"({"httpStatus":200})")), JsonTypeError);
}

TEST(Responses, MissingResultsAreEmptyRecords) {
  // No result, a result without its parts, and a null result must all leave the nested getters
  // usable without a check by the caller.
  for (const char* text : {"{}", R"({"result":{"serviceId":"x"}})", R"({"result":null})"}) {
    const auto r = SendSignResponse::fromJson(parse(text));
    EXPECT_TRUE(r.result().singleVesk().unsignedRawTxs().empty()) << text;
    EXPECT_EQ(r.result().massVesk(), Vesk()) << text;
    EXPECT_EQ(r.result().certificate().v(), 0) << text;
  }
  const auto nonce = NonceResponse::fromJson(parse(
      R"({"httpStatus":"200","message":"ok","result":{"serviceId":"svc",)"
      R"("message":{"zorId":"01","timestamp":"5","nonce":"ff"},"sign":{"v":27,"r":"aa","s":"bb"}}})"));
  EXPECT_EQ(nonce.result().message().nonce(), "ff");
  EXPECT_EQ(nonce.result().sign().v(), 27);
  // The sign object came without a zorId and is written with an explicit null, so the output can
  // have members that the input lacked.
  EXPECT_EQ(nonce.toJson().dump(),
            R"({"httpStatus":"200","message":"ok","result":{"serviceId":"svc",)"
            R"("message":{"zorId":"01","timestamp":"5","nonce":"ff"},)"
            R"("sign":{"zorId":null,"v":27,"r":"aa","s":"bb"}}})");
}

TEST(Requests, WriteTheServiceIdFirstAndTheirPartsInOrder) {
  const Message m("01", "1700000000", "ab");
  EXPECT_EQ(NonceRequest(m).toJson().dump(),
            R"({"serviceId":"zorvaneAPICommon","message":)"
            R"({"zorId":"01","timestamp":"1700000000","nonce":"ab"}})");
  // returnMessage() drops the nonce, so this request writes "nonce":null where the nonce request
  // above sends "ab".
  const SendSignRequest req(m.returnMessage(), Certificate("0x01", 27, "aa", "bb"));
  EXPECT_EQ(req.toJson().dump(),
            R"({"serviceId":"zorvaneAPICommon","message":)"
            R"({"zorId":"01","timestamp":"1700000000","nonce":null},)"
            R"("sign":{"zorId":"0x01","v":27,"r":"aa","s":"bb"}})");
  const PushBill bill("B1", {PushOrder("1", "0xf86b"), PushOrder("2", "0xf86c")});
  EXPECT_EQ(bill.toJson().dump(),
            R"({"billingNum":"B1","orders":[{"orderNum":"1","rawTx":"0xf86b"},)"
            R"({"orderNum":"2","rawTx":"0xf86c"}]})");
}

TEST(PullResult, PayloadIsReadOnlyFromLowerCaseRawdata) {
  // The key is matched by exact case: "rawData", spelled like the getter, is ignored without an
  // error.
  EXPECT_EQ(PullResult::fromJson(parse(R"({"rawData":"aa"})")).rawData(), std::nullopt);
  const auto pulled = PullResult::fromJson(parse(R"({"rawdata":"aa"})"));
  EXPECT_EQ(pulled.rawData(), "aa");
  EXPECT_EQ(pulled.toJson().dump(),
            R"({"rawdata":"aa","sign":{"zorId":null,"v":0,"r":null,"s":null}})");
}

TEST(BgwSendRawTxResult, RequestNumberIsAnInteger) {
  const auto r = BgwSendRawTxResult::fromJson(parse(R"({"txHash":"0xab"})"));
  EXPECT_EQ(r.reqNo(), std::nullopt);
  EXPECT_EQ(r.txHash(), "0xab");
  // The number is written without quotes; the same value as text is refused in the wrong-types
  // test above.
  EXPECT_EQ(BgwSendRawTxResult::fromJson(parse(R"({"reqNo":7,"txHash":"h"})")).toJson().dump(),
            R"({"reqNo":7,"txHash":"h"})");
}

}  // namespace
}  // namespace zw::extinterface
