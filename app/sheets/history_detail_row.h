#pragma once

#include <QString>

#include "sheets/rich_text.h"

namespace zw::sheets {

// One labelled row of the history detail sheet, as data. The three kinds
// are drawn by LabelDescriptionBox, LabelDescriptionWithButtonBox and
// LabelLongDescriptionBox.
struct HistoryDetailRow {
  enum class Kind { Description, DescriptionWithButton, LongDescription };
  // How the value looks: the body text; bold in the warning pink (failure,
  // reward); bold in the theme's primary colour or, in the native coin's
  // body, in the theme swatch's shade (success).
  enum class Tone { Body, Warning, Success, NativeSuccess };
  // What the button does with `data`: copy it, or open the explorer page of
  // a block or a transaction on the zorvane chain or Ethereum.
  enum class Action { None, Copy, ZorBlock, ZorTransaction, EthBlock, EthTransaction };

  Kind kind = Kind::Description;
  QString label;
  QString value;  // Description rows and button rows
  Tone tone = Tone::Body;
  Action action = Action::None;
  QString data;   // what the button hands to its action
  RichText rich;  // long rows

  bool operator==(const HistoryDetailRow&) const = default;
};

}  // namespace zw::sheets
