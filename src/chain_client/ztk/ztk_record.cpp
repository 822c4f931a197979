/*
 * Holds a record's typed fields and converts them to and from a nested list, with the kinds string
 * of the record table fixing their number and order. Both output forms go through getParameters,
 * so they carry the same bytes in the same order. read takes the opposite path and ends in the
 * constructor, which checks the kinds again.
 */
#include "chain_client/ztk/ztk_record.h"

#include <stdexcept>

#include "chain_client/utils/rlp.h"
#include "chain_client/ztk/ztk_error.h"

namespace zw::chain {

ZtkRecord::ZtkRecord(ZtkRecordType type, std::vector<ZtkValue> fields)
    : type_(type), fields_(std::move(fields)) {
  const std::string_view kinds = info().kinds;
  bool fits = fields_.size() == kinds.size();
  // The loop is skipped when the counts differ, so fields_[i] stays in range.
  for (size_t i = 0; fits && i < kinds.size(); ++i) {
    fits = fields_[i].kind() == static_cast<ZtkKind>(kinds[i]);
  }
  if (!fits) {
    throw std::invalid_argument(std::string(info().className) + " takes the fields " +
                                std::string(kinds));
  }
}

std::vector<Bytes> ZtkRecord::getParameters() const {
  std::vector<Bytes> out;
  out.reserve(fields_.size());
  for (const auto& field : fields_) out.push_back(field.encode());
  return out;
}

RlpValue ZtkRecord::toParam() const {
  RlpValue::List list;
  list.reserve(fields_.size());
  for (auto& bytes : getParameters()) list.emplace_back(std::move(bytes));
  return RlpValue(std::move(list));
}

Bytes ZtkRecord::encodeRlp() const {
  RlpItem::List items;
  for (auto& bytes : getParameters()) items.emplace_back(std::move(bytes));
  // The qualified name is needed: a plain encodeRlp would find this member function, which takes
  // no arguments.
  return zw::chain::encodeRlp(items);
}

ZtkRecord ZtkRecord::read(ZtkRecordType type, const RlpValue& element, const std::string& where) {
  const ZtkRecordInfo& info = ztkRecordInfo(type);
  if (!element.isList()) {
    throw ZtkTypeError(where + ": a " + std::string(info.className) +
                       " must be a nested list, not a byte string");
  }
  const RlpValue::List& list = element.list();
  // Must precede the loop, which indexes by kind. A Ztk30Item needs six fields: five throw, while
  // a seventh is ignored without its shape being checked.
  if (list.size() < info.kinds.size()) {
    throw ZtkRangeError(where + ": a " + std::string(info.className) + " needs " +
                        std::to_string(info.kinds.size()) + " fields, it has " +
                        std::to_string(list.size()));
  }
  std::vector<ZtkValue> fields;
  fields.reserve(info.kinds.size());
  for (size_t i = 0; i < info.kinds.size(); ++i) {
    if (!list[i].isBytes()) {
      throw ZtkTypeError(where + ": field " + std::to_string(i) + " of a " +
                         std::string(info.className) + " is a list, not a byte string");
    }
    fields.push_back(ZtkValue::decode(static_cast<ZtkKind>(info.kinds[i]), list[i].bytes()));
  }
  return ZtkRecord(type, std::move(fields));
}

}  // namespace zw::chain
