/*
 * Feeds token calls to ZtkCallDecoder::fields and compares the section it returns line by line, in
 * order. The first two tests pass each call through readBack, so the decoder sees a struct rebuilt
 * from encoded bytes, and they give no coin, so the standard is the first line. The last test
 * hands over the call directly together with coin data, which puts three coin lines before the
 * standard. The expected lines are plain DecodedField values, so a wrong kind of value fails just
 * as a wrong text does.
 */
#include "wallet/history/ztk_call_decoder.h"

#include <gtest/gtest.h>

#include <functional>

#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using Field = DecodedField;
using Name = DecodedField::Name;

// Holder and receiver differ in their last digits, so a decoder that swapped the two lines of a
// TRANSFER_FROM would fail.
const std::string kHolder = "0x0001000000000001aaaa";
const std::string kTo = "0x0001000000000009ffff";

// Members left out of the JSON are allowed: the case with nothing but an id expects an empty name,
// no gateway and an empty symbol.
data::CoinServiceInfo coinOf(const nlohmann::ordered_json& members) {
  return data::CoinServiceInfo::fromJson(members);
}

// A call as the chain reads it back from a transaction's data.
std::unique_ptr<chain::ZtkStruct> readBack(const chain::ZtkStruct& call) {
  // The struct's type is chosen from the bytes here, so a case also fails when its encoding does
  // not lead back to the same standard and method.
  return chain::ZtkStruct::fromRawData(call.encodeParameters());
}

// The default is no symbol at all, which is a different value from an empty one: the first is
// expected without a coin, the second for a coin that has none.
Field amount(const char* units, std::optional<std::string> symbol = std::nullopt) {
  return {Name::Value, Field::Amount{BigInt(units), 18, std::move(symbol)}};
}

