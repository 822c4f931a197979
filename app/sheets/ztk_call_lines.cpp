/*
 * Turns a decoded token-contract call into labelled lines of rich text. The coin's lines come
 * first when there is a coin, then the standard and the method, then either the addresses and
 * amount of a known transfer or the encoded parameters. Fixed labels go in as markup, while values
 * from the coin or the call go in as plain text.
 */
#include "sheets/ztk_call_lines.h"

#include <algorithm>
#include <string>

#include "chain_client/ztk/ztk_calls.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"

namespace zw::sheets {
namespace {

// An amount of 1500000000000000000 therefore counts as 1.5.
constexpr unsigned kTokenDecimals = 18;

// The transfers that show who sent what to whom. Their parameters are the
// method table's "AN" (recipient, amount) and "AAN" (holder, recipient,
// amount).
constexpr const chain::ZtkMethodInfo* kTransfers[] = {
    &chain::Ztk20Transfer::kInfo, &chain::Ztk21Transfer::kInfo, &chain::Ztk22Transfer::kInfo};
constexpr const chain::ZtkMethodInfo* kTransfersFrom[] = {&chain::Ztk20TransferFrom::kInfo,
                                                          &chain::Ztk21TransferFrom::kInfo,
                                                          &chain::Ztk22TransferFrom::kInfo};

// Compares addresses, not contents: a copy of a method's info would match nothing and its call
// would be written as a raw payload.
template <size_t N>
bool isOneOf(const chain::ZtkMethodInfo& info, const chain::ZtkMethodInfo* const (&set)[N]) {
  return std::find(std::begin(set), std::end(set), &info) != std::end(set);
}

// An index past the end, or a parameter that is not bytes, gives empty bytes, so a call with fewer
// parameters than its method expects is not read out of range.
chain::Bytes parameter(const chain::ZtkMethod& method, size_t index) {
  const auto& params = method.getParams();
  return index < params.size() && params[index].isBytes() ? params[index].bytes() : chain::Bytes{};
}

// The label brings the "0x" itself; only the digits are added here.
void addressLine(RichText& lines, std::string_view label, const chain::Bytes& address) {
  lines.newLine().markup(label).plain(chain::hex::encode(address));
}

void valueLine(RichText& lines, const std::optional<data::CoinServiceInfo>& coin,
               const chain::Bytes& amount) {
  QString text = frame::DecimalPattern::current(3).formatUnits(chain::HexToBigInt::bigInt(amount),
                                                               kTokenDecimals);
  if (coin) text += QLatin1Char(' ') + QString::fromStdString(coin->dappSymbol.value_or(""));
  lines.newLine().markup("*Value* : ").plain(text);
}

}  // namespace

RichText ZtkCallLines::write(const std::optional<data::CoinServiceInfo>& tokenCoin,
                             const chain::ZtkStruct& call) {
  const chain::ZtkMethod& method = call.method();
  const chain::ZtkMethodInfo& info = method.info();
  RichText lines;
  lines.newLine().markup("*[_ZTK Information_]*");
  if (tokenCoin) {
    lines.newLine().markup("*Name* : ").plain(tokenCoin->name.value_or(""));
    lines.newLine().markup("*Service ID* : ").plain(tokenCoin->currencyId.value_or(""));
    // A missing address and an empty one both count as not supported.
    const bool gateway = tokenCoin->bgwUrl && !tokenCoin->bgwUrl->empty();
    lines.newLine()
        .markup("*Blockchain Gateway* : ")
        .markup(gateway ? "*{color:blue}" : "*{color:red}")
        .plain(gateway ? frame::tr_("supported") : frame::tr_("not_supported"))
        .markup("*");
  }
  // The same number is written in decimal and in hexadecimal: 20 is followed by its hexadecimal
  // form, 14.
  const auto standard = static_cast<unsigned>(info.standard);
  lines.newLine()
      .markup("*ZTK* : *ZTK")
      .plain(std::to_string(standard))
      .markup("* (0x")
      .plain(chain::BigIntExtension::toHexString(standard))
      .markup(")");
  // A copy, as the method table's own name must keep its underscores.
  std::string name(info.name);
  std::replace(name.begin(), name.end(), '_', ' ');
  lines.newLine()
      .markup("*Method *: *")
      .plain(name)
      .markup("* (0x")
      .plain(chain::BigIntExtension::toHexString(info.code))
      .markup(")");

  // The indexes below rest on the parameter order noted at the two lists, so a method may join a
  // list only if its parameters come in that order.
  if (isOneOf(info, kTransfers)) {
    addressLine(lines, "*To* : 0x", parameter(method, 0));
    valueLine(lines, tokenCoin, parameter(method, 1));
  } else if (isOneOf(info, kTransfersFrom)) {
    addressLine(lines, "*Holder* : 0x", parameter(method, 0));
    addressLine(lines, "*To* : 0x", parameter(method, 1));
    valueLine(lines, tokenCoin, parameter(method, 2));
  } else {
    // Needs no knowledge of the parameters' meaning, so a method in neither list still shows what
    // it carries.
    lines.newLine().markup("Parameters : 0x").plain(chain::hex::encode(call.encodeParameters()));
  }
  return lines;
}

}  // namespace zw::sheets
