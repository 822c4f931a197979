// Every method of every standard: build it, encode it, decode the bytes and
// get the same call back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <typeinfo>

#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_error.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "chain_client/ztk/ztk_test_calls.h"

namespace zw::chain {
namespace {

// Different from kA, so that a decoder which mixes up the two addresses of a TRANSFER_FROM is
// noticed.
const std::string kB = "0xffeeddccbbaa99887766";
// Starts like the encoder's marker for an already encoded list; must still
// travel as an ordinary string.
const std::string kMarker = "0x0000c0c0aabbccddeeff";
// 2^100 needs 13 bytes, so it fails to survive if a number passes through a 64-bit integer on the
// way.
const BigInt kBig = BigInt(1) << 100;
// U+00E9 lies below U+0100, so its low byte e9 decodes to the same character. A text with higher
// code points would lose bits and break the comparison of values().
const std::string kAcute = "caf\xc3\xa9";  // "café"

using Build = ZtkBuild;

// The empty string in the middle checks that an empty field keeps its place and does not shift the
// fields after it.
Ztk30Item item(int n) { return Ztk30Item("sword", kAcute, n, "", "C", "D"); }
Ztk40Coupon coupon(int n) { return Ztk40Coupon("10%", "x", n, "y", "", "z"); }
// Mixes a zero, an empty text, a 13-byte number and two addresses. The fields take 48 bytes, so
// one poll is 49 bytes with its header. Two polls make 98 bytes, which is over the 55-byte limit
// of a short RLP list, so that call also covers the long list header.
Ztk51Poll poll(int n) { return Ztk51Poll(n, 2, "Q?", "", kA, 0, kBig, kB, 5, 6, 7, 8, 9); }

// A new entry in kZtkMethodInfos needs a call here, or EveryMethodOfEveryStandard fails. The
// numbers include encoding boundaries: 128 no longer stands for itself and becomes 81 80, 255 is
// the largest one-byte number, and 256 takes two bytes, 82 01 00. The constants above must stay
// above, since the rows copy them during static initialisation.
const Build kCalls[] = {
    call<Ztk20Struct, Ztk20Create>("Token", "TKN", kBig, kA),
    call<Ztk20Struct, Ztk20Transfer>(kA, 1),
    call<Ztk20Struct, Ztk20TransferFrom>(kA, kB, 0),
    call<Ztk20Struct, Ztk20Approve>(kB, 300),
    call<Ztk20Struct, Ztk20DecreaseApprove>(kB, 299),
    call<Ztk20Struct, Ztk20Mint>(kA, kBig),
    call<Ztk20Struct, Ztk20Burn>(kMarker, 7),
    call<Ztk20Struct, Ztk20Pause>(),
    call<Ztk20Struct, Ztk20UnPause>(),
    call<Ztk20Struct, Ztk20TransferOwner>(kB),

    call<Ztk21Struct, Ztk21Create>(kAcute, "", 5, 6, kA),
    call<Ztk21Struct, Ztk21Transfer>(kMarker, 128),
    call<Ztk21Struct, Ztk21TransferFrom>(kB, kA, kBig),
    call<Ztk21Struct, Ztk21Approve>(kA, 1),
    call<Ztk21Struct, Ztk21DecreaseApprove>(kA, 0),
    call<Ztk21Struct, Ztk21Mint>(kB, 255),
    call<Ztk21Struct, Ztk21Burn>(kB, 256),
    call<Ztk21Struct, Ztk21Pause>(),
    call<Ztk21Struct, Ztk21UnPause>(),
    call<Ztk21Struct, Ztk21TransferOwner>(kA),
    call<Ztk21Struct, Ztk21LockTransfer>(kA, 100, 1'700'000'000),
    call<Ztk21Struct, Ztk21UnLockAmount>(kA, 50),
    call<Ztk21Struct, Ztk21RestoreLockAmount>(kB, 50),
    call<Ztk21Struct, Ztk21AddLockAmount>(kBig),
    call<Ztk21Struct, Ztk21SubLockAmount>(0),
    call<Ztk21Struct, Ztk21AccountLock>(kB),
    call<Ztk21Struct, Ztk21AccountUnLock>(kMarker),

    call<Ztk22Struct, Ztk22Create>("T22", "\xc3\xbf", 1, kB),
    call<Ztk22Struct, Ztk22Transfer>(kA, 2),
    call<Ztk22Struct, Ztk22TransferFrom>(kA, kB, 3),
    call<Ztk22Struct, Ztk22Mint>(kA, 4),
    call<Ztk22Struct, Ztk22Burn>(kA, 5),
    call<Ztk22Struct, Ztk22Pause>(),
    call<Ztk22Struct, Ztk22UnPause>(),
    call<Ztk22Struct, Ztk22TransferOwner>(kA),
    call<Ztk22Struct, Ztk22SetAuthority>(),

    call<Ztk30Struct, Ztk30Create>("Items", "ITM", kA),
    call<Ztk30Struct, Ztk30CreateItem>(std::vector{item(1), item(0), item(70000)}),
    call<Ztk30Struct, Ztk30Transfer>(kB, 1),
    call<Ztk30Struct, Ztk30TransferFrom>(kA, kB, 2),
    call<Ztk30Struct, Ztk30Approve>(kA, 3),
    call<Ztk30Struct, Ztk30ItemPause>(4),
    call<Ztk30Struct, Ztk30ItemUnPause>(5),
    call<Ztk30Struct, Ztk30TransferOwner>(kB),

    call<Ztk40Struct, Ztk40Create>("Coupons", "CPN", 9, kA),
    call<Ztk40Struct, Ztk40CreateCoupon>(std::vector{coupon(3)}),
    call<Ztk40Struct, Ztk40Transfer>(kB, 1),
    call<Ztk40Struct, Ztk40TransferFrom>(kA, kB, 2),
    call<Ztk40Struct, Ztk40Approve>(kA, 3),
    call<Ztk40Struct, Ztk40CouponUse>(4),
    call<Ztk40Struct, Ztk40CouponPause>(5),
    call<Ztk40Struct, Ztk40CouponUnPause>(6),
    call<Ztk40Struct, Ztk40TransferOwner>(kB),

    call<Ztk50Struct, Ztk50Create>("Polls", kA, kB),
    call<Ztk50Struct, Ztk50AddPollCreators>(std::vector{kA, kB, kMarker}),
    call<Ztk50Struct, Ztk50RemovePollCreators>(std::vector<std::string>{}),

    call<Ztk51Struct, Ztk51Create>(std::vector{poll(1), poll(2)}),
    call<Ztk51Struct, Ztk51VoteInPoll>(kBig, true),
    call<Ztk51Struct, Ztk51UnStakeTokens>(12),
    call<Ztk51Struct, Ztk51EmergencyStopPoll>(),
    call<Ztk51Struct, Ztk51FinishPoll>(),
    call<Ztk51Struct, Ztk51WritePollResult>(Ztk51Result(0, 1, 2, 3, 4, kBig, 6)),
};

TEST(ZtkRoundTrip, EveryMethodOfEveryStandard) {
  // Holds addresses of table entries, so it relies on info() returning a reference into
  // kZtkMethodInfos and not to a copy.
  std::set<const ZtkMethodInfo*> covered;
  for (const auto& build : kCalls) {
    const auto built = build();
    const ZtkMethod& method = built->method();
    const std::string label = std::string(method.info().className);
    covered.insert(&method.info());

    // Struct and method report the standard separately. They have to agree, because decoding picks
    // the method by the standard written in the payload.
    EXPECT_EQ(built->type(), method.ztkType()) << label;

    const Bytes bytes = built->encodeParameters();
    const auto decoded = ZtkStruct::fromRawData(bytes);
    // A reference into decoded, valid as long as decoded lives.
    const ZtkMethod& back = decoded->method();
    EXPECT_EQ(typeid(*decoded), typeid(*built)) << label;
    EXPECT_EQ(typeid(back), typeid(method)) << label;
    EXPECT_EQ(back.name(), method.name()) << label;
    EXPECT_EQ(back.methodType(), method.methodType()) << label;
    EXPECT_EQ(back.ztkType(), method.ztkType()) << label;
    // getParams() compares the encoded bytes and values() the typed readings. Both are needed:
    // equal bytes could still be read as a different kind.
    EXPECT_EQ(back.getParams(), method.getParams()) << label;
    EXPECT_EQ(back.values(), method.values()) << label;
    EXPECT_EQ(back.records(), method.records()) << label;
    EXPECT_EQ(decoded->encodeParameters(), bytes) << label;
    EXPECT_EQ(calcZtkNeedGas(*decoded), calcZtkNeedGas(*built)) << label;
    EXPECT_EQ(decoded->toJson(), built->toJson()) << label;
  }
  // The loop variable must be a reference, since a copy would have another address and would never
  // be found in the set. This is what reports a method that was added to the table but not to
  // kCalls.
  for (const auto& info : kZtkMethodInfos) {
    EXPECT_TRUE(covered.contains(&info)) << info.className << " has no round-trip case";
  }
}

// Names and method gas of each standard in code order, as the contracts
// define them; decoding each code must give that method and that gas.
TEST(ZtkMethodTable, NamesAndMethodGasByCode) {
  struct Row {
    const char* name;
    int gas;
  };
  // A row's position is its method code, so rows cannot be sorted or left out: in "0x14" row 0 is
  // CREATE and row 9 is TRANSFER_OWNER.
  const struct {
    const char* standard;
    std::vector<Row> rows;
  } standards[] = {
      {"0x14",
       {{"CREATE", 49'000},
        {"TRANSFER", 7'000},
        {"TRANSFER_FROM", 9'000},
        {"APPROVE", 7'000},
        {"DECREASE_APPROVE", 7'000},
        {"MINT", 7'000},
        {"BURN", 7'000},
        {"PAUSE", 4'000},
        {"UNPAUSE", 4'000},
        {"TRANSFER_OWNER", 4'000}}},
      {"0x15",
       {{"CREATE", 50'000},
        {"TRANSFER", 8'000},
        {"TRANSFER_FROM", 10'000},
        {"APPROVE", 8'000},
        {"DECREASE_APPROVE", 8'000},
        {"MINT", 8'000},
        {"BURN", 8'000},
        {"PAUSE", 4'000},
        {"UNPAUSE", 4'000},
        {"TRANSFER_OWNER", 4'000},
        {"LOCK_TRANSFER", 9'000},
        {"UNLOCK_AMOUNT", 9'000},
        {"RESTORE_LOCK_AMOUNT", 9'000},
        {"ADD_LOCK_AMOUNT", 6'000},
        {"SUB_LOCK_AMOUNT", 6'000},
        {"ACCOUNT_LOCK", 7'000},
        {"ACCOUNT_UNLOCK", 7'000}}},
      {"0x16",
       {{"CREATE", 49'000},
        {"TRANSFER", 7'000},
        {"TRANSFER_FROM", 9'000},
        {"MINT", 7'000},
        {"BURN", 7'000},
        {"PAUSE", 4'000},
        {"UNPAUSE", 4'000},
        {"TRANSFER_OWNER", 4'000},
        {"SET_AUTHORITY", 4'000}}},
      {"0x1e",
       {{"CREATE", 79'000},
        {"CREATE_ITEM", 30'000},
        {"TRANSFER", 14'000},
        {"TRANSFER_FROM", 16'000},
        {"APPROVE", 14'000},
        {"ITEM_PAUSE", 9'000},
        {"ITEM_UNPAUSE", 9'000},
        {"TRANSFER_OWNER", 4'000}}},
      {"0x28",
       {{"CREATE", 79'000},
        {"CREATE_COUPON", 30'000},
        {"TRANSFER", 14'000},
        {"TRANSFER_FROM", 16'000},
        {"APPROVE", 14'000},
        {"COUPON_USE", 9'000},
        {"COUPON_PAUSE", 9'000},
        {"COUPON_UNPAUSE", 9'000},
        {"TRANSFER_OWNER", 40'000}}},
      {"0x32", {{"CREATE", 0}, {"ADD_POLL_CREATORS", 0}, {"REMOVE_POLL_CREATORS", 0}}},
      {"0x33",
       {{"CREATE_POLL", 0},
        {"VOTE_IN_POLL", 0},
        {"UNSTAKE_TOKENS", 0},
        {"EMERGENCY_STOP_POLL", 0},
        {"FINISH_POLL", 0},
        {"WRITE_POLL_RESULTS", 0}}},
  };
  for (const auto& s : standards) {
    for (size_t code = 0; code < s.rows.size(); ++code) {
      // Enough plain parameters for any fixed method; list methods get none.
      const ZtkMethodInfo* info = nullptr;
      // Looks up the table entry just to learn whether the method takes a list. The entry stays
      // null if the code is not in the table, and the ASSERT below then ends the test before it is
      // dereferenced.
      for (const auto& m : kZtkMethodInfos) {
        if (ztkStandardInfo(m.standard).typeText == s.standard && m.code == code) info = &m;
      }
      ASSERT_NE(info, nullptr) << s.standard << " code " << code;
      // Seven is enough for the longest fixed method, WRITE_POLL_RESULTS, and shorter ones ignore
      // the surplus. The byte 01 can be read as a number, a yes, a text or an address. List
      // methods would take these as entries, and a plain byte is no record, so they get an empty
      // list.
      const RlpValue::List params(info->list ? 0 : 7, RlpValue(Bytes{0x01}));
      // The code is passed as two-digit hex, so code 10 is "0x0a" and code 16 is "0x10".
      const auto method = ZtkMethod::fromDecoded(
          {std::string(s.standard), "0x" + hex::encode(Bytes{static_cast<uint8_t>(code)}), params});
      EXPECT_EQ(method->name(), s.rows[code].name) << s.standard << " code " << code;
      EXPECT_EQ(method->getMethodGas(), s.rows[code].gas) << s.standard << " code " << code;
    }
    // The number of rows is the first code past the end, for example 10 or "0x0a" for ZTK20. It
    // must be unknown, so a method appended to a standard fails here until its row is added.
    EXPECT_THROW(
        ZtkMethod::fromDecoded({std::string(s.standard),
                                "0x" + hex::encode(Bytes{static_cast<uint8_t>(s.rows.size())}),
                                {}}),
        ZtkUnknownMethodError)
        << s.standard << " has a method past its last code";
  }
}

// Three cases: nothing for the two voting standards, 8,000,000 for CREATE and 49,000 for the other
// methods.
TEST(ZtkRoundTrip, DefaultGasFollowsTheStandardAndTheMethod) {
  for (const auto& build : kCalls) {
    const auto built = build();
    const ZtkMethod& method = built->method();
    const bool votes =
        method.standard() == ZtkStandard::Ztk50 || method.standard() == ZtkStandard::Ztk51;
    // The voting test has to come first, because ZTK50 also has a method named CREATE and its
    // default gas is 0, not 8,000,000.
    const BigInt expected = votes ? 0 : method.name() == "CREATE" ? 8'000'000 : 49'000;
    EXPECT_EQ(method.getDefaultGas(), expected) << method.info().className;
    if (votes) {
      EXPECT_EQ(method.getMethodGas(), 0) << method.info().className;
    }
  }
}

// Adding an entry to a list raises the price twice, through a longer payload and through a higher
// factor. The three-item CREATE_ITEM has 55 bytes, so its byte part is 680 x 3 x 55 = 112,200.
TEST(ZtkRoundTrip, ListMethodsMultiplyThePayloadByTheirCount) {
  for (const auto& build : kCalls) {
    const auto built = build();
    const ZtkMethod& method = built->method();
    const BigInt length = built->encodeParameters().size();
    // Fixed methods use 1 whatever their number of parameters. An empty list gives 0, so
    // REMOVE_POLL_CREATORS without creators costs nothing at all.
    const BigInt count = method.info().list ? BigInt(method.getParameterCount()) : BigInt(1);
    EXPECT_EQ(calcZtkNeedGas(*built),
              method.getDefaultGas() + method.getMethodGas() + 680 * count * length)
        << method.info().className;
  }
  // Three creators: 680 x 3 x the 37-byte payload.
  const Ztk50Struct three(Ztk50AddPollCreators(std::vector{kA, kB, kA}));
  // Three addresses with their length bytes take 33 bytes. The list header, the method code, the
  // standard and the outer header add four.
  EXPECT_EQ(three.encodeParameters().size(), 37u);
  EXPECT_EQ(calcZtkNeedGas(three), 680 * 3 * 37);
}

}  // namespace
}  // namespace zw::chain