TEST(ZtkCallDecoderTest, EachTransferShowsItsAddressesAndAmountOthersTheirPayload) {
  struct Case {
    const char* name;
    // The calls belong to different struct types, so each builder returns its own through a
    // pointer to their common base.
    std::function<std::unique_ptr<chain::ZtkStruct>()> build;
    std::vector<Field> fields;  // after the standard
  };
  // At 18 decimal places this is 1.5: 15 followed by 17 zeros.
  const BigInt oneAndHalf("1500000000000000000");
  const Case cases[] = {
      {"ZTK20 TRANSFER",
       [&] { return std::make_unique<chain::Ztk20Struct>(chain::Ztk20Transfer(kTo, oneAndHalf)); },
       {{Name::Method, Field::Code{"TRANSFER", 1}},
        {Name::To, Field::Address{kTo}},
        amount("1500000000000000000")}},
      {"ZTK21 TRANSFER",
       [&] { return std::make_unique<chain::Ztk21Struct>(chain::Ztk21Transfer(kTo, 7)); },
       {{Name::Method, Field::Code{"TRANSFER", 1}}, {Name::To, Field::Address{kTo}}, amount("7")}},
      {"ZTK22 TRANSFER_FROM",
       [&] {
         return std::make_unique<chain::Ztk22Struct>(
             chain::Ztk22TransferFrom(kHolder, kTo, oneAndHalf));
       },
       {{Name::Method, Field::Code{"TRANSFER_FROM", 2}},
        {Name::Holder, Field::Address{kHolder}},
        {Name::To, Field::Address{kTo}},
        amount("1500000000000000000")}},
      {"ZTK20 TRANSFER_FROM of nothing",
       [&] {
         // An amount of zero must still give its own line, with the value 0.
         return std::make_unique<chain::Ztk20Struct>(chain::Ztk20TransferFrom(kHolder, kTo, 0));
       },
       {{Name::Method, Field::Code{"TRANSFER_FROM", 2}},
        {Name::Holder, Field::Address{kHolder}},
        {Name::To, Field::Address{kTo}},
        amount("0")}},
      // The widest amount a parameter carries, to the last unit.
      {"ZTK21 TRANSFER of 2^256 - 1",
       [&] {
         // The shift is done on a BigInt, since no built-in integer holds 256 bits; the expected
         // text is the same number in its 78 decimal digits.
         return std::make_unique<chain::Ztk21Struct>(
             chain::Ztk21Transfer(kTo, (BigInt(1) << 256) - 1));
       },
       {{Name::Method, Field::Code{"TRANSFER", 1}},
        {Name::To, Field::Address{kTo}},
        amount("115792089237316195423570985008687907853269984665640564039457584007913129639935")}},
      {"ZTK20 PAUSE",
       [] { return std::make_unique<chain::Ztk20Struct>(chain::Ztk20Pause()); },
       {{Name::Method, Field::Code{"PAUSE", 7}},
        {Name::Parameters, Field::Data{{0xc3, 0x14, 0x07, 0xc0}}}}},
      // A transfer of a standard without transfer lines: its payload.
      {"ZTK30 TRANSFER_OWNER",
       [] { return std::make_unique<chain::Ztk30Struct>(chain::Ztk30TransferOwner(kTo)); },
       {{Name::Method, Field::Code{"TRANSFER_OWNER", 7}},
        {Name::Parameters, Field::Data{chain::hex::decode("ce1e07cb8a0001000000000009ffff")}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto call = readBack(*c.build());
    const DecodedSection section = ZtkCallDecoder::fields(std::nullopt, *call);
    EXPECT_EQ(section.title, DecodedSection::Title::Ztk);
    // Must stop the test here: the lines below read the first element and step past it.
    ASSERT_FALSE(section.fields.empty());
    EXPECT_EQ(section.fields[0].name, Name::Standard);
    // Comparing whole vectors also catches an extra, missing or misplaced line.
    EXPECT_EQ(std::vector<Field>(section.fields.begin() + 1, section.fields.end()), c.fields);
  }
}

TEST(ZtkCallDecoderTest, TheStandardIsNamedAndNumbered) {
  const std::pair<std::unique_ptr<chain::ZtkStruct>, Field::Code> cases[] = {
      {std::make_unique<chain::Ztk20Struct>(chain::Ztk20Pause()), Field::Code{"ZTK20", 20}},
      {std::make_unique<chain::Ztk21Struct>(chain::Ztk21Transfer(kTo, 1)),
       Field::Code{"ZTK21", 21}},
      {std::make_unique<chain::Ztk30Struct>(chain::Ztk30TransferOwner(kTo)),
       Field::Code{"ZTK30", 30}},
  };
  // Bound by reference because the pair owns its call through a unique_ptr, which cannot be
  // copied.
  for (const auto& [call, standard] : cases) {
    SCOPED_TRACE(standard.name);
    EXPECT_EQ(ZtkCallDecoder::fields(std::nullopt, *readBack(*call)).fields[0],
              (Field{Name::Standard, standard}));
  }
}

TEST(ZtkCallDecoderTest, AKnownCoinNamesItselfItsGatewayAndTheAmountsSymbol) {
  const chain::Ztk21Struct call(chain::Ztk21Transfer(kTo, 5));
  struct Case {
    const char* name;
    nlohmann::ordered_json coin;
    // In the order the decoder writes them: name, service id, gateway. An empty gateway address
    // and a missing one both count as unsupported.
    std::vector<Field> fields;  // before the standard
    std::optional<std::string> symbol;
  };
  const Case cases[] = {
      {"gateway",
       {{"currencyId", "000000000123"},
        {"name", "*T*"},
        {"bgw_url", "https://gw"},
        {"dapp_symbol", "TTK"}},
       {{Name::CoinName, Field::Text{"*T*"}},
        {Name::ServiceId, Field::Text{"000000000123"}},
        {Name::Gateway, Field::Support{true}}},
       "TTK"},
      {"empty gateway",
       {{"currencyId", "000000000123"}, {"name", "T"}, {"bgw_url", ""}},
       {{Name::CoinName, Field::Text{"T"}},
        {Name::ServiceId, Field::Text{"000000000123"}},
        {Name::Gateway, Field::Support{false}}},
       // A coin without a symbol still writes its (empty) symbol.
       ""},
      {"nothing but an id",
       {{"currencyId", "000000000124"}},
       {{Name::CoinName, Field::Text{""}},
        {Name::ServiceId, Field::Text{"000000000124"}},
        {Name::Gateway, Field::Support{false}}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedSection section = ZtkCallDecoder::fields(coinOf(c.coin), call);
    // Three coin lines, the standard, then method, receiver and amount of the transfer: 3 + 1 + 3
    // = 7.
    ASSERT_EQ(section.fields.size(), 7u);
    EXPECT_EQ(std::vector<Field>(section.fields.begin(), section.fields.begin() + 3), c.fields);
    // The amount closes the section; its symbol is the only part of the call's own lines that
    // depends on the coin.
    EXPECT_EQ(section.fields.back(), amount("5", c.symbol));
  }
}

}  // namespace
}  // namespace zw::wallet
