#pragma once

#include "chain_client/ztk/ztk_call.h"

namespace zw::chain {

// The name of every method class: each is one row of the method table, and
// the row must carry the same name.
#define ZTK_CALL(cls, standard, code)               \
  using cls = ZtkCall<ZtkStandard::standard, code>; \
  static_assert(cls::kInfo.className == #cls)

ZTK_CALL(Ztk20Create, Ztk20, 0x00);
ZTK_CALL(Ztk20Transfer, Ztk20, 0x01);
ZTK_CALL(Ztk20TransferFrom, Ztk20, 0x02);
ZTK_CALL(Ztk20Approve, Ztk20, 0x03);
ZTK_CALL(Ztk20DecreaseApprove, Ztk20, 0x04);
ZTK_CALL(Ztk20Mint, Ztk20, 0x05);
ZTK_CALL(Ztk20Burn, Ztk20, 0x06);
ZTK_CALL(Ztk20Pause, Ztk20, 0x07);
ZTK_CALL(Ztk20UnPause, Ztk20, 0x08);
ZTK_CALL(Ztk20TransferOwner, Ztk20, 0x09);

ZTK_CALL(Ztk21Create, Ztk21, 0x00);
ZTK_CALL(Ztk21Transfer, Ztk21, 0x01);
ZTK_CALL(Ztk21TransferFrom, Ztk21, 0x02);
ZTK_CALL(Ztk21Approve, Ztk21, 0x03);
ZTK_CALL(Ztk21DecreaseApprove, Ztk21, 0x04);
ZTK_CALL(Ztk21Mint, Ztk21, 0x05);
ZTK_CALL(Ztk21Burn, Ztk21, 0x06);
ZTK_CALL(Ztk21Pause, Ztk21, 0x07);
ZTK_CALL(Ztk21UnPause, Ztk21, 0x08);
ZTK_CALL(Ztk21TransferOwner, Ztk21, 0x09);
ZTK_CALL(Ztk21LockTransfer, Ztk21, 0x0a);
ZTK_CALL(Ztk21UnLockAmount, Ztk21, 0x0b);
ZTK_CALL(Ztk21RestoreLockAmount, Ztk21, 0x0c);
ZTK_CALL(Ztk21AddLockAmount, Ztk21, 0x0d);
ZTK_CALL(Ztk21SubLockAmount, Ztk21, 0x0e);
ZTK_CALL(Ztk21AccountLock, Ztk21, 0x0f);
ZTK_CALL(Ztk21AccountUnLock, Ztk21, 0x10);

ZTK_CALL(Ztk22Create, Ztk22, 0x00);
ZTK_CALL(Ztk22Transfer, Ztk22, 0x01);
ZTK_CALL(Ztk22TransferFrom, Ztk22, 0x02);
ZTK_CALL(Ztk22Mint, Ztk22, 0x03);
ZTK_CALL(Ztk22Burn, Ztk22, 0x04);
ZTK_CALL(Ztk22Pause, Ztk22, 0x05);
ZTK_CALL(Ztk22UnPause, Ztk22, 0x06);
ZTK_CALL(Ztk22TransferOwner, Ztk22, 0x07);
ZTK_CALL(Ztk22SetAuthority, Ztk22, 0x08);

ZTK_CALL(Ztk30Create, Ztk30, 0x00);
ZTK_CALL(Ztk30CreateItem, Ztk30, 0x01);
ZTK_CALL(Ztk30Transfer, Ztk30, 0x02);
ZTK_CALL(Ztk30TransferFrom, Ztk30, 0x03);
ZTK_CALL(Ztk30Approve, Ztk30, 0x04);
ZTK_CALL(Ztk30ItemPause, Ztk30, 0x05);
ZTK_CALL(Ztk30ItemUnPause, Ztk30, 0x06);
ZTK_CALL(Ztk30TransferOwner, Ztk30, 0x07);

ZTK_CALL(Ztk40Create, Ztk40, 0x00);
ZTK_CALL(Ztk40CreateCoupon, Ztk40, 0x01);
ZTK_CALL(Ztk40Transfer, Ztk40, 0x02);
ZTK_CALL(Ztk40TransferFrom, Ztk40, 0x03);
ZTK_CALL(Ztk40Approve, Ztk40, 0x04);
ZTK_CALL(Ztk40CouponUse, Ztk40, 0x05);
ZTK_CALL(Ztk40CouponPause, Ztk40, 0x06);
ZTK_CALL(Ztk40CouponUnPause, Ztk40, 0x07);
ZTK_CALL(Ztk40TransferOwner, Ztk40, 0x08);

ZTK_CALL(Ztk50Create, Ztk50, 0x00);
ZTK_CALL(Ztk50AddPollCreators, Ztk50, 0x01);
ZTK_CALL(Ztk50RemovePollCreators, Ztk50, 0x02);

ZTK_CALL(Ztk51Create, Ztk51, 0x00);
ZTK_CALL(Ztk51VoteInPoll, Ztk51, 0x01);
ZTK_CALL(Ztk51UnStakeTokens, Ztk51, 0x02);
ZTK_CALL(Ztk51EmergencyStopPoll, Ztk51, 0x03);
ZTK_CALL(Ztk51FinishPoll, Ztk51, 0x04);
ZTK_CALL(Ztk51WritePollResult, Ztk51, 0x05);

#undef ZTK_CALL

// The calls that move an amount of a token: to a recipient ("AN"), or from a
// holder to a recipient ("AAN"). An item or coupon standard's TRANSFER moves
// numbered records, not an amount, and is not one of them.
inline bool isAmountTransfer(const ZtkMethodInfo& info) {
  return &info == &Ztk20Transfer::kInfo || &info == &Ztk21Transfer::kInfo ||
         &info == &Ztk22Transfer::kInfo;
}
inline bool isAmountTransferFrom(const ZtkMethodInfo& info) {
  return &info == &Ztk20TransferFrom::kInfo || &info == &Ztk21TransferFrom::kInfo ||
         &info == &Ztk22TransferFrom::kInfo;
}

}  // namespace zw::chain
