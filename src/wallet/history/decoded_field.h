#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "chain_client/utils/hex.h"
#include "wallet/history/history_decode_error.h"

namespace zw::wallet {

// One value read out of a stored transaction or token-contract call, typed
// by what it is, so the screen chooses how each kind is written (hexadecimal,
// the locale's digits, a translated word) without parsing text again.
struct DecodedField {
  enum class Name {
    // A transaction.
    Nonce,
    From,
    To,
    Value,
    GasLimit,
    GasPrice,
    Type,
    Input,
    WarrantNodes,
    Extra,
    V,
    R,
    S,
    // An ERC-20 transfer's token.
    TokenName,
    TokenSymbol,
    TokenDecimals,
    // A token-contract call.
    CoinName,
    ServiceId,
    Gateway,
    Standard,
    Method,
    Holder,
    Parameters,
  };

  // An integer of the transaction (nonce, gas, a value in the smallest unit).
  struct Quantity {
    chain::BigInt value;
    bool operator==(const Quantity&) const = default;
  };
  // An address as it is written; `contract` when it is a token contract the
  // transaction calls.
  struct Address {
    std::string text;
    bool contract = false;
    bool operator==(const Address&) const = default;
  };
  // Text from the record as it stands (a token's name, a signature part).
  struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
  };
  // Bytes: call data, parameters.
  struct Data {
    chain::Bytes bytes;
    bool operator==(const Data&) const = default;
  };
  // An amount in the smallest unit with its decimals; the symbol is absent
  // when the coin is not known.
  struct Amount {
    chain::BigInt units;
    unsigned decimals = 0;
    std::optional<std::string> symbol;
    bool operator==(const Amount&) const = default;
  };
  // A number with its name: a transaction type, a ZTK standard, a method.
  struct Code {
    std::string name;
    chain::BigInt number;
    bool operator==(const Code&) const = default;
  };
  struct TextList {
    std::vector<std::string> items;
    bool operator==(const TextList&) const = default;
  };
  // Whether a coin is served by a gateway of its own.
  struct Support {
    bool supported = false;
    bool operator==(const Support&) const = default;
  };

  using Value = std::variant<Quantity, Address, Text, Data, Amount, Code, TextList, Support>;

  Name name;
  Value value;

  bool operator==(const DecodedField&) const = default;
};

// A titled group of fields, in the order they are shown.
struct DecodedSection {
  enum class Title { Transaction, Erc, Ztk };

  Title title;
  std::vector<DecodedField> fields;

  bool operator==(const DecodedSection&) const = default;
};

// What a history record decodes to: its sections, and when part of it did
// not read, why, with the raw text to show in place of what is missing.
struct DecodedTransaction {
  std::vector<DecodedSection> sections;
  std::optional<HistoryDecodeError> failure;
  std::string raw;
};

}  // namespace zw::wallet
