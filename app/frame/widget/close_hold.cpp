/*
 * Living holds are listed by address in order of construction, so they may end in any order and
 * the newest one left gives the reason.
 */
#include "frame/widget/close_hold.h"

#include <algorithm>
#include <vector>

namespace zw::frame {
namespace {

std::vector<const CloseHold*>& holds() {
  static std::vector<const CloseHold*> held;
  return held;
}

}  // namespace

CloseHold::CloseHold(QString reason) : reason_(std::move(reason)) { holds().push_back(this); }

CloseHold::~CloseHold() { std::erase(holds(), this); }

std::optional<QString> CloseHold::reason() {
  if (holds().empty()) return std::nullopt;
  return holds().back()->reason_;
}

}  // namespace zw::frame
