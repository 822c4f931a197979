/*
 * Reads, holds and writes a bulk-transfer order. "ztk" and "unsignedRawTxs" are kept as JSON
 * values, so toJson can return a text or an odd list element as it came. Checking is therefore
 * split: fromJson settles the field types, and the list's elements are checked when
 * unsignedRawTxs() reads them.
 */
#include "extinterface/vesk.h"

namespace zw::extinterface {

Vesk::Vesk(std::optional<std::string> callback, std::optional<std::string> endpoint,
           std::optional<std::string> contract, std::optional<int64_t> ztk,
           std::optional<int64_t> method, std::optional<std::string> unsignedRawTx,
           std::optional<std::vector<std::string>> unsignedRawTxs)
    : callback_(std::move(callback)),
      endpoint_(std::move(endpoint)),
      contract_(std::move(contract)),
      ztk_(ztk ? std::optional<Json>(*ztk) : std::nullopt),
      method_(method),
      unsignedRawTx_(std::move(unsignedRawTx)) {
  // An empty vector is stored as [] and written so, while an absent one is written as null.
  if (unsignedRawTxs) unsignedRawTxs_ = Json(*unsignedRawTxs);
}

Vesk Vesk::fromJson(const Json& json) {
  json::requireObject(json, "vesk");
  Vesk v;
  v.callback_ = json::readText(json, "callback");
  v.endpoint_ = json::readText(json, "endpoint");
  v.contract_ = json::readText(json, "contract");
  if (const Json* ztk = json::find(json, "ztk")) {
    // Not a text: it must read as an integer (JsonTypeError otherwise).
    v.ztk_ = ztk->is_string() ? *ztk : Json(*json::readInteger(json, "ztk"));
  }
  v.method_ = json::readInteger(json, "method");
  v.unsignedRawTx_ = json::readText(json, "unsignedRawTx");
  // The array is copied, so the Vesk does not depend on the caller's JSON afterwards.
  if (const Json* list = json::readArray(json, "unsignedRawTxs")) v.unsignedRawTxs_ = *list;
  return v;
}

Json Vesk::toJson() const {
  Json out = Json::object();
  out["callback"] = json::orNull(callback_);
  out["endpoint"] = json::orNull(endpoint_);
  out["contract"] = json::orNull(contract_);
  out["ztk"] = json::orNull(ztk_);
  out["method"] = json::orNull(method_);
  out["unsignedRawTx"] = json::orNull(unsignedRawTx_);
  out["unsignedRawTxs"] = unsignedRawTxs_ ? *unsignedRawTxs_ : Json(nullptr);
  return out;
}

std::optional<int64_t> Vesk::ztk() const {
  // A "ztk" given as the text "5" yields nullopt here although hasZtk() is true, so use hasZtk()
  // to recognize a token transfer.
  if (!ztk_ || !ztk_->is_number_integer()) return std::nullopt;
  return ztk_->get<int64_t>();
}

std::vector<std::string> Vesk::unsignedRawTxs() const {
  std::vector<std::string> out;
  if (!unsignedRawTxs_) return out;
  for (size_t i = 0; i < unsignedRawTxs_->size(); ++i) {
    const Json& item = (*unsignedRawTxs_)[i];
    // One bad element fails the whole call: ["0xaa", 7] throws naming index 1, and no partial list
    // is returned.
    if (!item.is_string()) {
      throw JsonTypeError("type error: \"unsignedRawTxs\"[" + std::to_string(i) +
                          "] must be a string, not " + item.type_name());
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace zw::extinterface
