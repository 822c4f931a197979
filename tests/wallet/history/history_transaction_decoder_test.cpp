/*
 * Checks how HistoryTransactionDecoder turns explorer records into sections of typed fields for
 * display. The path is the same for the three kinds of record: JSON text is read into a record, a
 * rebuild function makes a transaction from it, and a fields function takes both and returns the
 * sections, a failure if there was one, and the raw input. The Zorvane tests cover field order,
 * types, exact amounts and failures; the last test covers Ether and token transfers, which treat
 * unreadable values more leniently.
 */
#include "wallet/history/history_transaction_decoder.h"

#include <gtest/gtest.h>

#include "common/json_reader.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using Field = DecodedField;
using Name = DecodedField::Name;
using Where = HistoryDecodeError::Where;

// A ZTK20 transfer of 1.5 to 0x0001000000000009ffff, as the chain client
// encodes it.
constexpr const char* kZtk20Transfer = "0xd71401d48a0001000000000009ffff8814d1120d7b160000";

Json recordJson(std::string_view text) { return json::parse<Json>(text); }

// Runs the whole path for a Zorvane record. The fields are made from the record as well as the
// rebuilt transaction, so the same record must go into both calls.
DecodedTransaction zorOf(std::string_view text) {
  const auto record = net::MainTxContent::fromJson(recordJson(text));
  return HistoryTransactionDecoder::zorFields(record,
                                              HistoryTransactionDecoder::rebuildZor(record));
}

// Gives the first field of that name, looking through the sections in order, or null when there is
// none. The pointer leads into the decoded transaction and is good only as long as that lives; a
// temporary passed in the same expression lasts until the comparison is done.
const Field::Value* valueOf(const DecodedTransaction& decoded, Name name) {
  for (const DecodedSection& section : decoded.sections) {
    for (const Field& field : section.fields) {
      if (field.name == name) return &field.value;
    }
  }
  return nullptr;
}

// Keeps the order, so one comparison of the list also finds a missing, extra or misplaced field.
std::vector<Name> namesOf(const DecodedSection& section) {
  std::vector<Name> names;
  for (const Field& field : section.fields) names.push_back(field.name);
  return names;
}

TEST(HistoryTransactionDecoderTest, AZorvaneRecordGivesItsFieldsInOrder) {
  // The record mixes decimal and hexadecimal numbers, has a quote inside a node name, and leaves
  // out "s" to show what an absent text becomes.
  const DecodedTransaction decoded = zorOf(R"({
      "from": "0x0001000000000001aaaa", "to": "0x00000000000000000d3e", "value": "1.5",
      "gas": "21000", "gasPrice": "0x3b9aca00", "nonce": "255", "type": "ZTK",
      "input": ")" + std::string(kZtk20Transfer) +
                                           R"(",
      "workNodes": ["n1", "n\"2"], "v": "0x1b", "r": "0xaa"})");
  ASSERT_EQ(decoded.sections.size(), 1u);
  EXPECT_FALSE(decoded.failure);
  const DecodedSection& section = decoded.sections[0];
  EXPECT_EQ(section.title, DecodedSection::Title::Transaction);
  EXPECT_EQ(namesOf(section),
            (std::vector<Name>{Name::Nonce, Name::From, Name::To, Name::Value, Name::GasLimit,
                               Name::GasPrice, Name::Type, Name::Input, Name::WarrantNodes,
                               Name::Extra, Name::V, Name::R, Name::S}));
  // In the order of the names above. The value is scaled by 10^18, so "1.5" becomes
  // 1500000000000000000, while gas and nonce are not scaled; the gas price 0x3b9aca00 reads as
  // 1000000000. The recipient is marked as a contract because the type is ZTK.
  const std::vector<Field::Value> expected = {
      Field::Quantity{255},
      Field::Address{"0x0001000000000001aaaa"},
      Field::Address{"0x00000000000000000d3e", true},
      Field::Quantity{BigInt("1500000000000000000")},
      Field::Quantity{21000},
      Field::Quantity{1000000000},
      Field::Code{"ZTK", 1},
      Field::Data{chain::hex::decode(std::string(kZtk20Transfer).substr(2))},
      Field::TextList{{"n1", "n\"2"}},
      Field::Data{},
      Field::Text{"0x1b"},
      Field::Text{"0xaa"},
      Field::Text{"0x"},  // absent
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(section.fields[i].value, expected[i]) << i;
  }
}

