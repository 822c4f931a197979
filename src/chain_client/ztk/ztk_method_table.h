#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace zw::chain {

// The seven token-contract standards; the value is the standard number that
// leads every payload.
enum class ZtkStandard : uint8_t {
  Ztk20 = 20,
  Ztk21 = 21,
  Ztk22 = 22,
  Ztk30 = 30,
  Ztk40 = 40,
  Ztk50 = 50,
  Ztk51 = 51,
};

// How one parameter travels as bytes.
enum class ZtkKind : char {
  Address = 'A',  // "0x" text <-> the digits as bytes
  Number = 'N',   // non-negative big integer <-> minimal big-endian bytes
  Text = 'S',     // text <-> one byte per UTF-16 code unit
  YesNo = 'B',    // true <-> 01, false <-> empty
  Record = 'R',   // a record <-> a nested list of its fields
};

// The record types that travel as nested lists (and the poll result, which a
// method carries as plain numbers).
enum class ZtkRecordType : uint8_t { Item30, Coupon40, Poll51, Result51 };

struct ZtkRecordInfo {
  ZtkRecordType type;
  std::string_view className;
  std::string_view kinds;  // one ZtkKind letter per field, in field order
};

inline constexpr ZtkRecordInfo kZtkRecordInfos[] = {
    {ZtkRecordType::Item30, "Ztk30Item", "SSNSSS"},
    {ZtkRecordType::Coupon40, "Ztk40Coupon", "SSNSSS"},
    {ZtkRecordType::Poll51, "Ztk51Poll", "NNSSANNANNNNN"},
    {ZtkRecordType::Result51, "Ztk51Result", "NNNNNNN"},
};

constexpr const ZtkRecordInfo& ztkRecordInfo(ZtkRecordType type) {
  return kZtkRecordInfos[static_cast<size_t>(type)];
}

// What sets one standard apart from the others as a whole.
struct ZtkStandardInfo {
  ZtkStandard standard;
  std::string_view typeText;    // "0x14": the standard number as two hex digits
  std::string_view familyName;  // named by the error for an unknown method code
  // ZTK20/21/22/50 turn every decoded parameter into a byte string before
  // reading; the others read the decoded list as it is (it may hold records).
  bool paramsAsBytes;
  size_t methodCount;  // codes run from 0 to methodCount - 1
};

inline constexpr ZtkStandardInfo kZtkStandardInfos[] = {
    {ZtkStandard::Ztk20, "0x14", "ztk20method", true, 10},
    {ZtkStandard::Ztk21, "0x15", "ztk21method", true, 17},
    {ZtkStandard::Ztk22, "0x16", "ztk22method", true, 9},
    {ZtkStandard::Ztk30, "0x1e", "ztk30method", false, 8},
    {ZtkStandard::Ztk40, "0x28", "ztk40method", false, 9},
    {ZtkStandard::Ztk50, "0x32", "ztk50method", true, 3},
    {ZtkStandard::Ztk51, "0x33", "ztk51method", false, 6},
};

constexpr const ZtkStandardInfo& ztkStandardInfo(ZtkStandard standard) {
  for (const auto& s : kZtkStandardInfos) {
    if (s.standard == standard) return s;
  }
  // Unreachable for the enumerators; a constant expression fails here.
  throw "unknown ZtkStandard";
}

// One row per method of every standard.
struct ZtkMethodInfo {
  ZtkStandard standard;
  uint8_t code;
  std::string_view name;       // the method's name on the wire and in JSON
  std::string_view className;  // the C++ type that stands for it
  // One ZtkKind letter per parameter. For a list method: the kind of every
  // element of its variable-length list ("A" or "R").
  std::string_view kinds;
  uint32_t methodGas;
  uint32_t defaultGas;
  // The parameters are addresses or records in any number; the payload term
  // of the gas estimate is then multiplied by their count.
  bool list;
  ZtkRecordType record;  // the records' type; meaningful when kinds is "R"
};

