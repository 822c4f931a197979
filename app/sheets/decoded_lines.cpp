/*
 * Turns decoded sections into a RichText, line by line. The write overload for a whole transaction
 * calls the one for sections, which writes a title and then passes each field to writeField; that
 * adds the label and formats the value by its type. Styling signs and fixed text go through
 * markup(), while text taken from the record goes through plain(), so that an asterisk or brace in
 * a record is not read as styling. New code has to keep that split.
 */
#include "sheets/decoded_lines.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"

namespace zw::sheets {
namespace {

using Field = wallet::DecodedField;
using Name = Field::Name;

// Applies to Amount fields only; Quantity values are written in hexadecimal and use no decimal
// pattern.
constexpr int kCallAmountDigits = 3;

// The asterisks make the title bold and the underscores underline it.
std::string_view titleOf(wallet::DecodedSection::Title title) {
  switch (title) {
    case wallet::DecodedSection::Title::Transaction:
      return "*[_Transaction Information_]*";
    case wallet::DecodedSection::Title::Erc:
      return "*[_ERC Information_]*";
    case wallet::DecodedSection::Title::Ztk:
      return "*[_ZTK Information_]*";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new title is not handled.
  return "";
}

// The label in front of a field's value, with its own spacing.
std::string_view labelOf(Name name) {
  switch (name) {
    case Name::Nonce:
      return "*Nonce* : ";
    case Name::From:
      return "*From* : ";
    case Name::To:
      return "*To* : ";
    case Name::Value:
      return "*Value* : ";
    case Name::GasLimit:
      return "*GasLimit* : ";
    case Name::GasPrice:
      return "*GasPrice* : ";
    case Name::Type:
      return "*Type* : ";
    case Name::Input:
      return "*Input* : ";
    case Name::WarrantNodes:
      return "*WarrantNodes* : ";
    case Name::Extra:
      return "*Extra* : ";
    case Name::V:
      return "*V* : ";
    case Name::R:
      return "*R* : ";
    case Name::S:
      return "*S* : ";
    case Name::TokenName:
      return "*Name* : ";
    case Name::TokenSymbol:
      return "*Symbol* : ";
    case Name::TokenDecimals:
      return "*Decimal* : ";
    case Name::CoinName:
      return "*Name* : ";
    case Name::ServiceId:
      return "*Service ID* : ";
    case Name::Gateway:
      return "*Blockchain Gateway* : ";
    case Name::Standard:
      return "*ZTK* : ";
    case Name::Method:
      return "*Method *: ";
    case Name::Holder:
      return "*Holder* : ";
    case Name::Parameters:
      return "Parameters : ";
  }
  return "";
}

// Gives the digits for callers that write the "0x" in front themselves.
std::string hexOf(const chain::BigInt& value) { return chain::BigIntExtension::toHexString(value); }

// A JSON array of the items, each one underlined.
void writeList(RichText& line, const std::vector<std::string>& items) {
  line.markup("[");
  for (size_t i = 0; i < items.size(); ++i) {
    // JSON escaping keeps quotes and control characters inside an item from breaking the list.
    // Non-ASCII text stays readable, and the replace handler puts a substitute for invalid UTF-8
    // where dump would otherwise throw.
    const std::string quoted =
        nlohmann::json(items[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The quotes that dump added are cut off and written as markup instead, so that they stay
    // outside the underline. The items a and b give ["_a_","_b_"], and an empty list gives [].
    line.markup(i == 0 ? "\"_" : "\",\"_")
        .plain(std::string_view(quoted).substr(1, quoted.size() - 2))
        .markup("_");
  }
  line.markup(items.empty() ? "]" : "\"]");
}

// A named number: the transaction type's in decimal, a standard's and a
// method's in hexadecimal; a method's name with blanks for underscores.
void writeCode(RichText& line, Name name, const Field::Code& code) {
  std::string text = code.name;
  // Only method names are changed: "token_transfer" would read "token transfer", while type and
  // standard names keep their underscores.
  if (name == Name::Method) std::replace(text.begin(), text.end(), '_', ' ');
  line.markup("*").plain(text).markup("* (");
  if (name == Name::Type) {
    line.plain(code.number.str());
  } else {
    line.markup("0x").plain(hexOf(code.number));
  }
  line.markup(")");
}

void writeField(RichText& line, const Field& field) {
  line.markup(labelOf(field.name));
  // The value's type decides the format; the name picks the label and, for a Code, the number
  // base. The chain has no final else, so a new alternative of the variant would compile and show
  // its label with nothing after it.
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, Field::Quantity>) {
          line.markup("0x").plain(hexOf(value.value));
        } else if constexpr (std::is_same_v<T, Field::Address>) {
          line.plain(value.text).markup(value.contract ? " (*ZTK*)" : "");
        } else if constexpr (std::is_same_v<T, Field::Text>) {
          line.plain(value.text);
        } else if constexpr (std::is_same_v<T, Field::Data>) {
          // Empty data shows as a bare "0x".
          line.markup("0x").plain(chain::hex::encode(value.bytes));
        } else if constexpr (std::is_same_v<T, Field::Amount>) {
          QString text = frame::DecimalPattern::current(kCallAmountDigits)
                             .formatUnits(value.units, value.decimals);
          // The symbol is optional; without one the number stands alone, with no trailing blank.
          if (value.symbol) text += QLatin1Char(' ') + QString::fromStdString(*value.symbol);
          line.plain(text);
        } else if constexpr (std::is_same_v<T, Field::Code>) {
          writeCode(line, field.name, value);
        } else if constexpr (std::is_same_v<T, Field::TextList>) {
          writeList(line, value.items);
        } else if constexpr (std::is_same_v<T, Field::Support>) {
          line.markup(value.supported ? "*{color:blue}" : "*{color:red}")
              .plain(value.supported ? frame::tr_("supported") : frame::tr_("not_supported"))
              .markup("*");
        }
      },
      field.value);
}

}  // namespace

RichText DecodedLines::write(const std::vector<wallet::DecodedSection>& sections) {
  RichText lines;
  for (size_t i = 0; i < sections.size(); ++i) {
    // This call leaves the empty line between sections, and the next newLine starts the title's
    // line.
    if (i > 0) lines.newLine();
    lines.newLine().markup(titleOf(sections[i].title));
    for (const Field& field : sections[i].fields) writeField(lines.newLine(), field);
  }
  return lines;
}

RichText DecodedLines::write(const wallet::DecodedTransaction& decoded) {
  RichText lines = write(decoded.sections);
  if (decoded.failure) {
    // Sections that did decode stay above the notice. The separating line is added only below
    // them, so a record with no sections does not start with an empty line.
    if (!lines.empty()) lines.newLine();
    lines.appendLines(undecodableLines(decoded.raw));
  }
  return lines;
}

RichText DecodedLines::undecodableLines(const std::string& raw) {
  RichText lines;
  lines.newLine()
      .markup("*{color:red}")
      .plain(frame::tr_("history_detail_cannot_decode"))
      .markup("*");
  // The raw text goes in as plain, so signs in it that look like styling show literally.
  lines.newLine().markup("*Raw* : ").plain(raw);
  return lines;
}

}  // namespace zw::sheets