TEST(HistoryTransactionDecoderTest, TypesSendersAndCalls) {
  struct Case {
    const char* name;
    std::string json;
    // The type's name with its number. An unknown or missing type is shown as NORMAL, 0, not as a
    // failure.
    Field::Code type;
    // An absent sender reads as "0x", and the sender "REWARD-1" is replaced by a fixed account.
    std::string from;
    // Follows the type and not the payload: the transfer that carries a call still has a recipient
    // not marked as a contract.
    bool contract;
    // Follows the payload and not the type, which is why the two flags differ in that same case.
    bool call;
  };
  const Case cases[] = {
      {"token call",
       R"({"type": "ZTK", "input": ")" + std::string(kZtk20Transfer) + "\"}",
       {"ZTK", 1},
       "0x",
       true,
       true},
      {"deposit", R"({"type": "DEPOSIT", "from": "0xab"})", {"DEPOSIT", 2}, "0xab", false, false},
      {"unknown type", R"({"type": "SOMETHING"})", {"NORMAL", 0}, "0x", false, false},
      {"no type", R"({})", {"NORMAL", 0}, "0x", false, false},
      // A payload that is a call, in a transfer: decoded all the same.
      {"call in a transfer",
       R"({"input": ")" + std::string(kZtk20Transfer) + "\"}",
       {"NORMAL", 0},
       "0x",
       false,
       true},
      {"reward", R"({"from": "REWARD-1"})", {"NORMAL", 0}, "0x00010000000000030002", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = net::MainTxContent::fromJson(recordJson(c.json));
    const ZorHistoryTransaction rebuilt = HistoryTransactionDecoder::rebuildZor(record);
    EXPECT_EQ(rebuilt.call != nullptr, c.call);
    const DecodedTransaction decoded = HistoryTransactionDecoder::zorFields(record, rebuilt);
    EXPECT_FALSE(decoded.failure);
    // Wrapped in Field::Value so that the comparison covers the kind of the value as well as its
    // content.
    EXPECT_EQ(*valueOf(decoded, Name::Type), Field::Value(c.type));
    EXPECT_EQ(*valueOf(decoded, Name::From), Field::Value(Field::Address{c.from}));
    EXPECT_EQ(std::get<Field::Address>(*valueOf(decoded, Name::To)).contract, c.contract);
  }
}

TEST(HistoryTransactionDecoderTest, ZorvaneValuesAreExactToTheLastUnit) {
  // The text of the value and the units expected from it, one unit being 10^-18. Half a unit
  // rounds up to 1 and 0.4999 of a unit down to 0. The case with 27 significant digits would not
  // survive a double, which holds about 17.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},
      {"0.000000000000000001", "1"},
      // Past the 18th digit: half away from zero.
      {"0.0000000000000000005", "1"},
      {"0.0000000000000000004999", "0"},
      {"1e-18", "1"},
      {"123456789.123456789123456789", "123456789123456789123456789"},
      // The widest value the chain carries, 2^256 - 1 units.
      {"115792089237316195423570985008687907853269984665640564039457.584007913129639935",
       "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
  };
  for (const auto& [value, units] : cases) {
    SCOPED_TRACE(value);
    const DecodedTransaction decoded = zorOf(std::string(R"({"value": ")") + value + "\"}");
    // The message is read only when the check fails, and then the failure is there to be read.
    ASSERT_FALSE(decoded.failure) << decoded.failure->what();
    EXPECT_EQ(*valueOf(decoded, Name::Value), Field::Value(Field::Quantity{BigInt(units)}));
  }
}

