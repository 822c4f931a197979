/*
 * Builds the log text of an encoder item by visiting its variant, with lists calling back into
 * textForm for each element. The result is for reading only, since different items can give the
 * same text.
 */
#include "chain_client/utils/rlp_item.h"

namespace zw::chain {

std::string RlpItem::textForm() const {
  struct Visitor {
    std::string operator()(const Null&) const { return "null"; }
    // The brackets match those of a list: the byte 01 and a list holding the text "01" both read
    // "[01]".
    std::string operator()(const Bytes& b) const {
      std::string out = "[";
      out += hex::encode(b);
      out += ']';
      return out;
    }
    std::string operator()(const List& l) const {
      std::string out = "[";
      for (size_t i = 0; i < l.size(); ++i) {
        if (i > 0) out += ", ";
        out += l[i].textForm();
      }
      out += ']';
      return out;
    }
    // Decimal here but hexadecimal for BigInt, so the same number reads differently by its kind.
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(const BigInt& v) const { return "0x" + BigIntExtension::toHexString(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Unsupported& u) const { return u.textForm; }
  };
  return std::visit(Visitor{}, value_);
}

}  // namespace zw::chain
