#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

// What AddressBookData::copyWith changes; a field left empty keeps the
// row's value (so copyWith never sets a field to null).
struct AddressBookChanges {
  std::optional<std::string> name;
  std::optional<int64_t> useCount;
  std::optional<DateTime> updateDt;
  std::optional<int64_t> favorite;
  std::optional<std::string> body;
};

// One recipient address used with one coin. netCcyId's first two digits
// name the chain ("00" zorvane, "01" Ethereum, "02" Bitcoin).
struct AddressBookData : RowBase<AddressBookData> {
  std::string netCcyId;
  std::string recipient;
  std::string name;
  std::optional<int64_t> useCount;
  DateTime updateDt;
  std::optional<int64_t> favorite;
  std::string body;

  AddressBookData() = default;
  AddressBookData(std::string netCcyId, std::string recipient, std::string name,
                  std::optional<int64_t> useCount, DateTime updateDt,
                  std::optional<int64_t> favorite, std::string body)
      : netCcyId(std::move(netCcyId)),
        recipient(std::move(recipient)),
        name(std::move(name)),
        useCount(useCount),
        updateDt(updateDt),
        favorite(favorite),
        body(std::move(body)) {}

  // A copy with the given changes; the primary key is always kept.
  AddressBookData copyWith(const AddressBookChanges& changes) const;

  static constexpr const char* kRowClass = "AddressBookData";
  static constexpr const char* kTableName = "address_book";
  static std::vector<std::string> tableConstraints() {
    return {"PRIMARY KEY(net_ccy_id, recipient)"};
  }
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"net_ccy_id", "netCcyId", &AddressBookData::netCcyId, "NOT NULL"},
        Field{"recipient", "recipient", &AddressBookData::recipient, "NOT NULL"},
        Field{"name", "name", &AddressBookData::name, "NOT NULL DEFAULT ''"},
        Field{"use_count", "useCount", &AddressBookData::useCount, "DEFAULT 0"},
        Field{"update_dt", "updateDt", &AddressBookData::updateDt, "NOT NULL"},
        Field{"favorite", "favorite", &AddressBookData::favorite, "DEFAULT 0"},
        Field{"body", "body", &AddressBookData::body, "NOT NULL"});
  }
  bool operator==(const AddressBookData&) const = default;
};

}  // namespace zw::db