// Default gas: CREATE of ZTK20/21/22/30/40, every other method of those
// standards, and every method of ZTK50/51.
inline constexpr uint32_t kZtkDefaultGasCreate = 8'000'000;
inline constexpr uint32_t kZtkDefaultGasCall = 49'000;
inline constexpr uint32_t kZtkDefaultGasNone = 0;

// standard, code, name, class, kinds, method gas, default gas, list, record
inline constexpr ZtkMethodInfo kZtkMethodInfos[] = {
#define ZTK_ROW(std, code, name, cls, kinds, gas, dflt, list, rec) \
  { ZtkStandard::std, code, name, cls, kinds, gas, kZtkDefaultGas##dflt, list, ZtkRecordType::rec }
    // clang-format off
    ZTK_ROW(Ztk20, 0x00, "CREATE",               "Ztk20Create",             "SSNA",  49'000, Create, false, Item30),
    ZTK_ROW(Ztk20, 0x01, "TRANSFER",             "Ztk20Transfer",           "AN",     7'000, Call,   false, Item30),
    ZTK_ROW(Ztk20, 0x02, "TRANSFER_FROM",        "Ztk20TransferFrom",       "AAN",    9'000, Call,   false, Item30),
    ZTK_ROW(Ztk20, 0x03, "APPROVE",              "Ztk20Approve",            "AN",     7'000, Call,   false, Item30),
    ZTK_ROW(Ztk20, 0x04, "DECREASE_APPROVE",     "Ztk20DecreaseApprove",    "AN",     7'000, Call,   false, Item30),
    ZTK_ROW(Ztk20, 0x05, "MINT",                 "Ztk20Mint",               "AN",     7'000, Call,   false, Item30),
    ZTK_ROW(Ztk20, 0x06, "BURN",                 "Ztk20Burn",               "AN",     7'000, Call,   false, Item30),
    ZTK_ROW(Ztk20, 0x07, "PAUSE",                "Ztk20Pause",              "",       4'000, Call,   false, Item30),
    ZTK_ROW(Ztk20, 0x08, "UNPAUSE",              "Ztk20UnPause",            "",       4'000, Call,   false, Item30),
    ZTK_ROW(Ztk20, 0x09, "TRANSFER_OWNER",       "Ztk20TransferOwner",      "A",      4'000, Call,   false, Item30),

    ZTK_ROW(Ztk21, 0x00, "CREATE",               "Ztk21Create",             "SSNNA", 50'000, Create, false, Item30),
    ZTK_ROW(Ztk21, 0x01, "TRANSFER",             "Ztk21Transfer",           "AN",     8'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x02, "TRANSFER_FROM",        "Ztk21TransferFrom",       "AAN",   10'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x03, "APPROVE",              "Ztk21Approve",            "AN",     8'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x04, "DECREASE_APPROVE",     "Ztk21DecreaseApprove",    "AN",     8'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x05, "MINT",                 "Ztk21Mint",               "AN",     8'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x06, "BURN",                 "Ztk21Burn",               "AN",     8'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x07, "PAUSE",                "Ztk21Pause",              "",       4'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x08, "UNPAUSE",              "Ztk21UnPause",            "",       4'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x09, "TRANSFER_OWNER",       "Ztk21TransferOwner",      "A",      4'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x0a, "LOCK_TRANSFER",        "Ztk21LockTransfer",       "ANN",    9'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x0b, "UNLOCK_AMOUNT",        "Ztk21UnLockAmount",       "AN",     9'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x0c, "RESTORE_LOCK_AMOUNT",  "Ztk21RestoreLockAmount",  "AN",     9'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x0d, "ADD_LOCK_AMOUNT",      "Ztk21AddLockAmount",      "N",      6'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x0e, "SUB_LOCK_AMOUNT",      "Ztk21SubLockAmount",      "N",      6'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x0f, "ACCOUNT_LOCK",         "Ztk21AccountLock",        "A",      7'000, Call,   false, Item30),
    ZTK_ROW(Ztk21, 0x10, "ACCOUNT_UNLOCK",       "Ztk21AccountUnLock",      "A",      7'000, Call,   false, Item30),

    ZTK_ROW(Ztk22, 0x00, "CREATE",               "Ztk22Create",             "SSNA",  49'000, Create, false, Item30),
    ZTK_ROW(Ztk22, 0x01, "TRANSFER",             "Ztk22Transfer",           "AN",     7'000, Call,   false, Item30),
    ZTK_ROW(Ztk22, 0x02, "TRANSFER_FROM",        "Ztk22TransferFrom",       "AAN",    9'000, Call,   false, Item30),
    ZTK_ROW(Ztk22, 0x03, "MINT",                 "Ztk22Mint",               "AN",     7'000, Call,   false, Item30),
    ZTK_ROW(Ztk22, 0x04, "BURN",                 "Ztk22Burn",               "AN",     7'000, Call,   false, Item30),
    ZTK_ROW(Ztk22, 0x05, "PAUSE",                "Ztk22Pause",              "",       4'000, Call,   false, Item30),
    ZTK_ROW(Ztk22, 0x06, "UNPAUSE",              "Ztk22UnPause",            "",       4'000, Call,   false, Item30),
    ZTK_ROW(Ztk22, 0x07, "TRANSFER_OWNER",       "Ztk22TransferOwner",      "A",      4'000, Call,   false, Item30),
    ZTK_ROW(Ztk22, 0x08, "SET_AUTHORITY",        "Ztk22SetAuthority",       "",       4'000, Call,   false, Item30),

    ZTK_ROW(Ztk30, 0x00, "CREATE",               "Ztk30Create",             "SSA",   79'000, Create, false, Item30),
    ZTK_ROW(Ztk30, 0x01, "CREATE_ITEM",          "Ztk30CreateItem",         "R",     30'000, Call,   true,  Item30),
    ZTK_ROW(Ztk30, 0x02, "TRANSFER",             "Ztk30Transfer",           "AN",    14'000, Call,   false, Item30),
    ZTK_ROW(Ztk30, 0x03, "TRANSFER_FROM",        "Ztk30TransferFrom",       "AAN",   16'000, Call,   false, Item30),
    ZTK_ROW(Ztk30, 0x04, "APPROVE",              "Ztk30Approve",            "AN",    14'000, Call,   false, Item30),
    ZTK_ROW(Ztk30, 0x05, "ITEM_PAUSE",           "Ztk30ItemPause",          "N",      9'000, Call,   false, Item30),
    ZTK_ROW(Ztk30, 0x06, "ITEM_UNPAUSE",         "Ztk30ItemUnPause",        "N",      9'000, Call,   false, Item30),
    ZTK_ROW(Ztk30, 0x07, "TRANSFER_OWNER",       "Ztk30TransferOwner",      "A",      4'000, Call,   false, Item30),

    ZTK_ROW(Ztk40, 0x00, "CREATE",               "Ztk40Create",             "SSNA",  79'000, Create, false, Coupon40),
    ZTK_ROW(Ztk40, 0x01, "CREATE_COUPON",        "Ztk40CreateCoupon",       "R",     30'000, Call,   true,  Coupon40),
    ZTK_ROW(Ztk40, 0x02, "TRANSFER",             "Ztk40Transfer",           "AN",    14'000, Call,   false, Coupon40),
    ZTK_ROW(Ztk40, 0x03, "TRANSFER_FROM",        "Ztk40TransferFrom",       "AAN",   16'000, Call,   false, Coupon40),
    ZTK_ROW(Ztk40, 0x04, "APPROVE",              "Ztk40Approve",            "AN",    14'000, Call,   false, Coupon40),
    ZTK_ROW(Ztk40, 0x05, "COUPON_USE",           "Ztk40CouponUse",          "N",      9'000, Call,   false, Coupon40),
    ZTK_ROW(Ztk40, 0x06, "COUPON_PAUSE",         "Ztk40CouponPause",        "N",      9'000, Call,   false, Coupon40),
    ZTK_ROW(Ztk40, 0x07, "COUPON_UNPAUSE",       "Ztk40CouponUnPause",      "N",      9'000, Call,   false, Coupon40),
    ZTK_ROW(Ztk40, 0x08, "TRANSFER_OWNER",       "Ztk40TransferOwner",      "A",     40'000, Call,   false, Coupon40),

    ZTK_ROW(Ztk50, 0x00, "CREATE",               "Ztk50Create",             "SAA",        0, None,   false, Poll51),
    ZTK_ROW(Ztk50, 0x01, "ADD_POLL_CREATORS",    "Ztk50AddPollCreators",    "A",          0, None,   true,  Poll51),
    ZTK_ROW(Ztk50, 0x02, "REMOVE_POLL_CREATORS", "Ztk50RemovePollCreators", "A",          0, None,   true,  Poll51),

    ZTK_ROW(Ztk51, 0x00, "CREATE_POLL",          "Ztk51Create",             "R",          0, None,   true,  Poll51),
    ZTK_ROW(Ztk51, 0x01, "VOTE_IN_POLL",         "Ztk51VoteInPoll",         "NB",         0, None,   false, Poll51),
    ZTK_ROW(Ztk51, 0x02, "UNSTAKE_TOKENS",       "Ztk51UnStakeTokens",      "N",          0, None,   false, Poll51),
    ZTK_ROW(Ztk51, 0x03, "EMERGENCY_STOP_POLL",  "Ztk51EmergencyStopPoll",  "",           0, None,   false, Poll51),
    ZTK_ROW(Ztk51, 0x04, "FINISH_POLL",          "Ztk51FinishPoll",         "",           0, None,   false, Poll51),
    ZTK_ROW(Ztk51, 0x05, "WRITE_POLL_RESULTS",   "Ztk51WritePollResult",    "NNNNNNN",    0, None,   false, Poll51),
// clang-format on
#undef ZTK_ROW
};

// The row of a method in kZtkMethodInfos, or std::size(kZtkMethodInfos) when
// the standard has no method with that code. (An index rather than a pointer:
// some compilers refuse pointer tests in constant expressions under the
// sanitizers.)
constexpr size_t ztkMethodIndex(ZtkStandard standard, size_t code) {
  for (size_t i = 0; i < std::size(kZtkMethodInfos); ++i) {
    if (kZtkMethodInfos[i].standard == standard && kZtkMethodInfos[i].code == code) return i;
  }
  return std::size(kZtkMethodInfos);
}

// nullptr when the standard has no method with that code.
constexpr const ZtkMethodInfo* findZtkMethodInfo(ZtkStandard standard, size_t code) {
  const size_t i = ztkMethodIndex(standard, code);
  return i < std::size(kZtkMethodInfos) ? &kZtkMethodInfos[i] : nullptr;
}

constexpr const ZtkMethodInfo& ztkMethodInfo(ZtkStandard standard, uint8_t code) {
  const size_t i = ztkMethodIndex(standard, code);
  if (i == std::size(kZtkMethodInfos)) throw "no such ZTK method";  // fails a constant expression
  return kZtkMethodInfos[i];
}

// The table's own consistency: every standard's codes run without a gap.
constexpr bool ztkTableIsComplete() {
  for (const auto& s : kZtkStandardInfos) {
    for (size_t code = 0; code < s.methodCount; ++code) {
      if (ztkMethodIndex(s.standard, code) == std::size(kZtkMethodInfos)) return false;
    }
  }
  size_t total = 0;
  for (const auto& s : kZtkStandardInfos) total += s.methodCount;
  return total == std::size(kZtkMethodInfos);
}
static_assert(ztkTableIsComplete());

}  // namespace zw::chain