TEST(HistoryTransactionDecoderTest, WhatDoesNotReadIsSaidWithWhereAndTheRawInput) {
  struct Case {
    const char* name;
    std::string json;
    // Numbers when a numeric field does not read, Input when the payload is not hexadecimal, Call
    // when it is but cannot be decoded as a call.
    Where where;
    // A bad number leaves no transaction to show, so the sections are empty. With a bad input or
    // call the other fields are still good and are kept.
    bool section;     // the transaction's own fields are still there
    // The input text as the record has it, or "0x" when it has none. It is given for a bad number
    // too, as in the first case, where the fault is in the value.
    std::string raw;  // what the screen shows in place of the call
  };
  const Case cases[] = {
      {"value not a number", R"({"value": "1.5 ZOR", "input": "0x01"})", Where::Numbers, false,
       "0x01"},
      {"nonce not a number", R"({"nonce": "seven"})", Where::Numbers, false, "0x"},
      {"gas not a number", R"({"gas": "0x"})", Where::Numbers, false, "0x"},
      {"gas price negative hex", R"({"gasPrice": "0xzz"})", Where::Numbers, false, "0x"},
      {"input not hexadecimal", R"({"input": "transfer"})", Where::Input, true, "transfer"},
      // An odd count of digits reads as a number: a call that does not decode.
      {"input of an odd length", R"({"input": "0xabc"})", Where::Call, true, "0xabc"},
      {"unknown standard", R"({"input": "0xc36301c0"})", Where::Call, true, "0xc36301c0"},
      {"truncated call", R"({"input": "0xd71401d48a00010000"})", Where::Call, true,
       "0xd71401d48a00010000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedTransaction decoded = zorOf(c.json);
    // Stops the test here, as the checks below read the failure.
    ASSERT_TRUE(decoded.failure);
    EXPECT_EQ(decoded.failure->where(), c.where);
    EXPECT_EQ(decoded.failure->kind(), WalletError::Kind::HistoryUndecodable);
    EXPECT_EQ(decoded.sections.empty(), !c.section);
    EXPECT_EQ(decoded.raw, c.raw);
  }
  // A call that does not decode keeps the input's bytes; one that is not
  // hexadecimal has none.
  EXPECT_EQ(*valueOf(zorOf(R"({"input": "0xc36301c0"})"), Name::Input),
            Field::Value(Field::Data{{0xc3, 0x63, 0x01, 0xc0}}));
  EXPECT_EQ(*valueOf(zorOf(R"({"input": "transfer"})"), Name::Input), Field::Value(Field::Data{}));
  // The message quotes the offending text, so the reader sees what was in the record.
  EXPECT_EQ(std::string(zorOf(R"({"input": "transfer"})").failure->what()),
            "input is not hexadecimal: \"transfer\"");
}

TEST(HistoryTransactionDecoderTest, EtherAndTokenTransfers) {
  // The nonce is hexadecimal and the gas fields decimal, and both forms must read: "0x10" gives
  // 16. The input has an upper-case digit, which decodes to the same byte.
  const Json ether = recordJson(R"({"nonce": "0x10", "gasPrice": "2000000000", "gas": "21000",
      "to": "0xbb", "value": "1000000000000000001", "from": "0xaa", "input": "0xA9059c"})");
  const auto etherRecord = net::etherscan::Result::fromJson(ether);
  const DecodedTransaction eth = HistoryTransactionDecoder::ethFields(
      etherRecord, HistoryTransactionDecoder::rebuildEth(etherRecord));
  ASSERT_EQ(eth.sections.size(), 1u);
  // Three bytes that make up no full call are no failure here: the input is shown as plain data,
  // whereas a Zorvane payload that does not decode is reported as Where::Call.
  EXPECT_FALSE(eth.failure);
  const std::vector<Field> expected = {
      {Name::Nonce, Field::Quantity{16}},
      {Name::From, Field::Address{"0xaa"}},
      {Name::To, Field::Address{"0xbb"}},
      // Ether values count in the smallest unit already: nothing is scaled.
      {Name::Value, Field::Quantity{BigInt("1000000000000000001")}},
      {Name::GasLimit, Field::Quantity{21000}},
      {Name::GasPrice, Field::Quantity{2000000000}},
      {Name::Input, Field::Data{{0xa9, 0x05, 0x9c}}}};
  EXPECT_EQ(eth.sections[0].fields, expected);

  // A token transfer: the same section, then the token as the explorer
  // names it; the decimals text is "0" when absent. An input that is no
  // hexadecimal leaves the data empty and says so.
  const Json token = recordJson(R"({"from": "0xaa", "to": "0xbb", "value": "oops",
      "input": "deprecated", "tokenName": "*Bold* _T_", "tokenSymbol": "TKN"})");
  const auto tokenRecord = net::ercscan::Result::fromJson(token);
  const DecodedTransaction erc = HistoryTransactionDecoder::ercFields(
      tokenRecord, HistoryTransactionDecoder::rebuildErc(tokenRecord));
  ASSERT_EQ(erc.sections.size(), 2u);
  // Unlike in a Zorvane record, a value that does not read becomes 0 and the sections stay.
  EXPECT_EQ(*valueOf(erc, Name::Value), Field::Value(Field::Quantity{0}));
  EXPECT_EQ(*valueOf(erc, Name::Input), Field::Value(Field::Data{}));
  // The name's asterisks and underscores must come through unchanged, as plain text.
  EXPECT_EQ(erc.sections[1], (DecodedSection{DecodedSection::Title::Erc,
                                             {{Name::TokenName, Field::Text{"*Bold* _T_"}},
                                              {Name::TokenSymbol, Field::Text{"TKN"}},
                                              {Name::TokenDecimals, Field::Text{"0"}}}}));
  ASSERT_TRUE(erc.failure);
  // The failure reported is the one of the input; the unreadable value above does not show up as
  // Where::Numbers.
  EXPECT_EQ(erc.failure->where(), Where::Input);
  EXPECT_EQ(erc.raw, "deprecated");
}

}  // namespace
}  // namespace zw::wallet
