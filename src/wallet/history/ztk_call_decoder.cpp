/*
 * Lays out a decoded token-contract call as one section of typed fields. The coin's own fields
 * come first when the coin is known, then the standard and method, then the operands. Operands are
 * picked by position, so the indexes in each branch must match the parameter order of the methods
 * its test accepts.
 */
#include "wallet/history/ztk_call_decoder.h"

#include <string>

#include "chain_client/ztk/ztk_calls.h"

namespace zw::wallet {
namespace {

using Field = DecodedField;

// Travels with the unscaled integer instead of being applied here: 2500000000000000000 stands for
// 2.5 tokens.
constexpr unsigned kTokenDecimals = 18;

// A parameter the method table promises; empty when the call lacks it or
// holds a list in its place.
chain::Bytes parameter(const chain::ZtkMethod& method, size_t index) {
  const auto& params = method.getParams();
  // The bounds test must come first. With two parameters, index 2 fails it and gives empty bytes
  // rather than reading past the end.
  return index < params.size() && params[index].isBytes() ? params[index].bytes() : chain::Bytes{};
}

Field address(Field::Name name, const chain::Bytes& bytes) {
  return {name, Field::Address{"0x" + chain::hex::encode(bytes)}};
}

Field amount(const std::optional<data::CoinServiceInfo>& coin, const chain::Bytes& bytes) {
  Field::Amount value{chain::HexToBigInt::bigInt(bytes), kTokenDecimals, std::nullopt};
  // No coin leaves the symbol absent, while a known coin without a symbol gives an empty one.
  if (coin) value.symbol = coin->dappSymbol.value_or("");
  return {Field::Name::Value, std::move(value)};
}

}  // namespace

DecodedSection ZtkCallDecoder::fields(const std::optional<data::CoinServiceInfo>& tokenCoin,
                                      const chain::ZtkStruct& call) {
  const chain::ZtkMethod& method = call.method();
  const chain::ZtkMethodInfo& info = method.info();
  DecodedSection section{DecodedSection::Title::Ztk, {}};
  std::vector<Field>& out = section.fields;
  if (tokenCoin) {
    out.push_back({Field::Name::CoinName, Field::Text{tokenCoin->name.value_or("")}});
    out.push_back({Field::Name::ServiceId, Field::Text{tokenCoin->currencyId.value_or("")}});
    out.push_back(
        {Field::Name::Gateway, Field::Support{tokenCoin->bgwUrl && !tokenCoin->bgwUrl->empty()}});
  }
  // The number serves twice: 20 gives the text "ZTK20" and the code 20.
  const auto standard = static_cast<unsigned>(info.standard);
  out.push_back({Field::Name::Standard, Field::Code{"ZTK" + std::to_string(standard), standard}});
  out.push_back({Field::Name::Method, Field::Code{std::string(info.name), info.code}});

  if (chain::isAmountTransfer(info)) {
    out.push_back(address(Field::Name::To, parameter(method, 0)));
    out.push_back(amount(tokenCoin, parameter(method, 1)));
  } else if (chain::isAmountTransferFrom(info)) {
    // One more leading operand than a plain transfer: the holder is at 0, which moves the
    // recipient to 1 and the amount to 2.
    out.push_back(address(Field::Name::Holder, parameter(method, 0)));
    out.push_back(address(Field::Name::To, parameter(method, 1)));
    out.push_back(amount(tokenCoin, parameter(method, 2)));
  } else {
    out.push_back({Field::Name::Parameters, Field::Data{call.encodeParameters()}});
  }
  return section;
}

}  // namespace zw::wallet
