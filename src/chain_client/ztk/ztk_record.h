#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "chain_client/utils/rlp_value.h"
#include "chain_client/ztk/ztk_method_table.h"
#include "chain_client/ztk/ztk_value.h"

namespace zw::chain {

// One record that a method carries as a whole (an item, a coupon, a poll, a
// poll result): its fields in the order of its type's kinds.
class ZtkRecord {
 public:
  // std::invalid_argument when the fields do not match the type's kinds.
  ZtkRecord(ZtkRecordType type, std::vector<ZtkValue> fields);

  const ZtkRecordInfo& info() const { return ztkRecordInfo(type_); }
  ZtkRecordType recordType() const { return type_; }
  const std::vector<ZtkValue>& fields() const { return fields_; }

  // The fields encoded by kind, in order.
  std::vector<Bytes> getParameters() const;
  // getParameters() as one nested list: the form a record has inside a
  // method's parameter list, which decoding reads back.
  RlpValue toParam() const;
  // The RLP encoding of getParameters().
  Bytes encodeRlp() const;

  // Reads a decoded record: a list of at least as many byte strings as the
  // type has fields (extra elements are ignored). ZtkTypeError when it is a
  // byte string or a field is a list, ZtkRangeError when fields are missing;
  // `where` leads the message.
  static ZtkRecord read(ZtkRecordType type, const RlpValue& element, const std::string& where);

  bool operator==(const ZtkRecord&) const = default;

 private:
  ZtkRecordType type_;
  std::vector<ZtkValue> fields_;
};

inline std::ostream& operator<<(std::ostream& out, const ZtkRecord& record) {
  out << record.info().className << "(";
  for (size_t i = 0; i < record.fields().size(); ++i) out << (i ? ", " : "") << record.fields()[i];
  return out << ")";
}

// A record of one fixed type, built from its fields in order with the kinds
// checked when compiling.
template <ZtkRecordType Type>
class ZtkTypedRecord : public ZtkRecord {
 public:
  static constexpr const ZtkRecordInfo& kInfo = ztkRecordInfo(Type);

  template <class... Args>
    requires(ztk_detail::argsFit<Args...>(kInfo.kinds))
  explicit ZtkTypedRecord(Args&&... fields)
      : ZtkRecord(Type, ztk_detail::makeValues(kInfo.kinds, std::forward<Args>(fields)...)) {}

  // A record of this type that came from elsewhere (a decoded method).
  explicit ZtkTypedRecord(const ZtkRecord& record) : ZtkRecord(checked(record)) {}

  // Items and coupons name their first text and their number.
  const std::string& type() const
    requires(Type == ZtkRecordType::Item30 || Type == ZtkRecordType::Coupon40)
  {
    return fields()[0].asText();
  }
  const BigInt& value() const
    requires(Type == ZtkRecordType::Item30 || Type == ZtkRecordType::Coupon40)
  {
    return fields()[2].asNumber();
  }

 private:
  static const ZtkRecord& checked(const ZtkRecord& record) {
    if (record.recordType() != Type) {
      throw std::invalid_argument("a " + std::string(record.info().className) + " is not a " +
                                  std::string(kInfo.className));
    }
    return record;
  }
};

using Ztk30Item = ZtkTypedRecord<ZtkRecordType::Item30>;
using Ztk40Coupon = ZtkTypedRecord<ZtkRecordType::Coupon40>;
using Ztk51Poll = ZtkTypedRecord<ZtkRecordType::Poll51>;
using Ztk51Result = ZtkTypedRecord<ZtkRecordType::Result51>;

}  // namespace zw::chain
