/*
 * Holds a contract record as text, filled by fromJson and read through accessors. They return
 * references into the object, so a reference must not outlive its Contract. No quantity is
 * converted here.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zw::chain {

// A token contract of the chain.
class Contract {
 public:
  static Contract fromJson(const nlohmann::json& object);
  nlohmann::ordered_json toJson() const;

  const std::string& cpoint() const { return cpoint_; }
  const std::string& total() const { return total_; }
  const std::string& creator() const { return creator_; }
  // Test the optional before dereferencing it; it is empty when no name was read.
  const std::optional<std::string>& name() const { return name_; }
  const std::string& owner() const { return owner_; }
  const std::string& state() const { return state_; }
  const std::string& stateCode() const { return stateCode_; }
  const std::optional<std::string>& symbol() const { return symbol_; }
  // The token standard in lower case ("ztk20", "ztk21", ...), "unknown" when absent.
  const std::string& type() const { return type_; }
  const std::string& lock() const { return lock_; }

 private:
  std::string cpoint_ = "0x";
  std::string total_ = "0x";
  std::string creator_ = "0x";
  // Starts empty, unlike the text members around it, and toJson then writes null.
  std::optional<std::string> name_;
  std::string owner_ = "0x";
  std::string state_ = "0x";
  std::string stateCode_ = "0x";
  std::optional<std::string> symbol_;
  std::string type_ = "unknown";
  std::string lock_ = "0x";
};

}  // namespace zw::chain
